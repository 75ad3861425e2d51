/*
 * Sets up the matrices for 2D drawing from the current viewport. The projection puts 0 at the
 * centre, and setOrigin then moves the world origin to an anchor, so both must see the same
 * viewport size.
 */
#include "elem/vorn/ui/Screen.h"

#include "elem/gorel/Device.h"
#include "elem/gorel/Transforms.h"

#include <cmath>
#include <iterator>

namespace vorn::ui {
namespace {

constexpr int kAnchorCodeBits = 4;
constexpr unsigned kAnchorCodeMask = (1u << kAnchorCodeBits) - 1;

/// A whole number of pixels from the centre, along an axis of the given extent.
float anchorOffset(unsigned code, float extent) {
    // Indexed by the four-bit codes of Anchor; a code past the end counts as the centre. Left on a
    // width of 1280 gives -0.4 * 1280 = -512.
    constexpr float kShares[] = {0, -0.4f, 0.4f, -0.5f, 0.5f};
    return code < std::size(kShares) ? std::floor(kShares[code] * extent + 0.5f) : 0;
}

}  // namespace

kesh::Vec2f getScreenDim() {
    int x, y, width, height;
    gorel::getViewport(x, y, width, height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void setupTransform() {
    const kesh::Vec2f size = getScreenDim();
    const float halfWidth = std::floor(size.x / 2);
    const float halfHeight = std::floor(size.y / 2);
    gorel::setOrthoProjectionAndFrustum(-halfWidth, halfWidth, -halfHeight, halfHeight, 1, -1);
    gorel::setViewMatrixFromCamera(kesh::Quat4f::identity, kesh::Vec3f::zero);
}

void setOrigin(Anchor anchor, const kesh::Vec2f& scale) {
    const auto codes = static_cast<unsigned>(anchor);
    const kesh::Vec2f size = getScreenDim();
    kesh::Mat4f world =
        kesh::Mat4f::fromTranslation({anchorOffset(codes & kAnchorCodeMask, size.x),
                                      anchorOffset(codes >> kAnchorCodeBits & kAnchorCodeMask, size.y), 0});
    // Applied on the local side of the translation, so the scale enlarges what is drawn without
    // shifting the anchor.
    world.localScale({scale, 1});
    gorel::setWorldMatrix(world);
}

}  // namespace vorn::ui
