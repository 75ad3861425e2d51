#pragma once

#include "elem/vorn/graph/Node.h"
#include "elem/vorn/nodes/FadeCountdown.h"

namespace vorn {

/// Asks the game to leave the level when `activate` rises.
class LevelSwitchNode : public Node {
public:
    enum Attr { Activate, AttrCount };

    void updateNode(unsigned mask) override;

    // Each is null when it is not given.
    const char* getCutScene() const;
    const char* getLevel() const;
    const char* getLocation() const;

    /// Posts the switch now. All nodes share one request, so the latest wins.
    void doSwitch();

private:
    FadeCountdown countdown;
};

}  // namespace vorn
