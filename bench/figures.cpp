// What a frame spends on a crowd of walking figures: posing, skinning and submitting them, without the rasteriser.
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/scene/Renderable.h"
#include "platform/gx/Graphics.h"
#include "support/Screen.h"
#include "support/TestDisc.h"

#include <benchmark/benchmark.h>

#include <deque>

namespace {

// Pairs a body with the Renderable that renderSelf is given to draw it for. The body is bound to
// the clock passed in, so that clock must outlive the figure.
struct Figure : vorn::Renderable {
    explicit Figure(kesh::Scheduler& clock) : body(vorn::findResource<plim::BodyResource>("walker"), &clock) {}
    const kesh::BoundingBox& getRenderExtents() const override { return worldBox; }

    vorn::Body body;
};

void animateAndSkin(benchmark::State& state) {
    support::Screen screen;
    support::TestDisc disc;
    disc.load(R"(local figures = require "figures"
                 local walker = figures.biped{}
                 figures.writeAnims(walker:writeBody(file, "walker"), "walker", walker, "walk"))");
    kesh::Scheduler clock;
    clock.setFrameTiming(1 / 30.0f, 30);
    // A deque doesn't move its elements when it grows at the end, so each body keeps the address
    // it had when it was built on the clock.
    std::deque<Figure> figures;
    for (int i = 0; i < state.range(0); ++i) {
        vorn::Body& body = figures.emplace_back(clock).body;
        body.setAnim(vorn::findResource<plim::BodyAnimResource>("walker/walk"), vorn::AnimFlag::Loop);
        // Staggers the walk cycles: figure 0 starts at 0 and figure 159 at 0.795, so the crowd
        // doesn't walk in step.
        body.setAnimTime(0.005f * static_cast<float>(i));
    }

    platform::gx::setDrawsWithheld(true);
    for (auto _ : state) {
        // The order matters: the clock runs first, then each skeleton is synced, and only then is
        // that body drawn.
        clock.runFrame();
        screen.beginFrame();
        for (Figure& figure : figures) {
            figure.body.syncSkeleton();
            figure.body.renderSelf(&figure, false, false, 1, 0);
        }
        screen.endFrame();
    }
}
BENCHMARK(animateAndSkin)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace
