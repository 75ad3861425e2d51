// Lights, the registry of the listed ones, and their activation for a draw.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/Flags.h"

#include <cstddef>
#include <cstdint>

namespace gorel {

class Light {
public:
    enum class Type : std::uint8_t { Ambient = 0, Point = 1, Directional = 2 };

    enum class Flag : std::uint8_t {
        Active = 1 << 0,
        Static = 1 << 1,
        OnlyForCritters = 1 << 2,
        NotForCritters = 1 << 3,
        Negative = 1 << 4,
        Changed = 1 << 5,  ///< set by whatever moves or re-weights the light; never cleared here
        Spot = 1 << 6,
    };

    /// The radius of a light that reaches everywhere.
    static constexpr float kUnbounded = 0x1p64f;

    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, int heap, const char* file, int line);
    static void operator delete(void* memory);
    static void operator delete(void* memory, int heap, const char* file, int line);

    /// Readies the registry.
    static void initLights();

    /// Depends on the type, so set that first. A negative intensity makes a negative light, and one near zero an
    /// inactive light; any other activates it. A point light's intensity sets its falloff and radius.
    void setIntensity(float value);
    /// Stored negated for a negative light. Black deactivates the light.
    void setColor(const kesh::Color3f& value);
    /// Point lights only.
    void setPos(const kesh::Vec3f& position);
    /// Directional lights only; the direction points towards the light.
    void setDirection(const kesh::Vec3f& direction);
    /// Directional lights only; the direction becomes the rotated z axis.
    void setOrient(const kesh::Quat4f& orientation);
    void setActive(bool active) { flags.set(Flag::Active, active); }
    bool isActive() const { return flags.has(Flag::Active); }

    /// A point light's strength at a distance, or at a point in the world.
    float calculateIntensity(float distance) const;
    float calculateIntensity(const kesh::Vec3f& point) const;

    kesh::Color3f color{1, 1, 1};
    float intensity = 1;            ///< of ambient and directional lights
    kesh::Vec3f position{0, 0, 0};  ///< in the world; a directional light's direction
    float falloff = 1;              ///< the strength at distance d is 1 / (falloff d²)
    kesh::Vec3f center{0, 0, 0};    ///< of the bounding sphere
    float radius = kUnbounded;
    int id = 0;
    float innerSpotCosine = 0;  ///< a spot light has full strength from here,
    float outerSpotCosine = 0;  ///< and none below this
    kesh::Flags<Flag> flags;
    Type type = Type::Ambient;
};
KESH_FLAGS(Light::Flag);

/// Makes a light on the current heap. A static listed light ignores `id` and is numbered by its place in the
/// list, from 1.
Light* newLight(int id, bool isStatic, bool unlisted);
/// Deleting a static listed light renumbers the static lights after it.
void deleteLight(Light* light);

/// The first listed light with this id, or null.
Light* getLightByIndex(int id);
Light* getStaticLight(int index);
int getLightCount();
int getStaticLightCount();

/// Sets the lighting for the next draws: up to three directional and two point lights, and all the ambient ones.
/// Vertex colours take the place of the ambient term, so with them the ambient and emissive light is returned for
/// the shader to add; without them the result is black.
kesh::Color4f activateLights(int count, Light* const* lights, const kesh::Color4fa& diffuse,
                             const kesh::Color4fa& ambientReflectance, const kesh::Color4fa& emissive,
                             bool noVertexColor);

}  // namespace gorel
