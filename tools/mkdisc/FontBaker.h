// Renders an outline typeface into a "font" record.
#pragma once

#include "mkdisc/RecordBuilder.h"
#include "mkdisc/Typeface.h"

namespace mkdisc {

/// A font of the printable Latin-1 characters, with its texture inside the record.
RecordBuilder bakeFont(const FontStyle& style);

}  // namespace mkdisc
