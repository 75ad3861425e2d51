// How the game's nodes read their custom attributes and test them for change.
#pragma once

#include "elem/vorn/graph/Node.h"

namespace game {

/// A custom attribute used as a switch is on when the node has it and its value is above 0.
inline bool isCustomSwitchOn(const vorn::Node& node, const char* name) {
    const int index = node.lookupCustomNumericAttr(name);
    return index != vorn::Node::kNoAttr && node.attr(index) > 0.0f;
}

/// The bit of a node's input mask that the game's nodes test for the attribute at `index`: 0 for an absent attribute
/// and for an index beyond the 32 bits.
constexpr unsigned customAttrBit(int index) {
    return index < 0 || index >= 32 ? 0u : 1u << index;
}

}  // namespace game
