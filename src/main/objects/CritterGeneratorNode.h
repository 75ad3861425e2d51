// The "critterGenerator" node: a spawner of characters, an item drop, a set of AI markers or a path, as its subject
// says.
#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/records/CellID.h"
#include "elem/records/LevelNodeData.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/CritterOwner.h"

#include <string_view>
#include <vector>

namespace vorn {
class AICookie;
}

namespace game {

class Critter;
class Item;
class Species;

/// Subjects: "AICookie/..." makes one marker per point; "path:navigation", "path:camnavigation" and "path:pim" hand
/// the points to the game's path registries, and any other "path:NAME" registers an AI path NAME; "item:KIND" drops
/// one item; anything else is a species, or "$table.key" a Lua value that names one.
///
/// A spawner keeps numGenerated, numAlive and numDead, and makes characters at its points in turn: all it may at once
/// on its first fill, then one at a time, emitDelay seconds apart.
class CritterGeneratorNode : public vorn::LocatorNode,
                             public kesh::Task,
                             public vorn::CritterOwner,
                             public vorn::AIPath {
public:
    enum Attr {
        G2G = LocatorNode::AttrCount,
        PlayAnimIndex,
        NumGenerated,
        NumAlive,
        NumDead,
        MaxGenerated,
        MaxAlive,
        CritterRange,
        EmitDelay,
        Enable,
        AttrCount
    };

    /// A limit of 0 allows this many more.
    static constexpr int kUnlimited = 100;

    /// While on, no generator makes characters in its update.
    static kesh::DebugOption& sDisableAll();

    CritterGeneratorNode();
    ~CritterGeneratorNode() override;

    bool init(const vorn::NodeParams* params) override;
    void updateNode(unsigned mask) override;
    virtual void setDynamicCell(plim::CellID newCell) { cell = newCell; }
    void updateTask() override;

    kesh::Vec3f getOrigin(int index) override;
    kesh::Quat4f getOrientation() override;
    void countDeadCritter(int index) override;
    void getScriptedPosition(int index, kesh::Vec3f* pos, kesh::Mat4f* matrix) override;
    bool gluedToOwner(int index) override;
    const char* getOwnerName() const override;

    int numPathPoints() const override { return pointCount; }
    /// Any index, taken modulo the point count; none without points.
    Point getPathPoint(int index) const override;

    /// One character at the point (or, for an item drop, the item), not counted. `made` is 1 when a character now
    /// exists or sleeps; it may be null.
    Critter* emitNoCount(int point, int* made);
    /// One counted character at the next point in turn.
    Critter* emit();
    /// The world position of point `index`, given about the generator's own place; the place itself without it.
    kesh::Vec3f getPoint(int index) const;

    Species* getGeneratedSpecies() const { return species; }
    int getPointCount() const { return pointCount; }

private:
    enum class Mode { Characters, Markers, Path, Item };

    const plim::CritterGeneratorNodeData& data() const;
    std::string_view subject() const;
    bool initMarkers();
    bool initPath(std::string_view kind);
    bool initCharacters();
    void fill();
    /// The living and made characters, and the limits as integers.
    struct Counts {
        int alive;
        int generated;
        int maxAlive;
        int maxGenerated;
    };
    Counts counts() const;
    int room() const;
    bool limitsReached() const;
    /// A limit as an integer: a negative value counts per point.
    int limit(int attribute) const;
    void countUp(int attribute, int amount);
    void scheduleNextRun();
    /// The item of the kind after "item:", at the generator in its first cell.
    void dropItem();

    Mode mode = Mode::Characters;
    Species* species = nullptr;
    std::uint32_t nextEmitTime = 0;  ///< scheduler tick; 0 for none
    std::vector<vorn::AICookie*> cookies;
    kesh::WeakPtr<Item> item;  ///< what an item drop made, while it lives
    int itemIndex = 0;
    std::vector<int> aliveAtPoint;
    int pointCount = 0;
    int nextPoint = 0;
    plim::CellID cell = plim::CellID::INVALID;
    bool fillAtOnce = true;
};

/// Registers the "critterGenerator" node type and the game's platform factory.
void initPigNodesModule();

/// The item generators of a level number themselves from 1 as they start.
void resetPuzzlePieceCount();

}  // namespace game
