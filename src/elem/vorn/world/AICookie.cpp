/*
 * Turns the words of a cookie's name into a bit mask and keeps a list of cookies that can be
 * searched by that mask. The same getCookieBits serves creation and lookup by words, so the two
 * agree on what a kind is.
 */
#include "elem/vorn/world/AICookie.h"

#include "elem/kesh/util/FString.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vorn {
namespace {

constexpr std::string_view kCookiePrefix = "AICookie/";

/// A word's bit is its place here.
constexpr std::array kKindWords = {
    "boss",   "spawn",  "escape", "path00", "path01", "path02", "path03", "path04", "path05", "path06",
    "path07", "path08", "path09", "path10", "path11", "path12", "path13", "path14", "path15",
};

std::uint32_t bitOfWord(std::string_view word) {
    for (std::size_t i = 0; i < kKindWords.size(); ++i) {
        // "boss" is 1, "spawn" 2, "escape" 4 and "path00" 8. The mask has room for 32 words.
        if (kesh::equalsIgnoringCase(word, kKindWords[i]))
            return 1u << i;
    }
    return 0;
}

}  // namespace

bool AICookie::isCookieName(const char* name) {
    return name && kesh::equalsIgnoringCase(std::string_view(name).substr(0, kCookiePrefix.size()), kCookiePrefix);
}

void AICookie::setPosition(const kesh::Vec3f& position) {
    setBooBounds({position, position});
}

kesh::Vec3f AICookie::getPosition() const {
    return getBooBounds().min;
}

AICookieJar* AICookieJar::make() {
    return new AICookieJar;
}

void AICookieJar::destroy(AICookieJar* jar) {
    delete jar;
}

std::uint32_t AICookieJar::getCookieBits(const char* words) {
    std::uint32_t bits = 0;
    // Order and repetition do not matter: "spawn;path01" and "path01;spawn" both give 2 | 16 = 18.
    kesh::forEachWord(kesh::PathString(words).view(), ';', [&](std::string_view word) { bits |= bitOfWord(word); });
    return bits;
}

AICookie* AICookieJar::makeCookie(const char* name, int value) {
    // Skips the prefix without checking it, so call isCookieName first.
    return cookies.emplace_back(new AICookie(getCookieBits(name + kCookiePrefix.size()), value));
}

void AICookieJar::destroyCookie(AICookie* cookie) {
    std::erase(cookies, cookie);
    delete cookie;
}

int AICookieJar::findCookiesExact(std::uint32_t bits, kesh::StackArray<AICookie*>* found) const {
    found->clear();
    for (AICookie* cookie : cookies) {
        // Equality, not overlap: a search for "boss" (1) passes over a cookie of "boss;spawn" (3).
        if (cookie->kindBits == bits)
            found->add(cookie);
    }
    return static_cast<int>(found->size());
}

int AICookieJar::findCookiesExact(const char* words, kesh::StackArray<AICookie*>* found) const {
    return findCookiesExact(getCookieBits(words), found);
}

}  // namespace vorn
