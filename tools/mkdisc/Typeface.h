// Rasterises the glyphs of an installed outline typeface.
#pragma once

#include "mkdisc/RecordBuilder.h"

#include <memory>
#include <string>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace mkdisc {

struct FontStyle {
    std::string face = "DejaVuSerif-Bold";  ///< the name of an installed DejaVu file, without its extension
    int size = 20;                          ///< of the em, in pixels
    int width = 17;                         ///< the same across; less than `size` gives narrow letters
    int lineGap = 0;
};

/// In pixels; `left` and `top` lead from the pen on the baseline to the picture's corner, with `top` upwards.
struct GlyphImage {
    int left, top, width, height, advance;
    Bytes coverage;    ///< rows from the top down
    int x = 0, y = 0;  ///< in a font's texture
};

class Typeface {
public:
    explicit Typeface(const FontStyle& style);

    int ascent() const;
    int descent() const;
    GlyphImage render(int character) const;

private:
    struct Release {
        void operator()(FT_LibraryRec_* library) const;
        void operator()(FT_FaceRec_* face) const;
    };

    std::unique_ptr<FT_LibraryRec_, Release> library;
    std::unique_ptr<FT_FaceRec_, Release> face;
};

}  // namespace mkdisc
