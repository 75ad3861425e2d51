// Pictures made by descriptions: from a Lua function of the position, and from a list of painting steps.
#pragma once

#include "mkdisc/Value.h"
#include "platform/Image.h"

namespace mkdisc {

/// One frame of the picture that the `pixel` and `paint` fields of `spec` describe; see disc/README.md.
platform::Image paintPicture(const Value& spec, int width, int height, int frame);

}  // namespace mkdisc
