#include "elem/gorel/Particles.h"
#include "elem/gorel/Transforms.h"
#include "support/Screen.h"

namespace gorel {
namespace {

using support::looksLike;

class ParticleDrawing : public support::ScreenTest {};

// One particle, 200 pixels across, of a texture whose left half is red and right half green.
TEST_F(ParticleDrawing, AParticleIsACameraFacingQuadOfItsTextureTimesItsColour) {
    support::Image image(8, 8, {255, 0, 0, 255});
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            image.at(x, y) = {0, 255, 0, 255};
    ParticleShader shader;
    shader.texture = makeSurface(image);
    shader.startSize = shader.endSize = 100;
    shader.startColor = shader.endColor = {1, 1, 0.5f};
    shader.blendMode = plim::ShaderBlendMode::Opaque;
    ParticleRecord particle;
    particle.position = {320, 240, 0};
    beginFrame();
    kesh::Vec3f nearest;
    renderParticles(&shader, 1, &particle, 1, 0, nearest);
    EXPECT_TRUE(looksLike(pixel(260, 240), {255, 0, 0}));
    EXPECT_TRUE(looksLike(pixel(380, 240), {0, 255, 0}));
    EXPECT_TRUE(looksLike(pixel(100, 240), {0, 0, 0})) << "outside the quad";
}

}  // namespace
}  // namespace gorel
