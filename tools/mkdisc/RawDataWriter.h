// Writes "raw " records.
#pragma once

#include "mkdisc/ResourceWriter.h"

#include <string>
#include <string_view>

namespace mkdisc {

std::string addRawData(ResourceWriter& file, std::string_view name, ByteSpan data);

}  // namespace mkdisc
