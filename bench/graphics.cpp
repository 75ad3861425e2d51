// What a frame costs in the render device and the driver, off screen.
#include "platform/gx/Graphics.h"
#include "elem/gorel/Glow.h"
#include "elem/gorel/Light.h"
#include "elem/gorel/PixelShader.h"
#include "elem/gorel/Primitives.h"
#include "elem/gorel/Transforms.h"
#include "support/Screen.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

namespace gx = platform::gx;

// Two layers of 10 by 10 patches make 200 batches, and 5 by 5 cells of two triangles make 50
// triangles a batch: 10,000 in all, the number tenThousandTriangles is named for.
constexpr int kPatchesAcross = 10;
constexpr int kCellsAcross = 5;
constexpr int kLayers = 2;

/// 200 lit, textured batches of 50 triangles, which cover the screen twice from the back to the front.
class Scene : public support::Screen {
public:
    Scene() {
        sun.type = gorel::Light::Type::Directional;
        sun.setDirection(kesh::Vec3f::unitZ);
        shader.goodDefault();
        shader.setTexture(0, makeSurface(support::Image(128, 128, {200, 150, 100, 255}), {.mipMaps = true}),
                          gorel::TextureUVSource::Uv0, {});
        shader.alphaFunc = gorel::AlphaFunc::Off;
        shader.useMaterialColor = shader.flags.lighting = true;
        // Points at a member of this same object, so a copied Scene would still refer to the first
        // one's sun.
        shader.lights = {&sun};
        shader.lightCount = 1;

        for (int cell = 0; cell < kCellsAcross * kCellsAcross; ++cell) {
            // Two triangles that share the diagonal from (0, 0) to (1, 1), both wound the same
            // way.
            for (const kesh::Vec2f corner : {kesh::Vec2f(0, 0), {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}) {
                // The integer remainder and quotient give column and row: cell 7 is column 2, row
                // 1, so its corner (1, 0) lands on (0.6, 0.2). The patch thus fills the unit
                // square.
                const kesh::Vec2f point =
                    (corner + kesh::Vec2f(cell % kCellsAcross, cell / kCellsAcross)) / kCellsAcross;
                // Taken before the push, so it is the index of the vertex added next. No vertex is
                // shared: the indices run from 0 to 149.
                indices.push_back(vertices.size());
                vertices.push_back({{point, 0}, kesh::Vec3f::unitZ, kesh::Color4b::BLACK, point});
            }
        }
    }

    void draw() {
        // One patch is one unit wide, so ten span the view each way. The layers' depths, 0.5 and
        // -0.5, lie between 1 and -2.
        gorel::setOrthoProjectionAndFrustum(0, kPatchesAcross, 0, kPatchesAcross, 1, -kLayers);
        for (int layer = 0; layer < kLayers; ++layer) {
            for (int patch = 0; patch < kPatchesAcross * kPatchesAcross; ++patch) {
                const kesh::Vec3f place(patch % kPatchesAcross, patch / kPatchesAcross, 0.5f - layer);
                gorel::setWorldMatrix(kesh::Mat4f::fromTranslation(place));
                // Runs from 0 to 99/256 within a layer, so no two successive batches have the same
                // material colour. It must be set before setShader.
                shader.materialColor.a = patch / 256.0f;
                shader.setShader(false);
                gorel::renderPrimitive(indices, vertices, plim::PrimType::Triangles);
            }
        }
    }

private:
    // Declared before the shader that points at it, so it is destroyed after it.
    gorel::Light sun;
    gorel::PixelShader shader;
    std::vector<gorel::Vertex> vertices;
    std::vector<std::uint16_t> indices;
};

template <typename Draw>
void runFrames(benchmark::State& state, Draw draw) {
    Scene scene;
    const auto frame = [&] {
        scene.beginFrame();
        draw(scene);
        scene.endFrame();
    };
    // One untimed frame keeps first-use work out of both the timings and the counters, which are
    // reset only after it.
    frame();
    gx::resetCounters();
    gx::timeDriver(true);
    for (auto _ : state)
        frame();
    gx::timeDriver(false);
    // The count is divided by 1000 and then by the iterations: 5,000,000 over 1,000 frames shows
    // as 5.
    state.counters["driver_us"] = {gx::counters().driverTime.count() / 1000.0, benchmark::Counter::kAvgIterations};
}

void emptyFrame(benchmark::State& state) {
    runFrames(state, [](Scene&) {});
}
BENCHMARK(emptyFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);

void tenThousandTriangles(benchmark::State& state) {
    runFrames(state, [&](Scene& scene) {
        // Set in every frame, the untimed one included, so that the first frame takes the same
        // path as the timed ones.
        gx::setDrawsWithheld(state.range(0));
        scene.draw();
    });
}
BENCHMARK(tenThousandTriangles)->ArgName("withheld")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

void glow(benchmark::State& state) {
    runFrames(state, [](Scene&) {
        gorel::beginGlow();
        gorel::endGlow();
    });
}
BENCHMARK(glow)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
