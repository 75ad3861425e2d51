#include "elem/vorn/nodes/FadeCountdown.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/records/LevelNodeData.h"
#include "elem/vorn/graph/Node.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>
#include <cmath>

namespace vorn {

bool FadeCountdown::update(Node& node, bool requested, const plim::NodeFade& fade) {
    if (ticksLeft > 0) {
        --ticksLeft;
    } else if (!requested) {
        return false;
    } else if (fade.seconds > 0) {
        g_sim->fader->fadeOut(fade.seconds, fade.color);
        // Before the main loop has set a tick rate, the count would be 0 and the screen would stay dark.
        ticksLeft = std::max(1, kesh::truncateTo<int>(std::ceil(fade.seconds * g_updateTicksPerSecond)));
    }
    if (ticksLeft > 0)
        node.markChanged(Node::kTriggered);
    return ticksLeft == 0;
}

}  // namespace vorn
