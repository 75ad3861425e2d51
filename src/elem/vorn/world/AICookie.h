// Markers that level data leaves for the enemies: where a boss stands, spawn and escape points, patrol paths.
#pragma once

#include "elem/kesh/geometry/BooTree.h"
#include "elem/kesh/memory/StackMem.h"

#include <cstdint>
#include <vector>

namespace vorn {

/// A leaf only so that it has a position; it is never in a tree.
class AICookie : public kesh::BooLeaf {
public:
    AICookie(std::uint32_t kindBits, int value) : kindBits(kindBits), value(value) {}

    /// Whether `name` begins with "AICookie/", in any case. False for null.
    static bool isCookieName(const char* name);

    void setPosition(const kesh::Vec3f& position);
    kesh::Vec3f getPosition() const;

    const std::uint32_t kindBits;
    const int value;
};

/// The cookies of a level. Whoever makes a cookie destroys it; the jar only lists them.
class AICookieJar {
public:
    static AICookieJar* make();
    static void destroy(AICookieJar* jar);

    /// The bits of the words in `words`, which ";" separates: "boss", "spawn", "escape" and "path00" to "path15", in
    /// any case. Other words count for nothing.
    static std::uint32_t getCookieBits(const char* words);

    /// `name` must be a cookie name; its kind is the words after the prefix.
    AICookie* makeCookie(const char* name, int value);
    void destroyCookie(AICookie* cookie);

    /// Replaces the contents of `found` by the cookies of exactly that kind, oldest first, and answers their number.
    int findCookiesExact(std::uint32_t bits, kesh::StackArray<AICookie*>* found) const;
    int findCookiesExact(const char* words, kesh::StackArray<AICookie*>* found) const;

private:
    std::vector<AICookie*> cookies;
};

}  // namespace vorn
