// Level graphs that run with the game's node and platform types.
#pragma once

#include "elem/vorn/nodes/PlatformNode.h"
#include "main/framework/GameFeatures.h"
#include "main/objects/WendleNodes.h"
#include "support/GraphTest.h"

#include <string>

namespace game {

class ObjectsTest : public support::GraphTest {
protected:
    ObjectsTest() {
        customFeaturesInit();
        initWendleNodes();
    }

    /// The platform of the node of that name.
    template <class T = vorn::Platform>
    T& platform(const std::string& name) {
        T* found = dynamic_cast<T*>(node<vorn::PlatformNode>(name).getPlatform());
        return found ? *found : throw std::invalid_argument("no such platform: " + name);
    }
};

/// Something that touches, presses and hits, with the features it is given.
struct Toucher : vorn::Thing {
    explicit Toucher(vorn::FeatureMask features) { setFeatures(features); }
};

}  // namespace game
