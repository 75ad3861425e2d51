// The record of the node kind "body".
#pragma once

#include "elem/records/NodeData.h"

namespace plim {

struct BodyNodeData : LocatorNodeData {
    static constexpr int kAnimCount = 8;

    RelPtr<const char> bodyName;
    std::uint8_t padding44[4];
    RelPtr<const RelPtr<const char>> animNames;  ///< `kAnimCount` of them, relative to the body's name

    /// A name that is not given is empty.
    const char* getBodyName() const { return bodyName ? bodyName.get() : ""; }
    const char* getAnimName(int index) const { return animNames && animNames[index] ? animNames[index].get() : ""; }
};
static_assert(sizeof(BodyNodeData) == 52);

}  // namespace plim
