/*
 * Opens a typeface with FreeType at a fixed pixel size and renders single characters from it. The
 * constructor goes from library to face to size, each step needing the one before, and the other
 * methods read the face it leaves.
 */
#include "mkdisc/Typeface.h"

#include "mkdisc/Error.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace mkdisc {
namespace {

/// The rasteriser's lengths are in 64ths of a pixel.
constexpr int kSubpixels = 64;

}  // namespace

void Typeface::Release::operator()(FT_Library library) const {
    FT_Done_FreeType(library);
}

// Has to run before the library is released. It does: `face` is declared after `library`, and
// members are destroyed in reverse order.
void Typeface::Release::operator()(FT_Face face) const {
    FT_Done_Face(face);
}

Typeface::Typeface(const FontStyle& style) {
    const std::string path = OSTRAVEL_FONT_FOLDER "/" + style.face + ".ttf";
    FT_Library newLibrary = nullptr;
    FT_Face newFace = nullptr;
    if (FT_Init_FreeType(&newLibrary) != 0)
        fail("the font rasteriser did not start");
    // Owned from here on, so that a failure further down still releases it.
    library.reset(newLibrary);
    if (FT_New_Face(newLibrary, path.c_str(), 0, &newFace) != 0)
        fail("cannot read the typeface ", path);
    face.reset(newFace);
    if (FT_Set_Pixel_Sizes(newFace, style.width, style.size) != 0)
        fail(path, " has no size ", style.width, " x ", style.size);
}

int Typeface::ascent() const {
    return static_cast<int>(face->size->metrics.ascender / kSubpixels);
}

int Typeface::descent() const {
    return static_cast<int>(-face->size->metrics.descender / kSubpixels);
}

GlyphImage Typeface::render(int character) const {
    if (FT_Load_Char(face.get(), character, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        fail("cannot render character ", character);
    const FT_GlyphSlotRec& slot = *face->glyph;
    // Rounded to whole pixels: 611 / 64 is about 9.5 and gives 10.
    const int advance = static_cast<int>((slot.advance.x + kSubpixels / 2) / kSubpixels);
    GlyphImage image{slot.bitmap_left, slot.bitmap_top, static_cast<int>(slot.bitmap.width),
                     static_cast<int>(slot.bitmap.rows), advance};
    for (int y = 0; y < image.height; ++y) {
        // Rows may be padded, so they are stepped by pitch but copied by width. The copy is needed
        // because the next character reuses the slot.
        const std::uint8_t* const row = slot.bitmap.buffer + y * slot.bitmap.pitch;
        image.coverage.insert(image.coverage.end(), row, row + image.width);
    }
    return image;
}

}  // namespace mkdisc
