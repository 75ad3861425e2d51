// Fixed-capacity strings: they never allocate, cut what does not fit and are always terminated.
#pragma once

#include "elem/kesh/util/StringUtil.h"

#include <compare>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace kesh {

/// At most `N` - 1 characters. It is nothing but its array, so it can be part of a record.
template <std::size_t N>
class FString {
public:
    constexpr FString() = default;
    /// Null gives the empty string.
    FString(const char* text) { *this += text; }
    explicit FString(std::string_view text) { text.copy(characters, N - 1); }
    template <std::size_t M>
    FString(const FString<M>& other) : FString(other.c_str()) {}

    [[gnu::format(printf, 1, 2)]] static FString formatted(const char* format, ...) {
        FString text;
        va_list arguments;
        va_start(arguments, format);
        text.vprintf(format, arguments);
        va_end(arguments);
        return text;
    }

    /// Replaces the text. No argument may point into this string.
    [[gnu::format(printf, 2, 3)]] void printf(const char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        vprintf(format, arguments);
        va_end(arguments);
    }

    [[gnu::format(printf, 2, 0)]] void vprintf(const char* format, va_list arguments) {
        std::vsnprintf(characters, N, format, arguments);
    }

    /// Null appends nothing.
    FString& operator+=(const char* text) {
        if (text)
            kesh::strlcat(characters, text, N);
        return *this;
    }

    void clear() { characters[0] = '\0'; }
    bool empty() const { return characters[0] == '\0'; }
    std::size_t size() const { return std::strlen(characters); }
    static constexpr std::size_t capacity() { return N - 1; }

    char* data() { return characters; }
    const char* c_str() const { return characters; }
    operator const char*() const { return characters; }
    std::string_view view() const { return characters; }

    friend FString operator+(FString left, const char* right) { return left += right; }

    // Texts compare byte by byte; without these the conversion to a pointer would compare addresses.
    bool operator==(const char* other) const { return view() == other; }
    std::strong_ordering operator<=>(const char* other) const { return view() <=> other; }
    template <std::size_t M>
    bool operator==(const FString<M>& other) const {
        return view() == other.view();
    }
    template <std::size_t M>
    std::strong_ordering operator<=>(const FString<M>& other) const {
        return view() <=> other.view();
    }

private:
    char characters[N] = {};
};

/// The type of file, resource, level and node-type names.
using PathString = FString<260>;

/// At most `N` - 1 wide characters.
template <std::size_t N>
class FWString {
public:
    constexpr FWString() = default;
    /// Null gives the empty string.
    FWString(const wchar_t* text) {
        if (text)
            wstrlcpy(characters, text, N);
    }

    const wchar_t* c_str() const { return characters; }
    operator const wchar_t*() const { return characters; }

private:
    wchar_t characters[N] = {};
};

/// The hash of maps keyed by fixed strings. It spreads names poorly, so a large table is better kept ordered.
struct FStringHash {
    std::size_t operator()(const char* text) const {
        const int length = static_cast<int>(std::strlen(text));
        int sum = 0;
        for (const char character : std::string_view(text))
            sum += static_cast<signed char>(character) % length;
        return static_cast<unsigned>(sum == 0 ? length : length % sum);
    }
};

}  // namespace kesh
