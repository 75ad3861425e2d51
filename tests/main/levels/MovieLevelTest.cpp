/*
 * Moves a clock along a movie's subtitle track and checks which text is current at each moment.
 * The track in Lua alternates a time in milliseconds with a text's name and closes with an end
 * time. A test builds the manager on the game scheduler, advances with runTo and reads the current
 * widget's name through shown.
 */
#include "main/levels/MovieLevel.h"

#include "elem/kesh/task/Scheduler.h"
#include "main/hud/TextWidget.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

class BinkTextManagerTest : public support::WorldTest {
protected:
    void SetUp() override {
        lua.run(R"(
            helptext = { generic = { first = { text = "One" }, second = { text = "Two" } } }
            cutscene_text = { dawn = { 1000, "first", 3000, "second", 5000 } }
        )");
    }

    /// Runs the scheduler's clock to `milliseconds` after the start, in whole milliseconds a frame.
    void runTo(int milliseconds) {
        // Time only moves forward: a target already reached runs no frame. Steps of one
        // millisecond let a test stop on either side of a change, such as 2999 and 3000.
        while (gameScheduler.getTimeMs() - start < milliseconds) {
            gameScheduler.setFrameTiming(0.001f, 1000.0f);
            gameScheduler.runFrame();
            subtitles->update();
        }
    }

    std::string shown() const {
        const TextWidget* current = subtitles->getCurrent();
        return current ? current->getName() : "";
    }

    std::int32_t start = gameScheduler.getTimeMs();
    std::unique_ptr<BinkTextManager> subtitles;
};

TEST_F(BinkTextManagerTest, ShowsEachTextFromItsTimeToTheNext) {
    // The movie is given with its directories, yet its track is found under the last part, `dawn`.
    subtitles = std::make_unique<BinkTextManager>(&gameScheduler, "loc/movies/english/dawn");
    const std::pair<int, const char*> timeline[] = {
        {999, ""}, {1000, "first"}, {2999, "first"}, {3000, "second"}, {4999, "second"}, {5000, ""}, {8000, ""}};
    for (const auto& [time, text] : timeline) {
        runTo(time);
        EXPECT_EQ(shown(), text) << "at " << time << " ms";
    }
}

TEST_F(BinkTextManagerTest, ATextThatCannotBeOpenedShowsNothingInItsSlot) {
    // The slot from 100 to 200 stays empty, and the failure does not keep the next text from
    // appearing at 200.
    lua.run("cutscene_text.dawn = { 100, 'missing', 200, 'second', 300 }");
    subtitles = std::make_unique<BinkTextManager>(&gameScheduler, "dawn");
    runTo(150);
    EXPECT_EQ(shown(), "");
    runTo(250);
    EXPECT_EQ(shown(), "second");
}

TEST_F(BinkTextManagerTest, AMovieWithoutATrackShowsNothing) {
    subtitles = std::make_unique<BinkTextManager>(&gameScheduler, "unknown");
    runTo(6000);
    EXPECT_EQ(shown(), "");
}

}  // namespace
}  // namespace game
