#pragma once

namespace plim {
struct NodeFade;
}

namespace vorn {

class Node;

/// Counts the ticks of the fade that hides a jump.
class FadeCountdown {
public:
    /// One update of the node: starts the fade if `requested`, unless one is running. True when it is time to jump,
    /// which without a fade is at once. The node is kept awake meanwhile.
    bool update(Node& node, bool requested, const plim::NodeFade& fade);
    void cancel() { ticksLeft = 0; }

private:
    int ticksLeft = 0;
};

}  // namespace vorn
