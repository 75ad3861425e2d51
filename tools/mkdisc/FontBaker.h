// Renders an outline typeface into a "font" record.
#pragma once

#include "mkdisc/RecordBuilder.h"

#include <string>

namespace mkdisc {

struct FontStyle {
    std::string face = "DejaVuSerif-Bold";  ///< the name of an installed DejaVu file, without its extension
    int size = 20;                          ///< of the em, in pixels
    int width = 17;                         ///< the same across; less than `size` gives narrow letters
    int lineGap = 0;
};

/// A font of the printable Latin-1 characters, with its texture inside the record.
RecordBuilder bakeFont(const FontStyle& style);

}  // namespace mkdisc
