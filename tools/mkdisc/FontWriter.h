// file:font{name = "interface/small", face = "sans", size = 14, width = 12, lineGap = 2}
#pragma once

#include "mkdisc/Value.h"

#include <string>

namespace mkdisc {

/// The `FontStyle::face` that a description's name for it stands for; the default one for nil.
std::string readFace(const Value& face);

}  // namespace mkdisc
