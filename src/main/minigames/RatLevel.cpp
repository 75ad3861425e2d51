/*
 * Collects the numbered holes and paths of the world when the level starts, and hands out random
 * ones by index range. Both picks go through one draw that clips the range to the list, so a
 * script's range may reach past what the level has. The controller lives inside the level, and a
 * global pointer to it is set and cleared with the level's lifetime.
 */
#include "main/minigames/RatLevel.h"

#include "elem/kesh/math/Random.h"
#include "elem/vorn/graph/Node.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/Sim.h"
#include "main/levels/LevelType.h"

#include <algorithm>
#include <optional>
#include <string>

namespace game {

RatMissionController* g_ratctrl = nullptr;
int holecountmax = 50;
int pathcountmax = 50;

namespace {

const LevelType s_type("RatLevel", RatLevel::factory);

std::string numbered(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

// An index in [max(first, 0), min(last, count)), or the lower bound itself when the range is one point wide; none
// when that gives no element or the range is reversed.
std::optional<std::size_t> drawIndex(int first, int last, std::size_t count) {
    // With 5 entries, the range 3 to 9 is clipped to 3 and 5, so index 3 or 4 is drawn.
    const int low = std::max(first, 0);
    const int high = std::min<long long>(last, static_cast<long long>(count));
    if (high < low)
        return std::nullopt;
    const int index = high == low ? low : kesh::irand(low, high);
    // Catches a one-point range at the end of the list: with 5 entries, a range from 5 to 9
    // becomes 5 and 5, and index 5 is refused. An empty list ends here too when the range starts
    // at 0.
    if (static_cast<std::size_t>(index) >= count)
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

}  // namespace

void RatMissionController::clean() {
    holes.clear();
    paths.clear();
}

void RatMissionController::gather(const vorn::Sim& world) {
    // Without this a second start would append the same places again.
    clean();
    for (int i = 1; i <= holecountmax; ++i) {
        vorn::Node* node = world.getNodeByName(numbered("hole_", i).c_str());
        if (!node)
            break;
        // A skipped node closes up the list: if "hole_2" has no transform, "hole_3" lands at index
        // 1, not 2.
        if (vorn::TransformNode* place = node->isTransformNode())
            holes.push_back(place->getWorldTransform().translation());
    }
    for (int i = 1; i <= pathcountmax; ++i) {
        vorn::AIPath* path = vorn::AIPath::find(numbered("ratpath_", i).c_str());
        if (!path)
            break;
        paths.push_back(path);
    }
}

kesh::Vec3f RatMissionController::pickHole(const kesh::Vec3f& position, int first, int last) const {
    // The two draws are independent and may give the same hole, which is then the answer.
    const std::optional<std::size_t> one = drawIndex(first, last, holes.size());
    const std::optional<std::size_t> other = drawIndex(first, last, holes.size());
    if (!one || !other)
        return position;
    const kesh::Vec3f& a = holes[*one];
    const kesh::Vec3f& b = holes[*other];
    return (a - position).lengthSquared() < (b - position).lengthSquared() ? a : b;
}

vorn::AIPath* RatMissionController::pickPath(int first, int last) const {
    const std::optional<std::size_t> index = drawIndex(first, last, paths.size());
    return index ? paths[*index] : nullptr;
}

std::unique_ptr<BaseLevel> RatLevel::factory(const char* name) {
    return std::make_unique<RatLevel>(name);
}

RatLevel::RatLevel(const char* name) : GameLevel(name) {
    g_ratctrl = &controller;
}

RatLevel::~RatLevel() {
    // If another rat level has been made meanwhile, the pointer is its own and must stay.
    if (g_ratctrl == &controller)
        g_ratctrl = nullptr;
}

void RatLevel::start(const char* locator, bool keep) {
    // The base start runs first, so that the gather sees whatever it has set up.
    GameLevel::start(locator, keep);
    if (vorn::g_sim)
        controller.gather(*vorn::g_sim);
}

}  // namespace game
