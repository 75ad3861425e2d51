/*
 * Drives the sliding HUD panels and their effect items by hand, without a whole HUD. A panel takes
 * a request on update, waits until its element reports itself idle, and moves through its states;
 * the tests set that report themselves and let clock time pass between updates. The item tests
 * look at the numbered inputs an effect would receive, some of which are cleared once they have
 * been read.
 */
#include "main/hud/HudInOutControl.h"
#include "main/hud/MenuItemHUD.h"

#include "platform/Clock.h"
#include "support/World.h"

#include <gmock/gmock.h>

namespace game {
namespace {

// Reads the inputs the way the effect does, which uses up the one-shot ones: a second read of the
// same item can differ from the first.
vorn::EffectIOArray read(const MenuItem& item) {
    vorn::EffectIOArray seen{};
    item.getEffectIOArrayInput(&seen);
    return seen;
}

/// Its element is idle until a test reports it moving.
class Panel : public Hud_InOutControl {
public:
    // The direction is set straight to FlyOn, so the panel starts out in place with no flight
    // counted.
    Panel() {
        element = &item;
        direction = MenuItemDirection::FlyOn;
    }
    // Output 0 is what tells the item that its effect is still moving; 1 holds back the panel's
    // requests and 0 lets them through.
    void setMoving(bool moving) {
        vorn::EffectIOArray outputs{};
        outputs[0] = moving ? 1.0f : 0.0f;
        item.onEffectOutputChanged(outputs);
    }
    int flights = 0;
    void flyOff(MenuItemDirection towards) override {
        // Compared before the base call, which may change the direction. A call towards the side
        // the panel is already on is passed along but not counted.
        if (towards != direction)
            ++flights;
        Hud_InOutControl::flyOff(towards);
    }

    MenuItemHUD item{"menus/hud/fx_missing", plim::CellID{}, true, true};
};

void waitSeconds(float seconds) {
    // The cast drops a fraction of a tick, so the tests keep their waits 0.1 seconds clear of the
    // limit they check.
    platform::Clock::waitFor(static_cast<platform::Ticks>(seconds * platform::kTicksPerSecond));
}

class HudPanelTest : public support::WorldTest {};

TEST_F(HudPanelTest, APopInOnAPanelThatIsInStaysItsTimeFromTheNextIdleTickAndLeaves) {
    Panel panel;
    panel.setPopIn(2.0f);
    panel.update();
    EXPECT_EQ(panel.flights, 0) << "already in: no fly-in";
    EXPECT_EQ(panel.getState(), Hud_InOutControl::State::PoppingIn);
    // This idle tick starts the two seconds. After 1.9 the panel still stays; after 2.1 it has to
    // go, and two updates bring it out and to rest.
    panel.update();
    waitSeconds(1.9f);
    panel.update();
    EXPECT_EQ(panel.getState(), Hud_InOutControl::State::Staying);
    waitSeconds(0.2f);
    panel.update();
    panel.update();
    EXPECT_EQ(panel.getDirection(), MenuItemDirection::FlyOff);
    EXPECT_EQ(panel.getState(), Hud_InOutControl::State::Resting);
}

TEST_F(HudPanelTest, RequestsWaitForTheElementAndTheLatestWins) {
    Panel panel;
    panel.setMoving(true);
    // The fly-in overwrites the pending fly-off. Had both been kept, the panel would have left and
    // come back, and flights would not be 0.
    panel.setFlyOff();
    panel.setFlyIn();
    panel.update();
    EXPECT_EQ(panel.getState(), Hud_InOutControl::State::FlyInRequested) << "taken only once the element is idle";
    panel.setMoving(false);
    panel.update();
    EXPECT_EQ(panel.flights, 0) << "the fly-off was replaced, and the panel is in";
    EXPECT_EQ(panel.getState(), Hud_InOutControl::State::Resting);
}

TEST_F(HudPanelTest, ASpecialPopInWithoutASetTimeStaysTwoSeconds) {
    Panel panel;
    panel.flyOff(MenuItemDirection::FlyOff);
    // Cleared so that only the flight caused by the pop-in is counted, not the one that may have
    // been counted while putting the panel out.
    panel.flights = 0;
    panel.setPopInSpecial(panel.getPopTime());
    EXPECT_EQ(panel.getPopTime(), 2.0f);
    panel.update();
    EXPECT_EQ(panel.flights, 1);
    panel.update();  // begins the sequence
    panel.update();  // the base's sequence is done at once
    EXPECT_EQ(panel.getState(), Hud_InOutControl::State::Staying);
}

TEST_F(HudPanelTest, TheHealthBarSlidesAtItsRateAndAZeroMaximumShowsZero) {
    HUD_HealthItem bar("menus/hud/fx_missing", plim::CellID{}, 10.0f, true, true);
    bar.updateHealth(10.0f, false);
    // With true the bar slides, so the shown share is still 10 / 10 = 1 right after the call; with
    // false it jumps.
    bar.updateHealth(5.0f, true);
    EXPECT_EQ(read(bar)[6], 1.0f);
    int ticks = 0;
    // Waits for exactly 5, so the slide must land on its target and not step past it. The limit of
    // 100 ends the loop if it never does.
    for (; bar.getShown() != 5.0f && ticks < 100; ++ticks)
        bar.update();
    // 0.2 of the bar a second takes 2.5 seconds, 75 ticks, for half of it; rounding may add one.
    EXPECT_THAT(ticks, testing::AllOf(testing::Ge(75), testing::Le(76)));
    EXPECT_FLOAT_EQ(read(bar)[6], 0.5f);

    HUD_HealthItem empty("menus/hud/fx_missing", plim::CellID{}, 0.0f, true, true);
    // The shown value still follows the health, from 3 to 1, while the share sent to the effect
    // stays 0 instead of dividing by the zero maximum.
    empty.updateHealth(3.0f, false);
    EXPECT_EQ(read(empty)[6], 0.0f);
    empty.updateHealth(1.0f, true);
    empty.update();
    EXPECT_EQ(read(empty)[6], 0.0f);
    EXPECT_EQ(empty.getShown(), 1.0f);
}

TEST_F(HudPanelTest, TheClockSplitsSecondsIntoDigits) {
    struct Case {
        int seconds;
        float minutes, tens, ones;
    };
    // 125 seconds are 2 minutes and 05. Minutes are one input and are not split, so 600 gives 10
    // there.
    for (const Case& c : {Case{125, 2, 0, 5}, Case{59, 0, 5, 9}, Case{600, 10, 0, 0}}) {
        Hud_TimerItem clock("menus/hud/fx_missing", plim::CellID{}, true, true);
        clock.setTime(c.seconds);
        EXPECT_THAT((std::array{clock.getInput(6), clock.getInput(7), clock.getInput(8)}),
                    testing::ElementsAre(c.minutes, c.tens, c.ones))
            << c.seconds;
    }
}

TEST_F(HudPanelTest, OneShotInputsReachTheEffectOnce) {
    HUD_BGItem background("menus/hud/fx_missing", plim::CellID{}, true, true);
    // Two activations before a read make one pulse of 1, not 2.
    background.activate(0);
    background.activate(0);
    EXPECT_EQ(read(background)[6], 1.0f);
    EXPECT_EQ(read(background)[6], 0.0f);
    EXPECT_EQ(background.getInput(kInputActive), 1.0f) << "the active flag is not its business";

    HUD_ActionItem button("menus/hud/fx_missing", plim::CellID{}, true, true);
    button.setInput(6, 4.0f);
    button.setInput(7, 1.0f);
    button.setInput(8, 1.0f);
    // Input 6 keeps its 4 over both reads, while 7 and 8 fall back to 0 after the first.
    const vorn::EffectIOArray first = read(button);
    const vorn::EffectIOArray second = read(button);
    EXPECT_THAT((std::array{first[6], first[7], first[8], second[6], second[7], second[8]}),
                testing::ElementsAre(4, 1, 1, 4, 0, 0));

    HUD_TokenItem token("menus/hud/fx_missing", plim::CellID{}, true, true);
    token.setInput(6, 1.0f);
    token.inMenu();
    token.setInput(kInputFlyDirection, 1.0f);
    // The first read is thrown away: it uses up what the calls above left, and the second shows
    // that nothing is repeated.
    read(token);
    const vorn::EffectIOArray after = read(token);
    EXPECT_THAT((std::array{after[3], after[6], after[7]}), testing::ElementsAre(0, 0, 0));
}

TEST_F(HudPanelTest, TextWithoutTheLocatorIsPlacedAtTheOrigin) {
    Hud_CounterItem counter("menus/hud/fx_missing", plim::CellID{}, true, true);
    const kesh::Vec2f at = counter.getLocatorScreenPos(Hud_CounterItem::kCountLocator);
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
}

}  // namespace
}  // namespace game
