// Reads the synthesiser's scores from descriptions.
#pragma once

#include "mkdisc/Synthesiser.h"
#include "mkdisc/Value.h"

#include <initializer_list>
#include <string_view>

namespace mkdisc {

/// The table holds the fields of a `SoundLayer`. If it also lists tables, those are the layers, and its own fields are
/// their defaults. `otherKeys` are the further fields that it may have, of which "rate" and "stereo" are read here.
Score readScore(const Value& spec, std::initializer_list<std::string_view> otherKeys);

}  // namespace mkdisc
