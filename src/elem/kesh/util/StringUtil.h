// Bounded string copies, comparison without case, and printf into standard strings.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace kesh {

/// Copies as much of `src` as fits into `size` elements and terminates it (`size` 0 touches nothing).
/// Returns the length of `src`, so a result of `size` or more means that the text was cut.
std::size_t strlcpy(char* dst, const char* src, std::size_t size);
std::size_t wstrlcpy(wchar_t* dst, const wchar_t* src, std::size_t size);

/// Appends as much of `src` as fits into a buffer of `size` and terminates it; a `dst` that is not terminated within
/// `size` is left alone. Returns the length that the whole text would have.
std::size_t strlcat(char* dst, const char* src, std::size_t size);

/// Appends the formatted text, up to its first zero character, to `out`.
[[gnu::format(printf, 2, 0)]] void stringvaprintf(std::string* out, const char* format, va_list arguments);
[[gnu::format(printf, 2, 3)]] void stringaprintf(std::string* out, const char* format, ...);

/// Replaces the content of `out` with the formatted text.
[[gnu::format(printf, 2, 0)]] void stringvprintf(std::string* out, const char* format, va_list arguments);
[[gnu::format(printf, 2, 3)]] void stringprintf(std::string* out, const char* format, ...);

[[gnu::format(printf, 1, 0)]] std::string stringvprintf(const char* format, va_list arguments);
[[gnu::format(printf, 1, 2)]] std::string stringprintf(const char* format, ...);

std::string tolower(std::string_view text);
std::string toupper(std::string_view text);

/// Whether the texts differ at most in the case of their ASCII letters.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

/// Whether the byte continues a UTF-8 sequence, rather than starting a character.
constexpr bool isUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
/// The longest start of UTF-8 `text` that has at most `limit` bytes and does not end inside a character.
std::string_view cutUtf8(std::string_view text, std::size_t limit);

/// Calls `visit` with each run of characters between separators; there are no empty words.
template <class Visit>
void forEachWord(std::string_view text, char separator, Visit visit) {
    while (!text.empty()) {
        const std::string_view word = text.substr(0, text.find(separator));
        if (!word.empty())
            visit(word);
        text.remove_prefix(word.empty() ? 1 : word.size());
    }
}

}  // namespace kesh
