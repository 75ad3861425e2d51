/*
 * Checks how the player's dispatch takes damage messages: what they cost the group's health, and
 * how they move or animate her. start() creates the party with the chosen slot in charge, fills
 * the health to 200 and lets her settle, and hit() hands a blow straight to her. Health changes
 * inside that call, so it is read before any tick, while movement needs ticks to show.
 */
#include "main/player/PlayerDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/Globals.h"
#include "main/player/PimSlideControl.h"
#include "main/player/SquadController.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

/// Pim in charge on a floor, with health to spare: on foot unless a test starts her on her slide.
class PlayerDispatchTest : public support::CritterWorldTest {
protected:
    PlayerDispatchTest() {
        defineWholeParty();
        addFloor();
        // Room for the largest blow here: 200 less 100 still leaves her 100.
        globals.maxGroupHealth = 200;
    }
    ~PlayerDispatchTest() override { party.uninit(); }

    void start(int slot) {
        party.init(nullptr, slot, 0);
        globals.setGroupHealth(200);
        tick(30);
        rest = pim().getPosition();
    }
    Critter& pim() const { return *party.getActivePlayer(); }
    /// Whether a thread of her dispatch has a mode of that kind on top.
    template <class Mode>
    bool runs() const {
        // A reference cast, so a control of another kind throws instead of answering false.
        const auto& threads = dynamic_cast<PlayerDispatch&>(*pim().getControl()).getDispatcher().getThreads();
        return std::any_of(threads.begin(), threads.end(), [](const kesh::DispatchThread& thread) {
            // Only the top frame counts; a mode covered by another is not found.
            return dynamic_cast<Mode*>(thread.getTopFrame()) != nullptr;
        });
    }
    void hit(const kesh::Vec3f& from, int amount, const kesh::Vec3f& direction = kesh::Vec3f::zero) {
        pim().onMessage(WendleDamageMessage(nullptr, from, amount, DamageType::Melee, direction));
    }

    SquadController party;
    kesh::Vec3f rest;
};

TEST_F(PlayerDispatchTest, ABlowWithoutADirectionThrowsHerAwayFromWhereItLanded) {
    start(kSlotPim);
    ASSERT_NE(dynamic_cast<PlayerDispatch*>(pim().getControl()), nullptr);
    hit(rest + kesh::Vec3f{2, 0, 0}, 3);
    EXPECT_FLOAT_EQ(globals.getGroupHealth(), 197);
    tick(20);
    const kesh::Vec3f moved = pim().getPosition() - rest;
    EXPECT_LT(moved.x, -0.2f) << "away from the blow, along -x";
    EXPECT_NEAR(moved.y, 0, 1e-3f);
}

TEST_F(PlayerDispatchTest, OnlyOverwhelmingDamageGetsThroughSafetyAndNothingComesOfNone) {
    start(kSlotPim);
    struct Case {
        int amount;
        bool invulnerable;
        bool shortWindow;
        float health;
    };
    // With invulnerable set, 99 is stopped and 100 gets through, leaving 200 - 100 = 100; the
    // short window stops 3 and lets 100 through as well.
    for (const Case& c : {Case{0, false, false, 200}, Case{3, true, false, 200}, Case{99, true, false, 200},
                          Case{100, true, false, 100}, Case{3, false, true, 200}, Case{100, false, true, 100}}) {
        globals.setGroupHealth(200);
        // Both flags are rewritten for each case and no tick runs in between, so nothing can time
        // out or carry over.
        pim().invulnerable = c.invulnerable;
        pim().tempInvulnerable = c.shortWindow;
        hit(rest + kesh::Vec3f{2, 0, 0}, c.amount, {-1, 0, 0});
        EXPECT_FLOAT_EQ(globals.getGroupHealth(), c.health) << c.amount;
    }
}

TEST_F(PlayerDispatchTest, ABlowOnHerSlideReachesTheSlideAndTumblesHer) {
    start(kSlotPimSlider);
    const int tumble = critteranim::findOrAdd("slide_tumble", critteranim::None, {});
    ASSERT_NE(pim().getAnimId(), tumble);
    hit(rest + kesh::Vec3f{2, 0, 0}, 3);
    // Read without a tick: the animation changes while the message is being handled.
    EXPECT_EQ(pim().getAnimId(), tumble);
    EXPECT_FLOAT_EQ(globals.getGroupHealth(), 197);
    tick(5);
    EXPECT_TRUE(runs<PimSlideControl>()) << "the slide goes on";
}

}  // namespace
}  // namespace game
