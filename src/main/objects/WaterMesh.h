// A water surface whose mesh travelling waves displace on the main processor, tuned by the Lua table `waterMesh`.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/FixedVector.h"
#include "main/objects/WendlePlatform.h"

#include <span>
#include <vector>

namespace plim {
struct VerboseVertex;
}

namespace game {

/// One travelling wave. Its clock runs over one period, in seconds.
struct Wave {
    Wave() = default;
    /// `wavelength` must not be 0.
    Wave(const kesh::Vec3f& direction, float speed, float wavelength, float height);

    /// Advances the clock by `dt` seconds, wrapping it after a period.
    void incrementTime(float dt);

    kesh::Vec3f direction;    ///< of travel; unit length unless zero
    float speed = 0.0f;       ///< units per second
    float waveNumber = 0.0f;  ///< 1 / wavelength
    float frequency = 0.0f;   ///< cycles per second
    float height = 0.0f;      ///< amplitude
    float time = 0.0f;
};

/// "water": while near the camera, drawn and active, up to four waves lift its vertices and tilt their normals in
/// every tick. The mesh's record is given back its loaded shape when the surface goes.
class WaterMesh : public WendlePlatform {
public:
    static constexpr int kMaxWaves = 4;

    explicit WaterMesh(const vorn::PlatformInit& init);
    ~WaterMesh() override;

    void updateTask() override;
    /// Water is always a field with depth, whatever its node says.
    void setGroundType(const plim::GroundType& type) override;

    std::span<const Wave> getWaves() const { return {waves.data(), waves.size()}; }
    /// The vertices as they are drawn, in the mesh's record.
    std::span<const plim::VerboseVertex> getVertices() const { return vertexData; }

    static vorn::Platform* newWaterMesh(const vorn::PlatformInit& init);

private:
    /// Host-order copies of the two fields that the waves change.
    struct RestVertex {
        kesh::Vec3f position;
        kesh::Vec3f normal;
    };

    void readWaves();
    bool isAnimated() const;
    void animate();
    void advanceClocks(float dt);

    std::span<plim::VerboseVertex> vertexData;  ///< in the mesh's record; empty without a mesh
    std::vector<plim::VerboseVertex> loaded;    ///< the record as it was loaded, to put back
    std::vector<RestVertex> restVertices;       ///< positions cut to a multiple of 1/16384
    kesh::FixedVector<Wave, kMaxWaves> waves;
    int waterActiveAttr;
};

}  // namespace game
