// A ribbon that follows a moving frame, drawn as one triangle strip in the transparent pass.
#pragma once

#include "elem/gorel/RenderParams.h"
#include "elem/vorn/scene/GameShader.h"
#include "elem/vorn/world/RenderableThing.h"

#include <memory>

namespace vorn {

/// Keeps up to 120 segments, each a pair of edge points in trail space, and trims them by length and by age.
class PolyTrailThing : public RenderableThing {
public:
    static constexpr int kMaxSegments = 120;
    static constexpr int kMaxVertices = 2 * kMaxSegments;
    enum class ParamMode : std::uint8_t { Distance = 6, Time = 7 };

    struct Segment {
        kesh::Vec3f a, b;
        float distance = 0;  ///< along the ribbon; the newest is at 0 after each tick, older ones above
        float time = 0;      ///< seconds from the time base
    };

    /// The vertex and index buffers that every trail draws from. Game initialisation makes them once.
    static void allocateBuffers();

    PolyTrailThing();
    ~PolyTrailThing() override;

    void updateTask() override;
    void renderSelf(RenderPass pass) override;

    /// Trail space to world.
    void setTrailTransform(const kesh::Mat4f& m);
    /// The head's frame in the world; the ribbon's edges lie along its Z axis.
    void setLineTransform(const kesh::Mat4f& m);
    /// Adds the head, with the interpolated segments that `subdivisions` asks for before it.
    void addSegment();
    void setShader(const plim::GameShaderResource* resource);
    /// Only the two modes are taken.
    void setParamMode(int mode);
    void setRendererCells(const plim::CellSet& newCells);
    void recalcExtents();
    void trimTail();

    /// The ring's segments from the newest (0) to the oldest.
    int getSegmentCount() const { return count; }
    int getCapacity() const { return capacity; }
    const Segment& segment(int i) const { return ring[(head + i) & (capacity - 1)]; }

    float halfWidth = 0.5f;
    float maxLength = 0;  ///< along the ribbon; 0 or less: no limit
    float lifetime = 1;   ///< seconds; 0 or less: no limit
    kesh::Vec3f startColor{1, 1, 1};
    kesh::Vec3f endColor{1, 1, 1};
    float minSpacing = 0.001f;
    std::uint8_t subdivisions = 0;
    bool cameraFacing = false;

private:
    void addSingleSegment(const kesh::Vec3f& a, const kesh::Vec3f& b, float time);
    static void interpolateSegment(float f, const Segment& previous, const kesh::Vec3f& a1, const kesh::Vec3f& b1,
                                   kesh::Vec3f* a, kesh::Vec3f* b);
    void dropOldest() { --count; }
    float now() const;
    float parameterOf(const Segment& s) const { return paramMode == ParamMode::Distance ? s.distance : s.time; }
    void writeVertices();

    kesh::Mat4f trailTransform;
    kesh::Mat4f inverseTrailTransform;
    kesh::Mat4f lineMatrix;
    std::unique_ptr<Segment[]> ring;
    int head = 0;
    int count = 0;
    int capacity = 0;
    plim::CellSet cells;
    ParamMode paramMode = ParamMode::Distance;
    std::uint32_t timeBase = 0;
    GameShader material;
};

}  // namespace vorn
