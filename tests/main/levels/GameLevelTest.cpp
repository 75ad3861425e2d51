/*
 * Checks how a game level chooses and makes its party, saves, runs a mini-game, shakes the camera
 * and opens the save menu, and how splash, cutscene, demo and text levels move on to the next one.
 * Most tests write a Lua levels table, build a level from it and call its update by hand. Leaving
 * usually takes two steps: one update starts a fade, ticks complete it, and a later update posts
 * the switch that takeSwitch picks up. Pads, the save flag and the button bindings are global, so
 * the tests that change them set them back.
 */
#include "main/levels/GameLevel.h"

#include "elem/gorel/Transforms.h"
#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/gamecube/RumbleHandle.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Random.h"
#include "elem/kesh/util/BitPacker.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/Camera.h"
#include "main/critter/Critter.h"
#include "main/framework/GameController.h"
#include "main/framework/Globals.h"
#include "main/hud/InGameHUD.h"
#include "main/levels/CutSceneLevel.h"
#include "main/levels/SplashLevel.h"
#include "main/levels/TextLevel.h"
#include "main/player/SquadController.h"
#include "main/save/SaveGameMenu.h"
#include "support/Card.h"
#include "support/Fatal.h"
#include "support/TestDisc.h"
#include "support/World.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <utility>

namespace game {
namespace {

// The party is a set of slots with one bit each, so these combine with | into the expected masks.
constexpr unsigned kPim = slotBit(kSlotPim), kTobrek = slotBit(kSlotTobrek), kMaren = slotBit(kSlotMaren);

/// Stands in the place of a splash, whose logic is what is tested: the real ones preload their next level.
class PlainLevel final : public BaseLevel {
public:
    using BaseLevel::BaseLevel;
    void render(float) override {}
};

// Runs levels in a world without species, so a test that makes a child here ends in a fatal error.
class GameLevelTest : public support::WorldTest {
protected:
    // The check point is global and has a say in the choice of party, so it must not reach the
    // next test.
    void TearDown() override { globals.checkPoint.clear(); }

    // Builds a level entry from the inside of a Lua table; an empty string gives an entry with
    // none of its keys. Each call replaces the global "entry".
    vorn::ConfigTable entry(const std::string& fields) {
        lua.run("entry = {" + fields + "}");
        return vorn::ConfigTable("entry");
    }

    // Empties the slot as it reads it, so null means that nothing was posted since the last call.
    const vorn::LevelSwitchRequest* takeSwitch() { return std::exchange(sim.signals.pendingLevelSwitch, nullptr); }
};

TEST_F(GameLevelTest, TheStartLocatorAndTheEntryChooseTheParty) {
    // The locator's name lists the children, and "startspot" stands for all three. The entry can
    // take some out again. Then the active one is chosen: the check point's slot goes before the
    // last active one, and a choice that is not in the party falls to the highest slot that is.
    struct Case {
        const char* locator;
        const char* entry;
        int lastActive;
        // 255 means that no slot was saved.
        int checkpoint;
        // A check point saved with Pim active narrows the party to him alone, while one with
        // Tobrek keeps all three.
        unsigned mask;
        // -1 goes with an empty party.
        int active;
    };
    // Names are matched whole: "door_pimslider" gives the slider's slot and not Pim's as well, and
    // a name that is no child's, such as "stranger", is passed over.
    const Case cases[] = {
        {"startspot", "", kSlotMaren, 255, kPim | kTobrek | kMaren, kSlotMaren},
        {"door_maren", "", kSlotTobrek, 255, kMaren, kSlotMaren},
        // Slot 0 gives way to Maren; Tobrek is not there, so the highest slot is taken.
        {"door_pim_maren", "", kSlotPim, 255, kPim | kMaren, kSlotMaren},
        {"door_pim_maren", "", kSlotTobrek, 255, kPim | kMaren, kSlotMaren},
        {"door_tobrek_stranger", "", kSlotMaren, 255, kTobrek, kSlotTobrek},
        {"door_pimslider", "", kSlotMaren, 255, slotBit(kSlotPimSlider), kSlotPimSlider},
        {"startspot", "marenActive = false", kSlotMaren, 255, kPim | kTobrek, kSlotTobrek},
        {"startspot", "pimActive = false, tobrekActive = false", kSlotTobrek, 255, kMaren, kSlotMaren},
        {"startspot", "", kSlotMaren, kSlotTobrek, kPim | kTobrek | kMaren, kSlotTobrek},
        {"startspot", "", kSlotMaren, kSlotPim, kPim, kSlotPim},
        // A saved slot that is no slot reads as none.
        {"startspot", "", kSlotTobrek, 7, kPim | kTobrek | kMaren, kSlotTobrek},
        {"door_nobody", "", kSlotMaren, 255, 0, -1},
    };
    for (const Case& c : cases) {
        const PartySelection party = chooseParty(c.locator, entry(c.entry), c.lastActive, c.checkpoint);
        EXPECT_EQ(party.mask, c.mask) << c.locator << " " << c.entry << " " << c.lastActive << " " << c.checkpoint;
        EXPECT_EQ(party.activeSlot, c.active) << c.locator << " " << c.entry << " " << c.lastActive;
    }
}

TEST_F(GameLevelTest, SavingStartsTheStreamAgainWithTheMarkerAndTheCollectibles) {
    GameLevel level("levels/test");
    level.collectibleFlags[0] = 0x05;
    level.collectibleFlags[3] = 0x80;
    std::uint8_t buffer[64] = {};
    kesh::BitPacker packer(buffer, sizeof buffer);
    // Four bytes that the save has to overwrite: had it appended, the size would be 12 and not 8.
    packer.write<std::uint32_t>(0xDEADBEEF);
    level.save(&packer);
    ASSERT_EQ(packer.size(), 8u);
    // The marker 1, 2, 3, 4 comes first, then the flags byte by byte, so the 0x05 of byte 0 is at
    // index 4 and the 0x80 of byte 3 at index 7.
    const std::uint8_t expected[8] = {1, 2, 3, 4, 0x05, 0, 0, 0x80};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), buffer));
    // Saving without a stream has to do nothing.
    level.save(nullptr);
}

TEST_F(GameLevelTest, ALevelWithoutItsRecordIsAFatalDataError) {
    // Turns a fatal error into an exception while it is in scope, so that the test can go on after
    // it.
    support::ThrowOnDie throwing;
    GameLevel level("levels/missing");
    EXPECT_THROW(level.load(nullptr), support::FatalError);
}

TEST_F(GameLevelTest, APartyWithNoChildIsAFatalDataError) {
    support::ThrowOnDie throwing;
    GameLevel level("levels/test");
    EXPECT_THROW(level.initSquadController("door_nobody"), support::FatalError);
    // With a child, the party makes her; this world has no species for her, which is an error that names her.
    try {
        level.initSquadController("door_maren");
        // Reached only if nothing was thrown. The try block is used because EXPECT_THROW would not
        // let the message be checked.
        ADD_FAILURE() << "Maren was made without a species";
    } catch (const support::FatalError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("\"maren\""));
    }
}

TEST_F(GameLevelTest, AnArmedMiniGameHoldsThePadAndReleasesTheChildATickAfterItsMenu) {
    GameLevel level("levels/test");
    level.setScheduler(&gameScheduler);
    // An empty name arms nothing.
    level.activateInventionMinigame("");
    EXPECT_TRUE(level.getPendingMiniGame().empty());
    vorn::GameStateVar::set("flute_game", 1);
    level.activateInventionMinigame("flute_game");
    EXPECT_EQ(level.getPendingMiniGame(), "flute_game");
    // Arming sets the game's state back to 0, so a result left from an earlier round is not taken
    // for this one's.
    EXPECT_EQ(vorn::GameStateVar("flute_game").get(), 0.0f);
    EXPECT_TRUE(level.wantControllerPaused());
    // A second at 30 ticks a second.
    for (int tick = 0; tick < 29; ++tick)
        level.updateTask();
    EXPECT_EQ(level.getPendingMiniGame(), "flute_game");
    // The 30th update ends the wait and replaces the name with a marker. The marker stays for one
    // update, which is how the release comes a tick after the menu; the 31st clears it.
    level.updateTask();
    EXPECT_EQ(level.getPendingMiniGame(), GameLevel::kClearInvulnerableMarker);
    level.updateTask();
    EXPECT_TRUE(level.getPendingMiniGame().empty());
}

// Adds what the children need to be made and to stand: a species for each, all with the same body,
// and a floor.
class GameLevelPartyTest : public support::CritterWorldTest {
protected:
    GameLevelPartyTest() {
        defineSpecies(R"(
            playerspecies = {tobrek = "tobrek", maren = "maren", pim = "pim", pimpack = "pimpack"}
            species = {tobrek = {resourceName = "hench"}, maren = {resourceName = "hench"},
                       pim = {resourceName = "hench"}, pimpack = {resourceName = "hench", solid = false}})");
        // Switching children works only from the ground.
        addFloor();
    }
};

TEST_F(GameLevelPartyTest, TheControlledChildIsSafeAndUntargetableFromTheArmingToATickAfterTheMiniGame) {
    GameLevel level("levels/test");
    level.setScheduler(&gameScheduler);
    level.initSquadController("door_maren");
    Critter* maren = SquadController::getController()->getActivePlayer();
    ASSERT_NE(maren, nullptr);
    level.activateInventionMinigame("flute_game");
    // The protection starts with the arming, not when the menu opens a second later.
    EXPECT_TRUE(maren->invulnerable);
    EXPECT_FALSE(maren->flashEnabled);
    EXPECT_FALSE(maren->targetable);
    // These 30 updates bring up the menu; the one after them ends the protection.
    for (int tick = 0; tick < 30; ++tick)
        level.updateTask();
    EXPECT_TRUE(maren->invulnerable) << "the mini-game's menu is up";
    level.updateTask();
    EXPECT_FALSE(maren->invulnerable);
    // The flash stays off after the release, while targetable comes back.
    EXPECT_FALSE(maren->flashEnabled);
    EXPECT_TRUE(maren->targetable);
}

TEST_F(GameLevelPartyTest, TheSwitchGoesBetweenTheOlderChildrenAndOnlyFromTheGround) {
    GameLevel level("levels/test");
    level.setScheduler(&gameScheduler);
    level.initSquadController("door_pim_maren");
    SquadController& party = *SquadController::getController();
    // From Maren the switch goes to Tobrek alone; Pim is in the party but is not a choice.
    level.switchActiveCritter();
    EXPECT_EQ(party.getActiveSlot(), kSlotMaren) << "Tobrek is not in this party";

    // The same controller is filled with a new party, so the reference taken above stays good.
    level.initSquadController("startspot");
    ASSERT_EQ(party.getActiveSlot(), kSlotMaren);
    Critter& maren = *party.getActivePlayer();
    const kesh::Vec3f standing = maren.getPosition();
    // Five units above the floor count as being in the air.
    maren.move(0, standing + kesh::Vec3f{0, 0, 5}, maren.getOrient());
    level.switchActiveCritter();
    EXPECT_EQ(party.getActiveSlot(), kSlotMaren) << "in the air";
    maren.move(0, standing, maren.getOrient());
    level.switchActiveCritter();
    EXPECT_EQ(party.getActiveSlot(), kSlotTobrek);
}

TEST_F(GameLevelTest, CameraShakeTipsTheViewToBothSides) {
    vorn::Cell cell;
    vorn::EffectCamera camera(false);
    camera.activate();
    // The camera looks along Y without any tilt, so all the pitch measured below comes from the
    // shake.
    camera.warp({0, 0, 0}, {0, 0, 0, 1}, &cell);
    kesh::RumbleHandle quake;
    quake.setCameraShake(0.5f, 0.0f);
    kesh::RumbleHandle::setRumbleState(true, true);
    // The shake set on the handle takes effect with this update.
    kesh::RumbleHandle::updateRumbleHandles({0, 0, 0});

    GameLevel level("levels/test");
    int up = 0, down = 0;
    for (int frame = 0; frame < 64; ++frame) {
        level.cameraUpdate(World::kSecondsPerTick);
        // Undo the quarter turn that takes the camera's frame to the view's, leaving the shaken orientation.
        const kesh::Quat4f shaken = gorel_internals::g_cameraRotation * kesh::Quat4f{-0.70710677f, 0, 0, 0.70710677f};
        // The height of the turned forward axis is the sine of the pitch, so a shake of at most
        // 0.5 radians keeps it within sin 0.5, about 0.479.
        const float pitch = shaken.transformYAxis().z;
        EXPECT_LE(std::abs(pitch), std::sin(0.5f) + 1e-5f);
        // Adds 1 when true. Frames with hardly any pitch count for neither side.
        up += pitch > 1e-4f;
        down += pitch < -1e-4f;
    }
    EXPECT_GT(up, 8);
    EXPECT_GT(down, 8) << "the shake pitches down as often as up";
    // The strongest shake is kept outside the handle, so it is set to zero and updated once more
    // before the handle goes.
    quake.setCameraShake(0.0f, 0.0f);
    kesh::RumbleHandle::updateRumbleHandles({0, 0, 0});
    camera.deactivate();
}

TEST_F(GameLevelTest, ARequestedSaveWaitsThirtyTicksWithThePadHeld) {
    support::TestDisc disc;
    support::Card card;
    GameLevel level("levels/test");
    level.setScheduler(&gameScheduler);
    gSaveInNextLevel = true;
    // The flag alone holds the pad, even before the first update has seen it.
    EXPECT_TRUE(level.wantControllerPaused());
    // This short fade is over within the five ticks, so the update starts with a clear screen.
    fader->fadeIn(0.01f, kesh::Color4f::BLACK);
    tick(5);
    level.updateTask();
    EXPECT_FALSE(gSaveInNextLevel);
    // The update that takes up the request already counts as the first of the wait, so 29 of the
    // 30 remain.
    EXPECT_EQ(level.getSaveDelay(), GameLevel::kSaveDelayTicks - 1);
    for (int tick = 0; tick < GameLevel::kSaveDelayTicks - 1; ++tick)
        level.updateTask();
    EXPECT_EQ(level.getSaveDelay(), 0);
    EXPECT_EQ(level.getActiveMenu(), SaveGameMenu::that_) << "the save menu opens when the wait is over";
    EXPECT_NE(SaveGameMenu::that_, nullptr);
}

TEST_F(GameLevelTest, ASplashWaitsItsMinimumTimeThenFadesToTheNextLevel) {
    lua.run(R"(levels = {["splash/title"] = {minTime = 3, nextLevel = "levels/next", skipLevel = "levels/skip"}})");
    PlainLevel level("splash/title");
    SplashLogic logic(level.getEntry());
    // One second in, the skip comes before the minimum of 3 and is dropped, not kept for later.
    logic.update(level, {.skip = true}, 1.0f, nullptr);
    EXPECT_FALSE(logic.fadingToNext);
    logic.update(level, {}, 2.5f, nullptr);
    // By now 3.5 seconds have passed, so the skip counts.
    logic.update(level, {.skip = true}, 0.1f, nullptr);
    EXPECT_TRUE(logic.fadingToNext);
    EXPECT_TRUE(logic.skipped);
    tick(40);
    logic.update(level, {}, 0.1f, nullptr);
    const vorn::LevelSwitchRequest* request = takeSwitch();
    ASSERT_NE(request, nullptr);
    // A skip still leads to "nextLevel"; "skipLevel" is for the pause button.
    EXPECT_STREQ(request->level.c_str(), "levels/next");
}

TEST_F(GameLevelTest, ASplashTimesOutToOneOfItsTimeOutLevelsAndPauseGoesToTheSkipLevel) {
    lua.run(R"(levels = {["splash/attract"] = {timeOut = 1, nextLevel = "levels/next", skipLevel = "levels/skip",
                                               timeOutLevel1 = "levels/a", timeOutLevel2 = "levels/b"}})");
    PlainLevel level("splash/attract");
    SplashLogic timed(level.getEntry());
    // 1.5 seconds are past the time-out of 1, and no button was pressed, so this does not count as
    // skipped.
    timed.update(level, {}, 1.5f, nullptr);
    EXPECT_TRUE(timed.fadingToNext);
    EXPECT_FALSE(timed.skipped);
    tick(40);
    timed.update(level, {}, 0.1f, nullptr);
    const vorn::LevelSwitchRequest* request = takeSwitch();
    ASSERT_NE(request, nullptr);
    // The third has no key of its own and falls back to "nextLevel".
    const std::string chosen = request->level.c_str();
    EXPECT_TRUE(chosen == "levels/a" || chosen == "levels/b" || chosen == "levels/next") << chosen;

    SplashLogic paused(level.getEntry());
    bool played = false;
    // The callback is a plain function pointer, so its lambda cannot capture; it can reach a
    // static, which is pointed at this run's local.
    static bool* s_played = nullptr;
    s_played = &played;
    // The callback is called in the same update that starts the fade.
    paused.update(level, {.pause = true}, 0.1f, [] { *s_played = true; });
    EXPECT_TRUE(paused.fadingToSkip);
    EXPECT_TRUE(played);
    tick(40);
    paused.update(level, {}, 0.1f, nullptr);
    request = takeSwitch();
    ASSERT_NE(request, nullptr);
    EXPECT_STREQ(request->level.c_str(), "levels/skip");
}

TEST_F(GameLevelTest, ASplashDrawsItsTimeOutLevelOnceTheFadeIsComplete) {
    lua.run(R"(levels = {["splash/attract"] = {timeOut = 1, nextLevel = "levels/next", timeOutLevel1 = "levels/a"}})");
    PlainLevel level("splash/attract");
    SplashLogic timed(level.getEntry());
    timed.update(level, {}, 1.5f, nullptr);
    ASSERT_TRUE(timed.fadingToNext);

    // A stream of our own stands in for the default one while the splash decides, so that its draws can be counted.
    std::array<std::uint32_t, kesh::RandomStream::kWordCount> words{};
    std::iota(words.begin(), words.end(), 7u);
    const auto drawsWhile = [&](const std::function<void()>& decide) {
        // Both streams start with the same words and so give the same sequence. After the
        // decision, the place of counted's next number in untouched's sequence is the number of
        // draws made: 0 if it is the first, 1 if it is the second, and -1 if it is not among the
        // first ten.
        kesh::RandomStream counted{words}, untouched{words};
        kesh::RandomStream* const previous = kesh::setDefaultRandomStream(&counted);
        decide();
        // Restored at once, since counted ends with this call.
        kesh::setDefaultRandomStream(previous);
        const std::uint32_t next = counted.uniform32u();
        for (int draws = 0; draws < 10; ++draws)
            if (untouched.uniform32u() == next)
                return draws;
        return -1;
    };
    EXPECT_EQ(drawsWhile([&] {
                  // Choosing on each update of the fade would draw a number each time and change
                  // what later code gets from the stream.
                  for (int i = 0; i < 3; ++i)
                      timed.update(level, {}, 0.1f, nullptr);
              }),
              0)
        << "nothing is drawn while the fade runs";
    EXPECT_EQ(takeSwitch(), nullptr);
    tick(40);
    // The one draw is made in the update that posts the switch.
    EXPECT_EQ(drawsWhile([&] { timed.update(level, {}, 0.1f, nullptr); }), 1);
    EXPECT_NE(takeSwitch(), nullptr);
}

TEST_F(GameLevelTest, WithButtonResetAPressRestartsTheTimeOutAndNeverSkips) {
    lua.run(R"(levels = {["splash/loop"] = {timeOut = 2, buttonReset = true, nextLevel = "levels/next"}})");
    PlainLevel level("splash/loop");
    SplashLogic logic(level.getEntry());
    // Uses up 1.5 of the 2 seconds, so a press that did not reset the time would leave 0.4.
    logic.update(level, {}, 1.5f, nullptr);
    // The press is read from the pad on this port itself, not from the flags passed to update.
    kesh::ControllerState& pad = kesh::getPhysicalController(1);
    pad.buttons[BUTTON_JUMP] = 1.0f;
    logic.update(level, {.skip = true}, 0.1f, nullptr);
    EXPECT_FALSE(logic.fadingToNext);
    // The time goes back to the full 2 first, and then this update's 0.1 is taken off.
    EXPECT_FLOAT_EQ(logic.timeLeft, 2.0f - 0.1f);
    pad.buttons[BUTTON_JUMP] = 0.0f;
    pad.acknowledged[BUTTON_JUMP] = false;
}

TEST_F(GameLevelTest, ACutSceneHoldsThePadAndASkipPressSwitchesToTheNextLevel) {
    lua.run(R"(levels = {["levels/scene"] = {nextLevel = "levels/after", nextStartspot = "door"}})");
    CutSceneLevel level("levels/scene");
    level.setScheduler(&gameScheduler);
    kesh::ControllerState& pad = getGameController();
    EXPECT_TRUE(level.wantControllerPaused());
    EXPECT_FALSE(level.skipRequested);
    pad.buttons[BUTTON_JUMP] = 1.0f;
    // The question also reads the skip button: the pad is held for the whole scene, so this is
    // where a press is noticed. It is acknowledged here too, so that nothing else acts on it.
    EXPECT_TRUE(level.wantControllerPaused());
    EXPECT_TRUE(level.skipRequested);
    EXPECT_TRUE(pad.acknowledged[BUTTON_JUMP]);
    vorn::GameStateVar::set("GoLetterBox", 1);
    // One update both turns the letterbox request off and posts the switch, without a fade.
    level.updateTask();
    EXPECT_EQ(vorn::GameStateVar("GoLetterBox").get(), 0.0f);
    const vorn::LevelSwitchRequest* request = takeSwitch();
    ASSERT_NE(request, nullptr);
    EXPECT_STREQ(request->level.c_str(), "levels/after");
    EXPECT_STREQ(request->location.c_str(), "door");
    // The acknowledged mark has to go with the press, or the next test's press of this button
    // would be ignored.
    pad.buttons[BUTTON_JUMP] = 0.0f;
    pad.acknowledged[BUTTON_JUMP] = false;
}

TEST_F(GameLevelTest, ADemoFadesOutOnItsExitButtonAndThenSwitches) {
    lua.run(R"(levels = {["levels/demo"] = {nextLevel = "levels/title"}})");
    DemoLevel level("levels/demo");
    level.setScheduler(&gameScheduler);
    kesh::ControllerState& pad = getGameController();
    level.updateTask();
    EXPECT_FALSE(level.fadingOut);
    pad.buttons[BUTTON_FREECAM_ACTIVATE] = 1.0f;
    level.updateTask();
    EXPECT_TRUE(level.fadingOut);
    // The switch waits until the fade is complete.
    EXPECT_EQ(takeSwitch(), nullptr);
    tick(40);
    level.updateTask();
    const vorn::LevelSwitchRequest* request = takeSwitch();
    ASSERT_NE(request, nullptr);
    EXPECT_STREQ(request->level.c_str(), "levels/title");
    pad.buttons[BUTTON_FREECAM_ACTIVATE] = 0.0f;
    pad.acknowledged[BUTTON_FREECAM_ACTIVATE] = false;
}

TEST_F(GameLevelTest, ATextLevelWhoseTextDoesNotExistFadesOutAtOnceAndMovesOn) {
    lua.run(R"(levels = {["levels/page"] = {helpText = "no_such_page", nextLevel = "levels/after",
                                            nextStartspot = "door", preloadLevel = "", saveAfterMovie = 0.5}})");
    // The constructor may set this flag, so it has to be false beforehand.
    gSaveInNextLevel = false;
    TextLevel level("levels/page");
    level.setScheduler(&gameScheduler);
    EXPECT_FALSE(gSaveInNextLevel) << "0.5 truncates to no save request";
    // With no text to show there is nothing to wait for, so the first update already starts the
    // fade.
    level.updateTask();
    EXPECT_EQ(takeSwitch(), nullptr) << "the switch waits for the fade";
    tick(40);
    level.updateTask();
    const vorn::LevelSwitchRequest* request = takeSwitch();
    ASSERT_NE(request, nullptr);
    EXPECT_STREQ(request->level.c_str(), "levels/after");
    EXPECT_STREQ(request->location.c_str(), "door");

    lua.run(R"(levels["levels/page"].saveAfterMovie = 1)");
    TextLevel saving("levels/page");
    // The value is cut to a whole number: 0.5 becomes 0 and asks for nothing, while 1 asks for a
    // save, and the constructor does it before any update.
    EXPECT_TRUE(gSaveInNextLevel);
    gSaveInNextLevel = false;
}

TEST_F(GameLevelTest, APauseOnAnyPortLeavesA3DSplashForItsSkipLevelAndChoosesThatPort) {
    lua.run(R"(levels = {["splash/attract3d"] = {nextLevel = "levels/next", skipLevel = "levels/skip",
                                                 preloadLevel = ""}})");
    vorn::GameStateVar::set("mission_step", 3);
    // The constructor itself clears the game states, which is why mission_step is set before it.
    SplashLevel3D level("splash/attract3d");
    level.setScheduler(&gameScheduler);
    EXPECT_EQ(vorn::SharedValue::find("mission_step"), nullptr) << "a 3D splash starts from no game state";
    EXPECT_EQ(InGame_HUD::getGlobalInGameHUD(), nullptr) << "and shows no HUD";

    // The test binds no controls, so pause gets a button of its own here.
    const kesh::Button jump = std::exchange(BUTTON_JUMP, kesh::Button::A);
    const kesh::Button pause = std::exchange(BUTTON_PAUSE, kesh::Button::Start);
    const int chosen = getGameControllerIndex();
    // A port other than the chosen one, so the test sees the choice move.
    kesh::ControllerState& pad = kesh::getPhysicalController(2);
    pad.buttons[BUTTON_PAUSE] = 1.0f;
    level.updateTask();
    EXPECT_TRUE(level.logic().fadingToSkip);
    // Whoever presses pause becomes the player, in the same update that starts the fade.
    EXPECT_EQ(getGameControllerIndex(), 2);
    tick(40);
    level.updateTask();
    const vorn::LevelSwitchRequest* request = takeSwitch();
    ASSERT_NE(request, nullptr);
    EXPECT_STREQ(request->level.c_str(), "levels/skip");
    pad.buttons[BUTTON_PAUSE] = 0.0f;
    pad.acknowledged[BUTTON_PAUSE] = false;
    // The chosen port and the bindings are global and go back to what they were.
    setGameController(chosen);
    BUTTON_JUMP = jump;
    BUTTON_PAUSE = pause;
}

}  // namespace
}  // namespace game
