/*
 * Draws text as one textured quad per visible glyph, moving a pen along `right` by each advance.
 * The free functions draw a single line and return the pen; Cursor keeps the pen and a margin
 * between calls and splits its text at '\n'. The shader from setupFontShader must belong to the
 * same font, since the glyphs' texture coordinates refer to that font's texture.
 */
#include "elem/vorn/ui/Text.h"

#include "elem/gorel/Drawing.h"
#include "elem/kesh/util/FString.h"

#include <cstdarg>

namespace vorn::ui {
namespace {

using kesh::Vec2f;
using kesh::Vec3f;

template <typename View>
Vec3f drawLine(const plim::FontResource* font, Vec3f pen, const Vec3f& up, const Vec3f& right, View text) {
    while (const wchar_t character = takeCharacter(text)) {
        const plim::FontResource::Glyph& glyph = getGlyph(font, character);
        drawGlyph(glyph, pen, up, right);
        pen += right * glyph.advance;
    }
    return pen;
}

template <typename View>
void drawLines(Cursor& cursor, View text) {
    for (;;) {
        const std::size_t end = text.find('\n');
        // A zero character ends only the line it is in; drawing resumes after the next '\n'. Text
        // that ends in '\n' leaves the pen at the margin of a fresh line.
        cursor.pos = drawLine(cursor.font, cursor.pos, cursor.up, cursor.right, text.substr(0, end));
        if (end == text.npos)
            return;
        cursor.newline();
        text.remove_prefix(end + 1);
    }
}

}  // namespace

void setupFontShader(const plim::FontResource* font, const kesh::Color4f& color) {
    gorel::drawing::setupShader(color, font->texture.get());
}

void drawGlyph(const plim::FontResource::Glyph& glyph, const Vec3f& pos, const Vec3f& up, const Vec3f& right) {
    // A blank would only take up room in the batch.
    if (glyph.width == 0 || glyph.height == 0)
        return;
    // Offsets count from the pen on the baseline: an xOffset of 1 and a width of 8 span 1 to 9
    // font units along `right`.
    const Vec3f start = pos + right * glyph.xOffset;
    const Vec3f end = pos + right * static_cast<float>(glyph.xOffset + glyph.width);
    const Vec3f bottom = up * glyph.yOffset;
    const Vec3f top = up * static_cast<float>(glyph.yOffset + glyph.height);
    gorel::drawing::drawQuad(start + bottom, {glyph.uStart, glyph.vStart}, end + bottom, {glyph.uEnd, glyph.vStart},
                             end + top, {glyph.uEnd, glyph.vEnd}, start + top, {glyph.uStart, glyph.vEnd});
}

Vec2f drawText(const plim::FontResource* font, const Vec2f& start, std::string_view text, float scale) {
    return drawLine(font, {start, 0}, {0, scale, 0}, {scale, 0, 0}, text).xy();
}

Vec2f drawText(const plim::FontResource* font, const Vec2f& start, std::wstring_view text, float scale) {
    return drawLine(font, {start, 0}, {0, scale, 0}, {scale, 0, 0}, text).xy();
}

Vec3f drawText(const plim::FontResource* font, const Vec3f& pos, const Vec3f& up, const Vec3f& right,
               std::string_view text) {
    return drawLine(font, pos, up, right, text);
}

Vec3f drawText(const plim::FontResource* font, const Vec3f& pos, const Vec3f& up, const Vec3f& right,
               std::wstring_view text) {
    return drawLine(font, pos, up, right, text);
}

void Cursor::drawText(std::string_view text) {
    drawLines(*this, text);
}

void Cursor::drawText(std::wstring_view text) {
    drawLines(*this, text);
}

void Cursor::printf(const char* format, ...) {
    kesh::FString<256> text;
    va_list arguments;
    va_start(arguments, format);
    text.vprintf(format, arguments);
    va_end(arguments);
    drawText(text.view());
}

void Cursor::newline(int lines) {
    // The margin itself moves down, so later lines and tabs count from it. With a height of 14 and
    // a gap of 2, three lines move it 48 font units; 0 lines just return the pen to the margin.
    lineStart -= up * static_cast<float>((font->height + font->lineGap) * lines);
    pos = lineStart;
}

void Cursor::tab(float column, bool wrap) {
    // The dot product is the pen's distance in font units times the squared length of `right`, so
    // the column is scaled alike. With `right` 2 long and the pen 30 from the margin, column 10
    // compares 60 with 40 and wraps. A pen exactly at the column stays on its line.
    if (wrap && dot(pos - lineStart, right) > column * right.lengthSquared())
        newline();
    pos = lineStart + right * column;
}

}  // namespace vorn::ui
