#pragma once

#include <string>
#include <vector>

namespace game {

/// What a footstep on one kind of surface looks and sounds like, from the Lua table `footfalls`.
struct FootFallData {
    /// Reads the table, in place of anything read before.
    static void init();
    static void uninit();
    /// Null for a surface without an entry. Only the first 29 characters of a name count.
    static const FootFallData* find(const char* surface);

    /// Each gives one name at random, or null when there is none.
    const char* pickEffect() const;
    const char* pickSound() const;

    std::vector<std::string> fx;   ///< the effects `fx1` to `fx4` that the entry has
    std::vector<std::string> sfx;  ///< likewise the sounds `sfx1` to `sfx4`
};

}  // namespace game
