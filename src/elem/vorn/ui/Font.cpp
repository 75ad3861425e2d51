/*
 * Turns UTF-8 or wide text into characters, finds their glyphs in a font's ranges and adds up the
 * advances. Everything that walks text goes through takeCharacter, which shortens the caller's
 * view and gives 0 at the end, so measuring stops where drawing does.
 */
#include "elem/vorn/ui/Font.h"

#include "elem/vorn/resource/FindResource.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace vorn::ui {
namespace {

using Glyph = plim::FontResource::Glyph;

constexpr int kAllCharacters = std::numeric_limits<int>::max();
constexpr Glyph s_emptyGlyph{};

constexpr const char* kDefaultFonts[] = {
    wendle::kBuiltInFontName, "interface/courier new14",     "interface/bookman old style14", "interface/courier18b",
    "interface/georgia14",    "interface/times new roman14", "interface/msmincho16bf"};

const plim::FontResource* findDefaultFont() {
    for (const char* name : kDefaultFonts) {
        if (const auto* font = findResource<plim::FontResource>(name))
            return font;
    }
    return nullptr;
}

std::size_t sequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead < 0xE0 ? 2 : 3);
}

/// The bytes after the first are not checked for being continuation bytes.
wchar_t decode(std::string_view sequence) {
    // Without the cast, a char of 0x80 or more could be negative and spread its sign bits through
    // the shifts.
    const auto byte = [&](int index) { return static_cast<unsigned char>(sequence[index]); };
    switch (sequence.size()) {
    case 1: return byte(0);
    // The exclusive-or strips the top bit of a continuation byte: C3 A9 gives 0xC0 | 0x29 = 0xE9,
    // and in the case below E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
    case 2: return (byte(0) << 6 & 0x7C0) | (byte(1) ^ 0x80);
    default: return (byte(0) << 12 & 0xF000) | (byte(1) ^ 0x80) << 6 | (byte(2) ^ 0x80);
    }
}

template <typename View>
float sumAdvances(const plim::FontResource* font, View text, int count) {
    // A long line of the widest glyphs goes past the range of an int.
    std::int64_t extent = 0;
    for (wchar_t character; count > 0 && (character = takeCharacter(text)) != 0; --count)
        extent += getGlyph(font, character).advance;
    return static_cast<float>(extent);
}

}  // namespace

const plim::FontResource* getDefaultFont() {
    // The search runs once and its result is kept, even when that is null.
    static const plim::FontResource* const s_font = findDefaultFont();
    return s_font;
}

const Glyph& getGlyph(const plim::FontResource* font, wchar_t character) {
    for (int i = 0; i < font->rangeCount; ++i) {
        const plim::FontResource::Range& range = font->ranges[i];
        // Relies on the ranges being sorted by first character. With ranges of 95 from 32 and 96
        // from 160, character 130 is past the first and before the second, so the search ends with
        // the empty glyph.
        if (character < range.firstChar)
            break;
        if (const int index = character - range.firstChar; index < range.count)
            return range.glyphs[index];
    }
    return s_emptyGlyph;
}

int utf8ToUcs2(wchar_t* out, const unsigned char* in) {
    const auto* const bytes = reinterpret_cast<const char*>(in);
    const std::size_t available = strnlen(bytes, sequenceLength(*in));
    std::string_view sequence(bytes, available);
    *out = takeCharacter(sequence);
    // At the terminator itself no bytes are available, yet the answer is 1, with the character 0.
    return available > 0 ? static_cast<int>(available) : 1;
}

wchar_t takeCharacter(std::string_view& text) {
    const std::size_t length = text.empty() ? 1 : sequenceLength(text.front());
    const std::string_view sequence = text.substr(0, length);
    if (sequence.size() < length || sequence.find('\0') != sequence.npos) {
        // Emptying the view makes later calls give 0 too, instead of resuming inside a broken
        // sequence.
        text = {};
        return 0;
    }
    text.remove_prefix(length);
    return decode(sequence);
}

wchar_t takeCharacter(std::wstring_view& text) {
    if (text.empty() || text.front() == 0)
        return 0;
    const wchar_t character = text.front();
    text.remove_prefix(1);
    return character;
}

float stringExtent(const plim::FontResource* font, std::string_view text) {
    return sumAdvances(font, text, kAllCharacters);
}

float stringExtent(const plim::FontResource* font, std::wstring_view text) {
    return sumAdvances(font, text, kAllCharacters);
}

float stringExtent(const plim::FontResource* font, const char* text, int count) {
    // The view is built by looking for the terminator, so the text must be zero-ended even when
    // `count` is small.
    return sumAdvances(font, std::string_view(text), count);
}

float stringExtent(const plim::FontResource* font, const wchar_t* text, int count) {
    return sumAdvances(font, std::wstring_view(text), count);
}

}  // namespace vorn::ui
