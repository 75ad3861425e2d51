/*
 * Measures how high the dark box of the page is by counting darkened rows in one column of the
 * picture, once with nothing playing and once with a stereo sound running.
 */
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/audio/SoundSystem.h"
#include "elem/vorn/ui/Screen.h"
#include "support/Screen.h"
#include "support/Speakers.h"
#include "support/TestDisc.h"

namespace vorn {
namespace {

TEST(ActiveSoundsPage, HasALineOnADarkBoxForEachChannel) {
    support::TestDisc disc;
    disc.load(R"(file:sound{name = "ambience/wind in the long gallery", seconds = 2, stereo = true})");
    support::Screen screen;
    support::Speakers speakers;
    const auto boxHeight = [&] {
        // Over a frame cleared to red the box shows as red 84 of 255, about a third, so rows it
        // does not cover are not counted.
        screen.beginFrame(kesh::Color4f::RED);
        ui::setupTransform();
        showActiveSounds();
        const platform::Image image = screen.frame();
        int rows = 0;
        for (int y = 0; y < image.height; ++y)
            rows += support::looksLike(image.at(61, y), {84, 0, 0}) ? 1 : 0;
        return rows;
    };

    const int oneLine = boxHeight();
    EXPECT_GT(oneLine, 10);
    Sound::playAndRelease(findResource<plim::SoundDataResource>("ambience/wind in the long gallery"));
    speakers.tick(15);
    EXPECT_NEAR(boxHeight(), 2 * oneLine, 1);
}

}  // namespace
}  // namespace vorn
