/*
 * Copies bounded character buffers, formats printf text into standard strings, changes case and
 * cuts UTF-8 text. Both character types share one copying template, and all the formatting ends in
 * the stringvprintf that returns a string.
 */
#include "elem/kesh/util/StringUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace kesh {
namespace {

template <typename Char>
std::size_t copyBounded(Char* dst, const Char* src, std::size_t size) {
    const std::size_t length = std::char_traits<Char>::length(src);
    if (size > 0) {
        // One element is kept back for the terminator: with `size` 4, "abcdef" leaves "abc" and
        // the result is still 6.
        const std::size_t kept = std::min(length, size - 1);
        std::char_traits<Char>::move(dst, src, kept);
        dst[kept] = 0;
    }
    return length;
}

// The parameter is unsigned because std::tolower is undefined for negative values other than EOF,
// which a plain char may hold.
char lowerCase(unsigned char character) {
    return static_cast<char>(std::tolower(character));
}
char upperCase(unsigned char character) {
    return static_cast<char>(std::toupper(character));
}

std::string mapped(std::string_view text, char (*map)(unsigned char)) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), map);
    return result;
}

}  // namespace

std::size_t strlcpy(char* dst, const char* src, std::size_t size) {
    return copyBounded(dst, src, size);
}

std::size_t wstrlcpy(wchar_t* dst, const wchar_t* src, std::size_t size) {
    return copyBounded(dst, src, size);
}

std::size_t strlcat(char* dst, const char* src, std::size_t size) {
    // With "abc" in a buffer of 6, `used` is 3; appending "defg" then has room for 3 elements,
    // leaves "abcde" and returns 7.
    const std::size_t used = strnlen(dst, size);
    return used + copyBounded(dst + used, src, size - used);
}

std::string stringvprintf(const char* format, va_list arguments) {
    va_list measured;
    // Measuring uses up its argument list, so it works on a copy and leaves `arguments` for the
    // writing pass.
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);

    // A formatting error gives a negative length, which becomes an empty text.
    std::string text(std::max(length, 0), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The text is complete before `out` changes, so an argument may point into `out` itself.
void stringvprintf(std::string* out, const char* format, va_list arguments) {
    *out = stringvprintf(format, arguments);
}

void stringvaprintf(std::string* out, const char* format, va_list arguments) {
    *out += stringvprintf(format, arguments);
}

std::string stringprintf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = stringvprintf(format, arguments);
    va_end(arguments);
    return text;
}

void stringprintf(std::string* out, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    stringvprintf(out, format, arguments);
    va_end(arguments);
}

void stringaprintf(std::string* out, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    stringvaprintf(out, format, arguments);
    va_end(arguments);
}

std::string tolower(std::string_view text) {
    return mapped(text, lowerCase);
}

std::string toupper(std::string_view text) {
    return mapped(text, upperCase);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, lowerCase, lowerCase);
}

std::string_view cutUtf8(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // text[end] is the first byte dropped. For the bytes 61 C3 A9 and limit 2 it is A9, a
    // continuation, so the cut moves back to 1.
    while (end > 0 && isUtf8Continuation(text[end]))
        --end;
    return text.substr(0, end);
}

}  // namespace kesh
