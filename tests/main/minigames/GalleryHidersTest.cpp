/*
 * Checks how the gallery's hiders and jumpers decide what to do, without playing out their scenes.
 * The side and action choices are free functions, tested from tables of arguments and results. The
 * jumper's reaction to being hurt needs a live mission, so the fixture seats one on a spawned
 * critter and the test forces its state before sending the exception.
 */
#include "main/minigames/GalleryHiders.h"

#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/minigames/GalleryWorld.h"
#include "main/minigames/ShootingGallery.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using State = GalleryShooterMission3::State;
using Action = GalleryShooterMission3::Action;

constexpr char kSpecies[] = R"(species = {
    hider = {resourceName = "guard", baseCollisionRadius = 0.3, runSpeed = 2},
})";

/// A hider or jumper whose state a test may set.
template <class Mission>
class Probe : public Mission {
public:
    using Mission::Mission;
    // The base class depends on the template parameter, so its members have to be named through
    // Mission; an unqualified setState would not be found. Both values are set directly, with no
    // tick needed to reach them.
    void put(State state, Action previous) {
        Mission::setState(state);
        Mission::previousAction = previous;
    }
};

class GalleryHidersTest : public GalleryWorldTest {
protected:
    void SetUp() override { openStage(kSpecies); }

    // The mission is handed to the critter's dispatch as a raw pointer and the test never deletes
    // it. The reference returned is for use while that critter is still in the world.
    template <class Mission>
    Probe<Mission>& seat(HideSide side) {
        Critter& critter = spawnWith("hider", nullptr, {0, 0, 1});
        auto* probe = new Probe<Mission>(side);
        dispatchOf(critter).spawn(probe);
        return *probe;
    }
};

// An unknown word, an empty string and a null pointer all fall back to Either, so a performer
// placed without an argument still gets a side.
TEST_F(GalleryHidersTest, TheArgumentNamesTheSide) {
    const std::pair<const char*, HideSide> cases[] = {{"duck", HideSide::Duck},   {"left", HideSide::Left},
                                                      {"right", HideSide::Right}, {"up", HideSide::Either},
                                                      {"", HideSide::Either},     {nullptr, HideSide::Either}};
    // A null argument is printed as a word, because streaming a null char pointer is undefined.
    for (const auto& [argument, side] : cases)
        EXPECT_EQ(parseHideSide(argument), side) << (argument ? argument : "none");
}

TEST_F(GalleryHidersTest, AHiderNeitherThrowsTwiceNorIdlesTwiceInARow) {
    struct Case {
        unsigned draw;
        Action previous;
        Action next;
    };
    // Draws 0 and 1 mean throw, 2 means peek, 3 and 4 mean idle. A choice that would repeat is
    // replaced: draw 0 after Shoot turns into Idle, and draw 3 after Idle turns into Peek. None
    // blocks nothing, so draw 3 after it stays Idle.
    const Case cases[] = {
        {0, Action::None, Action::Shoot}, {1, Action::Peek, Action::Shoot}, {0, Action::Shoot, Action::Idle},
        {1, Action::Idle, Action::Shoot}, {2, Action::Shoot, Action::Peek}, {2, Action::Idle, Action::Peek},
        {3, Action::Idle, Action::Peek},  {4, Action::Idle, Action::Peek},  {3, Action::Shoot, Action::Idle},
        {4, Action::Peek, Action::Idle},  {3, Action::None, Action::Idle},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseHiderAction(c.draw, c.previous), c.next) << c.draw << " after " << static_cast<int>(c.previous);
}

// The exception reports itself handled in all three states, but the outcome depends on the state
// at that moment: Reload leads to Ouch, Jump to Defeat, and Defeat stays as it is. No tick runs in
// between, so nothing else can change the state.
TEST_F(GalleryHidersTest, AJumperHurtInMidLeapFallsAndOtherwiseFlinches) {
    Probe<GalleryShooterMission4>& jumper = seat<GalleryShooterMission4>(HideSide::Right);
    jumper.put(State::Reload, Action::Shoot);
    EXPECT_TRUE(jumper.handleException("hurt"));
    EXPECT_EQ(jumper.getState(), State::Ouch);
    jumper.put(State::Jump, Action::None);
    EXPECT_TRUE(jumper.handleException("hurt"));
    EXPECT_EQ(jumper.getState(), State::Defeat);
    EXPECT_TRUE(jumper.handleException("hurt"));
    EXPECT_EQ(jumper.getState(), State::Defeat) << "nothing brings a falling stage hand back";
}

}  // namespace
}  // namespace game
