// How the game's nodes test their custom attributes for change.
#pragma once

namespace game {

/// The bit of a node's input mask that the game's nodes test for the attribute at `index`: 0 for an absent attribute
/// and for an index beyond the 32 bits.
constexpr unsigned customAttrBit(int index) {
    return index < 0 || index >= 32 ? 0u : 1u << index;
}

}  // namespace game
