// Drawing text. Each character is a quad of the immediate-drawing layer, so it shows after `gorel::drawing::flush`.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
#include "elem/vorn/ui/Font.h"

namespace vorn::ui {

/// Sets the texture and the colour of the text that follows.
void setupFontShader(const plim::FontResource* font, const kesh::Color4f& color);

/// `pos` is on the baseline; `up` and `right` are one font unit long.
void drawGlyph(const plim::FontResource::Glyph& glyph, const kesh::Vec3f& pos, const kesh::Vec3f& up,
               const kesh::Vec3f& right);

/// Draws one line in the screen plane from the baseline point `start`, and returns where the pen ends up.
kesh::Vec2f drawText(const plim::FontResource* font, const kesh::Vec2f& start, std::string_view text, float scale = 1);
kesh::Vec2f drawText(const plim::FontResource* font, const kesh::Vec2f& start, std::wstring_view text, float scale = 1);

/// Draws one line along the given axes, and returns where the pen ends up.
kesh::Vec3f drawText(const plim::FontResource* font, const kesh::Vec3f& pos, const kesh::Vec3f& up,
                     const kesh::Vec3f& right, std::string_view text);
kesh::Vec3f drawText(const plim::FontResource* font, const kesh::Vec3f& pos, const kesh::Vec3f& up,
                     const kesh::Vec3f& right, std::wstring_view text);

/// A pen with a margin, tabs and new lines.
struct Cursor {
    const plim::FontResource* font = nullptr;
    kesh::Vec3f lineStart{};  ///< the left margin of the current line
    kesh::Vec3f pos{};
    kesh::Vec3f up{0, 1, 0};  ///< one font unit long, like `right`
    kesh::Vec3f right{1, 0, 0};

    /// Each '\n' starts a new line.
    void drawText(std::string_view text);
    void drawText(std::wstring_view text);
    /// Draws at most 255 bytes of the result.
    [[gnu::format(printf, 2, 3)]] void printf(const char* format, ...);

    void newline(int lines = 1);
    /// Moves to `column` font units from the margin: with `wrap`, on a new line if the pen is beyond it already.
    void tab(float column, bool wrap);
};

}  // namespace vorn::ui
