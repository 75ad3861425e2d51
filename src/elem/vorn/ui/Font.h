// Fonts and the measuring of text. Narrow text is UTF-8 with sequences of up to three bytes; a sequence that is cut
// short ends the text. Widths are in font units.
#pragma once

#include "elem/records/FontResource.h"

#include <string_view>

namespace vorn::ui {

/// The first of a few well-known fonts that was loaded when this was first called.
const plim::FontResource* getDefaultFont();

/// A character that the font lacks has a glyph that is invisible and does not advance.
const plim::FontResource::Glyph& getGlyph(const plim::FontResource* font, wchar_t character);

/// Decodes the character at the start of zero-ended text and returns how many bytes it took.
/// A sequence that the terminator cuts short gives the character 0.
int utf8ToUcs2(wchar_t* out, const unsigned char* in);

/// Takes the first character off `text`. Gives 0 at the end of the text, and goes on doing so.
wchar_t takeCharacter(std::string_view& text);
wchar_t takeCharacter(std::wstring_view& text);

/// The sum of the characters' advances. To measure a range of bytes, pass it as a view.
float stringExtent(const plim::FontResource* font, std::string_view text);
float stringExtent(const plim::FontResource* font, std::wstring_view text);
/// The same for the first `count` characters (not bytes), or for as many as there are.
float stringExtent(const plim::FontResource* font, const char* text, int count);
float stringExtent(const plim::FontResource* font, const wchar_t* text, int count);

}  // namespace vorn::ui
