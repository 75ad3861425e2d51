// Procedural lightning: jagged bolts from a source to attractor points, with branches, rebuilt once a bolt period.
#pragma once

#include "elem/gorel/RenderParams.h"
#include "elem/vorn/particles/Particle.h"
#include "elem/vorn/scene/GameShader.h"
#include "elem/vorn/world/RenderableThing.h"

#include <memory>
#include <vector>

namespace vorn {

class LightningLocatorNode;

/// A point that bolts are drawn to (a main target) or that catches a passing branch.
class LightningNodeAttractor : public PLocator {
public:
    bool enabled = true;
    float reach = 1;  ///< how far from it a bolt may end, or a branch be caught
    bool mainTarget = true;
    float attractChance = 1;  ///< kept for the node; the lightning does not read it
    bool available = true;    ///< a branch target catches one branch a bolt
};

/// A bolt is built over one bolt period in one pair of buffers while the other pair, the last bolt, is shown.
class LightningThing : public RenderableThing {
public:
    struct LightningSegment {
        kesh::Vec3f position;
        float width = 0;  ///< set when the piece's vertices are built
    };
    /// A main bolt (level 0) or a branch (its parent's level + 1).
    struct LightningEvalSegment {
        std::vector<LightningSegment> points;
        std::uint8_t level = 0;
        kesh::Vec3f target;
    };

    static constexpr int kMaxPointsStored = 64;
    static constexpr int kMaxDepth = 16;

    LightningThing();
    ~LightningThing() override;

    void updateTask() override;
    void renderSelf(RenderPass pass) override;

    /// False when the array cannot be had.
    bool allocateTargets(int n);
    void addTarget(LightningLocatorNode* target);
    void setShader(const plim::GameShaderResource* resource);
    void setTransform(const kesh::Mat4f& m);
    /// Off shows what was built and stops the task; on wakes it.
    void setEnabled(bool on);
    void setRendererCells(const plim::CellSet& newCells);
    void recalcExtents();
    void resetAttractorNodes();
    void setupNewBolt();

    std::span<const LightningEvalSegment> getPieces() const { return pieces; }
    /// The strip shown now.
    std::span<const gorel::Vertex> shownVertices() const { return vertexBuffers[shown()]; }
    std::span<const std::uint16_t> shownIndices() const { return indexBuffers[shown()]; }
    bool isEnabled() const { return enabled; }

    float widthFlickerMin = 1, widthFlickerMax = 1;
    float startWidth = 1, endWidth = 1;
    float displacementMin = -1, displacementMax = 1;
    float displacementFalloff = 1;
    float branchLengthScale = 0.5f;
    float branchChance = 0.001f;
    float minSegmentLength = 1;
    float boltDuration = 0;  ///< seconds; 0 builds a whole bolt every tick
    float startAlpha = 1, endAlpha = 1;
    int piecesPerPeriod = 1;
    std::uint8_t maxBranchLevel = 1;

private:
    int shown() const { return building ^ 1; }
    /// Pieces that may be built in a bolt period, multiplied by 60 as stored data expects.
    int periodAllowance() const;
    void generateBolt(int level, std::vector<LightningSegment>& points, const kesh::Vec3f& from, const kesh::Vec3f& to,
                      const kesh::Vec3f& side, float minLength, float scale, int depth = 0);
    void generateBranch(int level, int n, const kesh::Vec3f& target, const LightningSegment& point,
                        const kesh::Vec3f& previous, const kesh::Vec3f& next);
    void buildVertBuffer(float fromWidth, float toWidth, std::vector<LightningSegment>& points);
    void generateMainBolts(const kesh::Vec3f& cameraRight);
    void growBranches();
    LightningNodeAttractor* attractor(int i) const;

    kesh::Mat4f sourceTransform;
    bool enabled = false;
    float boltAge = 0;
    plim::CellSet cells;
    GameShader material;
    std::vector<std::uint16_t> indexBuffers[2];
    std::vector<gorel::Vertex> vertexBuffers[2];
    kesh::Vec3f down{0, -1, 0};
    kesh::Vec3f sourcePoint;
    std::vector<LightningEvalSegment> pieces;
    int pointCursor = 0;
    int pieceCursor = 0;
    int allowance = 0;
    int targetCount = 0;
    int targetCapacity = 0;
    int building = 0;
    int nextTarget = 0;
    std::unique_ptr<LightningLocatorNode*[]> targets;
};

}  // namespace vorn
