// What a frame costs when its picture goes to a real window, as in play. It needs a display, and says so without one.
#include "platform/Window.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/ui/Text.h"
#include "support/LitCube.h"
#include "support/Screen.h"

#include <benchmark/benchmark.h>

namespace {

namespace ui = vorn::ui;

/// A turning cube with a line of text over it. The clock is virtual, so the waits for retraces take no time.
void frameInAWindow(benchmark::State& state) {
    if (!platform::window::isDisplayNamed()) {
        state.SkipWithError("No display: set DISPLAY, or run it through bench/run, which starts a virtual X server");
        return;
    }
    platform::window::open(platform::window::Mode::Visible);
    support::Screen screen;
    const support::LitCube cube(screen);
    float angle = 0;
    for (auto _ : state) {
        screen.beginFrame({0.1f, 0.15f, 0.3f, 1});
        cube.draw(angle += 0.02f);
        ui::setupTransform();
        ui::setOrigin(ui::Anchor::Center);
        ui::setupFontShader(ui::getDefaultFont(), kesh::Color4f::WHITE);
        ui::drawText(ui::getDefaultFont(), {-150, 160}, "Zwölf Boxkämpfer jagen Viktor", 1.5f);
        screen.endFrame();
        if (platform::window::closeRequested()) {
            state.SkipWithError("The window was closed");
            break;
        }
    }
}
BENCHMARK(frameInAWindow)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
