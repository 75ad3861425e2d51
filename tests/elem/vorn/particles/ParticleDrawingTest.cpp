/*
 * Draws particles to a test screen and checks pixels, and checks the order in which a depth-sorted
 * system keeps its particles. The first test calls the renderer directly with one record. The
 * second sets a view inside a frame, updates the system and reads its block from beginning to live
 * end.
 */
#include "elem/gorel/Particles.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/particles/PRenderer.h"
#include "elem/vorn/particles/PSystem.h"
#include "support/Screen.h"

#include <vector>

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
    // A size of 100 reaches 100 to each side, so the quad spans x from 220 to 420. The pixels at
    // 260 and 380 lie in its red and green halves, and 100 lies outside.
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

// The device looks down its -z; turned a quarter about y it looks along world -x, so the particle at the smallest x
// is the farthest.
TEST_F(ParticleDrawing, ADepthSortedSystemPutsItsFarthestParticlesFirstOnItsFirstUpdatesAfterADraw) {
    kesh::Scheduler scheduler;
    scheduler.setFrameTiming(1.0f / 60, 60);
    vorn::PSystem system(&scheduler);
    system.init(10, 1);
    vorn::PNodeRenderer renderer;
    renderer.flags = vorn::PNodeRenderer::DepthSort;
    system.setRenderer(&renderer);
    for (const float x : {3.0f, -4.0f, 0.0f})
        system.addParticle({x, 0, 0}, {});

    beginFrame();
    setWorldMatrix(kesh::Mat4f::identity);
    // From x = 10 the particles at 3, -4 and 0 are 7, 14 and 10 away, which gives the order -4, 0,
    // 3. The view must be set before the update that sorts by it.
    setViewMatrixFromCamera(kesh::Quat4f::fromAxisAngle({0, 1, 0}, float(M_PI) / 2), {10, 0, 0});
    const auto order = [&] {
        std::vector<float> xs;
        for (const vorn::Particle* p = system.getBlock().getBegin(); p != system.getBlock().getLiveEnd(); ++p)
            xs.push_back(p->position.x);
        return xs;
    };
    system.updateParticles();
    EXPECT_EQ(order(), (std::vector<float>{-4, 0, 3}));

    renderer.flags = 0;
    // At 5 this particle is now the nearest, so another sort would give 0, 3, 5.
    system.getBlock().getBegin()[0].position.x = 5;
    system.updateParticles();
    EXPECT_EQ(order(), (std::vector<float>{5, 0, 3})) << "without the flag the order stays";
    endFrame();
}

}  // namespace
}  // namespace gorel
