// The rat level: rats run between holes in the walls along authored paths, and pick both through its controller.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "main/levels/GameLevel.h"

#include <vector>

namespace vorn {
class AIPath;
class Sim;
}  // namespace vorn

namespace game {

/// The holes ("hole_1", "hole_2", ...) and run paths ("ratpath_1", ...) of the level, each numbered from 1 up to the
/// first gap, and the two random choices that the rats' missions make from them.
class RatMissionController {
public:
    /// Empties both lists; their storage stays.
    void clean();
    /// Fills both lists from the world's nodes and the registered paths. A hole node that has no transform is skipped.
    void gather(const vorn::Sim& world);

    /// The nearer to `position` of two holes drawn from the indices [first, last); at equal distance the second. With
    /// no hole in that range, `position` itself.
    kesh::Vec3f pickHole(const kesh::Vec3f& position, int first, int last) const;
    /// A path drawn from the indices [first, last); null when the range holds none.
    vorn::AIPath* pickPath(int first, int last) const;

    const std::vector<kesh::Vec3f>& getHoles() const { return holes; }
    const std::vector<vorn::AIPath*>& getPaths() const { return paths; }

private:
    std::vector<kesh::Vec3f> holes;
    std::vector<vorn::AIPath*> paths;
};

/// The controller of the rat level that exists, or null.
extern RatMissionController* g_ratctrl;
/// How many holes and paths a level may have at most.
extern int holecountmax;
extern int pathcountmax;

class RatLevel : public GameLevel {
public:
    static std::unique_ptr<BaseLevel> factory(const char* name);

    explicit RatLevel(const char* name);
    ~RatLevel() override;

    /// Starts the game level, then gathers the holes and paths.
    void start(const char* locator, bool keep) override;
    bool isRatLevel() override { return true; }

    RatMissionController& getController() { return controller; }

private:
    RatMissionController controller;
};

}  // namespace game
