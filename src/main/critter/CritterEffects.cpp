/*
 * Lets a critter drive effects: an input's name is turned into an integer id, and the id into a
 * transform. An id means the last hit, the water surface or, when tagged, one of the body's own
 * transforms, and 0 means that nothing was found. The code also keeps the list of renderables that
 * effects register, and starts and stops the critter's default and target effects.
 */
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"

#include <algorithm>

namespace game {
namespace {

constexpr int kHitLocationInput = 32769;
// Neither this id nor the one above has the `kBodyInput` bit, so they cannot be taken for a
// transform of the body.
constexpr int kWaterSurfaceInput = 32770;
/// Marks the ids of the body's own transforms, which take the low 16 bits, apart from the two above.
constexpr int kBodyInput = 0x10000;
constexpr int kBodyInputMask = kBodyInput - 1;

vorn::GenericTransform placedAt(const kesh::Vec3f& translation, const kesh::Quat4f& rotation) {
    vorn::GenericTransform transform;
    transform.rotation = rotation;
    transform.translation = translation;
    transform.scale = kesh::Vec3f::one;
    transform.matrix = rotation.toMatrix4(translation);
    transform.componentsValid = transform.matrixValid = true;
    return transform;
}

}  // namespace

void Critter::getEffectOrigin(kesh::Mat4f* matrix) const {
    *matrix = getWorldMatrix();
}

void Critter::getEffectCells(plim::CellSet* cells) const {
    *cells = plim::CellSet::of(getCellId());
}

int Critter::findEffectInput(const char* name) const {
    if (!name)
        return 0;
    const std::string_view input = name;
    if (input == MARK_HIT_LOCATION)
        return kHitLocationInput;
    if (input == MARK_WATER_SURFACE)
        return kWaterSurfaceInput;
    const int id = body ? body->findTransformID(name) : 0;
    // The tag keeps body ids apart from the special ones: 5 becomes 0x10005, and `getEffectInput`
    // masks it back to 5. An id of 0 is left untagged, so it still means not found.
    return id ? kBodyInput | id : 0;
}

void Critter::getEffectInput(int id, vorn::GenericTransform* transform) const {
    if (id == kHitLocationInput) {
        // A zero direction gives nothing to face along, so the identity rotation stands in for it.
        const kesh::Quat4f facing =
            lastHitDirection.lengthSquared() > 0 ? vorn::coords::orient(lastHitDirection, 0) : kesh::Quat4f{0, 0, 0, 1};
        *transform = placedAt(lastHitPoint, facing);
    } else if (id == kWaterSurfaceInput && body) {
        *transform = placedAt(body->getMarkerPos(MARK_ANCHOR), {0, 0, 0, 1});
    } else if ((id & kBodyInput) && body) {
        body->getTransform(id & kBodyInputMask, transform);
    } else {
        // Ids for the water surface and for body transforms also end here while there is no body.
        transform->clear();
    }
}

void Critter::registerEffectRenderable(vorn::Renderable* renderable) {
    effectRenderables.push_back(renderable);
}

void Critter::deregisterEffectRenderable(vorn::Renderable* renderable) {
    const auto found = std::find(effectRenderables.begin(), effectRenderables.end(), renderable);
    // A renderable that is not in the list is ignored, so taking one out twice does no harm.
    if (found != effectRenderables.end())
        effectRenderables.erase(found);
}

void Critter::startDefaultEffect() {
    const auto name = kesh::PathString::formatted("characters/%s/fx/fx_default", species->resourceName.c_str());
    defaultEffect.init(name, plim::CellSet::of(getCellId()), vorn::EffectFlag::StopOnRelease, this, nullptr);
}

void Critter::startTargetEffect() {
    targetEffect.stop(true);
    const kesh::Mat4f matrix = getWorldMatrix();
    targetEffect.init(species->targetEffectName.c_str(), plim::CellSet::of(getCellId()),
                      vorn::EffectFlag::StopOnRelease | vorn::EffectFlag::StopWithDriver, this, &matrix);
}

void Critter::stopTargetEffect() {
    targetEffect.stop(false);
    targetEffect.uninit();
}

}  // namespace game
