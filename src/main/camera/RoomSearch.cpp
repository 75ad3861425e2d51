#include "main/camera/RoomSearch.h"

#include "elem/kesh/math/Scalar.h"
#include "elem/vorn/world/Coords.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {

/// The lines are tried at this spacing, round the target and up, and up no steeper than the last: a camera that looked
/// straight down on her would show only her shadow.
constexpr float kStep = kesh::degToRad(2);
constexpr float kSteepestRise = kesh::degToRad(45);
/// A swing goes on past the first line with room by as many more steps as have room too, so that the line that it
/// ends on does not lose its room at the next step that she takes.
constexpr int kMargin = 3;
/// How much further a line the other way round counts as lying, soon after a swing.
constexpr float kTurnBackPenalty = kesh::degToRad(45);

/// The ways from the present line: round one side, round the other, or up.
enum class Side : int { Present = -1, Left = 0, Right = 1, Up = 2 };

struct Way {
    float angle;
    SightLine line;
    Side side;
};

std::vector<Way> waysFrom(const SightLine& from, bool rises, int preferred) {
    std::vector<Way> ways{{0, from, Side::Present}};
    for (int step = 1; step * kStep <= kesh::kPi; ++step) {
        for (Side side : {Side::Left, Side::Right}) {
            const float turn = (side == Side::Left ? 1 : -1) * step * kStep;
            const SightLine line{from.heading + turn, from.elevation};
            ways.push_back({from.angleTo(line), line, side});
        }
    }
    for (float rise = from.elevation + kStep; rises && rise <= kSteepestRise; rise += kStep) {
        const SightLine line{from.heading, rise};
        ways.push_back({from.angleTo(line), line, Side::Up});
    }
    // Soon after a swing, another one turns on the same way round before it turns back.
    for (Way& way : ways) {
        if (preferred != 0 && (way.side == Side::Left || way.side == Side::Right) &&
            (way.side == Side::Left) != (preferred > 0))
            way.angle += kTurnBackPenalty;
    }
    std::stable_sort(ways.begin(), ways.end(), [](const Way& a, const Way& b) { return a.angle < b.angle; });
    return ways;
}

}  // namespace

kesh::Vec3f SightLine::along() const {
    return vorn::coords::orient(heading, 0, 0).transform({0, -std::cos(elevation), std::sin(elevation)});
}

SightLine SightLine::through(const kesh::Vec3f& offset) {
    return {vorn::coords::heading(-offset), std::atan2(offset.z, offset.horizontal().length())};
}

float SightLine::angleTo(const SightLine& other) const {
    return std::acos(std::clamp(kesh::dot(along(), other.along()), -1.0f, 1.0f));
}

SightLine SightLine::turnedTowards(const SightLine& goal, float most) const {
    const float turn = kesh::wrapAngle(goal.heading - heading);
    const float rise = goal.elevation - elevation;
    const float angle = angleTo(goal);
    if (angle <= most || angle == 0)
        return goal;
    // Heading and rise share the turn as they share the way, so that the line ends on the goal.
    const float share = most / angle;
    return {kesh::wrapAngle(heading + turn * share), elevation + rise * share};
}

std::optional<SightLine> findRoom(const SightLine& from, bool rises, int preferred,
                                  const std::function<LineRoom(const SightLine&)>& test) {
    std::optional<SightLine> found;
    Side foundSide = Side::Present;
    int beyond = 0;
    for (const Way& way : waysFrom(from, rises, preferred)) {
        if (!found) {
            if (!test(way.line).room)
                continue;
            if (way.side == Side::Present)
                return way.line;
            found = way.line;
            foundSide = way.side;
            continue;
        }
        // Past the first line with room, on to a few more on the same side while they have it too.
        if (way.side != foundSide)
            continue;
        if (!test(way.line).room)
            break;
        found = way.line;
        if (++beyond == kMargin)
            break;
    }
    return found;
}

}  // namespace game
