/*
 * Spawns critters from a small species table, ticks the world and checks what they do to each
 * other and to their surroundings. Messages are observed through recording controls given to a
 * critter at spawning; other effects are read from its bones, alpha, shadow and camera target.
 * Positions are chosen so that collision radii of 0.5 just meet or miss, and a critter's feet are
 * 0.5 below its position. Destruction takes effect during a tick, so tests tick before they look
 * at its results.
 */
#include "elem/kesh/math/Euler.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/scene/Shadow.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/SimCollision.h"
#include "main/critter/AttachedEffect.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterControl.h"
#include "main/critter/CritterInit.h"
#include "main/critter/DropShadow.h"
#include "main/critter/HitzoneInterface.h"
#include "main/critter/Species.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace game {
namespace {

// The other species all borrow the resource of "hench" and differ from it only in the properties a
// test needs, so a plain "hench" serves as the comparison.
constexpr char kSpecies[] = R"(species = {
    hench = {baseCollisionRadius = 0.5},
    biter = {resourceName = "hench", baseCollisionRadius = 0.5, damageTouchRadius = 1.5, damageTouchAmount = 2},
    looker = {resourceName = "hench", baseCollisionRadius = 0.5, showFeatures = "critter tobrek", headTurnRate = 0.2},
    plain = {resourceName = "hench", baseCollisionRadius = 0.5, shadowSize = 0},
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, showFeatures = "critter maren"},
    button = {resourceName = "hench", baseCollisionRadius = 0.5, showFeatures = "critter touchable"},
})";

// Records the amount of each damage message in order of arrival, so a test can check both how
// often damage came and how much.
class DamageCounter : public CritterControl {
public:
    void onMessage(const vorn::Message& message) override {
        // The type has to be checked first, because the static cast below does not check it.
        if (message.type == vorn::MessageType::Damage)
            amounts.push_back(static_cast<const vorn::DamageMessage&>(message).amount);
    }
    std::vector<int> amounts;
};

/// Keeps the kinds of the messages that reach it, and the contact of each touch.
class MessageCounter : public CritterControl {
public:
    void onMessage(const vorn::Message& message) override {
        types.push_back(message.type);
        // The conversion gives null for other kinds of message, so contacts has one entry per
        // touch while types has one per message. A touch without a ground type is kept as 0.
        if (const auto* touch = message.as<vorn::TouchMessage>())
            contacts.push_back(touch->groundType ? touch->groundType->flags : 0);
    }
    std::vector<vorn::MessageType> types;
    std::vector<std::uint32_t> contacts;
};

class CritterBehaviourTest : public support::CritterWorldTest {
protected:
    void SetUp() override { defineSpecies(kSpecies); }

    // The control goes in through the init data, so the critter has it from the moment it is
    // created.
    Critter& spawnWith(const char* species, CritterControl* control, const kesh::Vec3f& position) {
        CritterInit init;
        init.species = findSpecies(species);
        init.control = control;
        init.position = position;
        return *newCritter(init);
    }
};

TEST_F(CritterBehaviourTest, TouchDamageReachesTheControlledChildInEveryTickUnlessItIsSafe) {
    auto* child = new DamageCounter;
    Critter& player = spawnWith("hench", child, {1, 0, 1});
    sim.activePlayer = &player;
    // The biter is 1 away from the player, within its touch radius of 1.5, so each of the three
    // ticks delivers its damage of 2.
    spawn("biter", {0, 0, 1});
    tick(3);
    EXPECT_EQ(child->amounts, (std::vector<int>{2, 2, 2}));

    // The two flags are tried one after the other, so each has to stop the damage by itself. The
    // count stays at 3 through four more ticks.
    player.tempInvulnerable = true;
    tick(2);
    player.tempInvulnerable = false;
    player.invulnerable = true;
    tick(2);
    EXPECT_EQ(child->amounts.size(), 3u);
    // The pointer is taken back because sim is shared with other tests.
    sim.activePlayer = nullptr;
}

TEST_F(CritterBehaviourTest, AChildTouchesTheTouchableThingsThatItMeets) {
    auto* button = new MessageCounter;
    auto* bystander = new MessageCounter;
    spawnWith("button", button, {0.9f, 0, 1});
    spawnWith("hench", bystander, {-0.9f, 0, 1});
    // The kid overlaps both neighbours alike: they are 0.9 away and the radii add up to 1. Only
    // the "touchable" feature sets the button apart from the bystander.
    spawn("kid", {0, 0, 1});
    tick(2);
    EXPECT_EQ(button->types, (std::vector<vorn::MessageType>{vorn::MessageType::Touch, vorn::MessageType::Touch}));
    // Neither entry is 0, so both touches came with a ground type.
    EXPECT_EQ(button->contacts, (std::vector<std::uint32_t>{0x8010, 0x8010}));
    EXPECT_TRUE(bystander->types.empty());
}

TEST_F(CritterBehaviourTest, ABroadcastReachesWhatIsNearOrOnlyTheCritters) {
    auto* near = new MessageCounter;
    auto* far = new MessageCounter;
    spawnWith("hench", near, {1, 0, 1});
    spawnWith("hench", far, {9, 0, 1});
    addFloor(0);
    const vorn::Message ping(vorn::MessageType::Targeted, nullptr);
    // The near critter's centre is 1 away and the far one's is 9, so a radius of 1 reaches only
    // the first.
    EXPECT_TRUE(Critter::broadcastMessage({0, 0, 1}, 1, ping, true));
    EXPECT_EQ(near->types.size(), 1u);
    EXPECT_TRUE(far->types.empty());
    // The floor is found too, so something was there, though no critter is.
    EXPECT_TRUE(Critter::broadcastMessage({5, 0, 0}, 0.5f, ping, true));
    // At a height of 50 there is neither floor nor critter, so nothing is found.
    EXPECT_FALSE(Critter::broadcastMessage({5, 0, 50}, 0.5f, ping, false));
    EXPECT_EQ(near->types.size(), 1u);
    EXPECT_TRUE(far->types.empty());
}

TEST_F(CritterBehaviourTest, AnInvulnerableCritterFlashesWhileItStaysSo) {
    // Both flags must give the same flash, so the test runs once for each, with a new critter.
    for (const bool shortWindow : {false, true}) {
        Critter& critter = spawn("hench");
        bool& hold = shortWindow ? critter.tempInvulnerable : critter.invulnerable;
        hold = true;
        float lowest = 1;
        for (int i = 0; i < 20; ++i) {
            tick();
            // The alpha varies from tick to tick, so the lowest value over 20 ticks is kept
            // instead of a reading at one moment.
            lowest = std::min(lowest, critter.alpha);
        }
        EXPECT_FLOAT_EQ(lowest, 0.5f) << shortWindow;
        hold = false;
        tick(20);
        EXPECT_FLOAT_EQ(critter.alpha, 1.0f) << shortWindow;
    }
}

TEST_F(CritterBehaviourTest, TheHeadTurnsTowardsItsTargetButNeverFarFromItsPose) {
    Critter& looker = spawn("looker", {0, 0, 1});
    Critter& target = spawn("hench", {10, 0, 1});
    vorn::Bone& head = *looker.getBody()->getBone("head");
    // The pose is taken before there is a target, since the limits on turning are measured from it
    // and not from the body's axes.
    const kesh::Quat4f rest = kesh::Quat4f::fromMatrixUScale(head.local);
    looker.lookAtTarget = &target;
    tick(30);
    const kesh::Quat4f turned = kesh::Quat4f::fromMatrixUScale(head.local);
    // Multiplying by the conjugate removes the resting pose and leaves only the turn added to it,
    // which is then split into angles.
    const kesh::Euler angles(turned * rest.conjugate(), kesh::Euler::RotateOrder::YXZ);
    EXPECT_GT(std::abs(angles.z), 0.5f);  // the heading has turned well towards the target
    EXPECT_LE(std::abs(angles.x), 0.3142f);
    EXPECT_LE(std::abs(angles.y), 0.3142f);
    EXPECT_LE(std::abs(angles.z), 0.6284f);

    EXPECT_TRUE(head.locked);

    // Let go, it turns back until the animation has the head again.
    looker.lookAtTarget = nullptr;
    tick(30);
    EXPECT_FALSE(head.locked);
    const kesh::Euler back(kesh::Quat4f::fromMatrixUScale(head.local) * rest.conjugate(),
                           kesh::Euler::RotateOrder::YXZ);
    // Less than a quarter of the turn may remain: after a turn of 0.6, for example, under 0.15.
    EXPECT_LT(std::abs(back.z), std::abs(angles.z) / 4);
}

TEST_F(CritterBehaviourTest, ShadowsRunOutAtTheLimitAndComeBackWhenACritterGoes) {
    // With a limit of 2, the first two critters use up the shadows and the third gets none.
    vorn::GameStateVar::set("* maxShadowCount", 2);
    Critter& first = spawn("hench");
    EXPECT_NE(first.shadow, nullptr);
    EXPECT_NE(spawn("hench").shadow, nullptr);
    EXPECT_EQ(spawn("hench").shadow, nullptr);
    EXPECT_EQ(spawn("plain").shadow, nullptr);
    first.destroyThing();
    // The destroyed critter gives up its shadow in this tick; without it the limit would still be
    // reached at the next spawn.
    tick();
    EXPECT_NE(spawn("hench").shadow, nullptr);
    // The variable is global, so the low limit would otherwise carry over into later tests.
    vorn::GameStateVar::set("* maxShadowCount", 64);
}

TEST_F(CritterBehaviourTest, TheCameraTargetEasesDownSmallStepsAndDropsWithBigOnes) {
    addFloor(0);
    Critter& critter = spawn("hench", {0, 0, 0.5f});  // its feet on the floor
    // The target point is 3 above the feet, which are at 0.
    EXPECT_FLOAT_EQ(critter.getCameraTargetPoint().z, 3.0f);
    vorn::CameraTargetInfo info;
    critter.getCameraTargetInfo(&info);
    EXPECT_FALSE(info.inAir);

    addFloor(-0.2f);
    // At 0.3 the feet are on the new floor at -0.2. The easing is measured from the height of 3
    // read above, so the order of these readings matters.
    critter.warp({0, 0, 0.3f}, {0, 0, 0, 1}, nullptr);
    // An eighth of the way down a step of 0.2.
    EXPECT_FLOAT_EQ(critter.getCameraTargetPoint().z, 3.0f - 0.025f);
    addFloor(-3);
    critter.warp({0, 0, -2.5f}, {0, 0, 0, 1}, nullptr);
    // The feet are at -3, so 3 above them is 0: the point follows the whole drop at once, without
    // easing.
    EXPECT_FLOAT_EQ(critter.getCameraTargetPoint().z, 0.0f);
}

TEST_F(CritterBehaviourTest, TheGroundBelowIsMeasuredFromTheFeetWithinReach) {
    addFloor(0);
    const vorn::Renderable& critter = spawn("hench", {0, 0, 1.5f});  // its feet 1 above the floor
    EXPECT_FLOAT_EQ(critter.findGroundBelow(2).value_or(-1), 1.0f);
    // The floor is 1 below the feet, beyond a reach of 0.5. The result is empty, not a distance
    // cut off at the reach.
    EXPECT_EQ(critter.findGroundBelow(0.5f), std::nullopt);
    const vorn::Renderable& sunk = spawn("hench", {3, 0, 0.2f});
    // The feet are 0.3 under the floor. The floor is still found, and the distance comes out
    // negative.
    EXPECT_FLOAT_EQ(sunk.findGroundBelow(2).value_or(-1), -0.3f);
}

TEST_F(CritterBehaviourTest, TheDropShadowStrengthensAsItsTargetRises) {
    addFloor(0);
    Critter& critter = spawn("hench", {0, 0, 0.5f});
    DropShadow blot;
    blot.setTarget(&critter);
    vorn::EffectIOArray inputs{};
    tick();
    blot.getEffectIOArrayInput(&inputs);
    EXPECT_NEAR(inputs[0], 0.0f, 1e-6f);

    critter.warp({0, 0, 1.5f}, {0, 0, 0, 1}, nullptr);
    tick();
    blot.getEffectIOArrayInput(&inputs);
    EXPECT_NEAR(inputs[0], 0.475f, 1e-5f);  // a height of 0.95 over the blot, which floats at 0.05
    // The critter's own shadow fades by as much as the blot gains: 0.525 + 0.475 = 1.
    EXPECT_NEAR(critter.shadow->strength, 0.525f, 1e-5f);

    critter.warp({0, 0, 30}, {0, 0, 0, 1}, nullptr);
    tick();
    blot.getEffectIOArrayInput(&inputs);
    // The array still held 0.475 from the last call, so this zero was really written.
    EXPECT_EQ(inputs[0], 0.0f);  // beyond the probe's reach
}

TEST_F(CritterBehaviourTest, AnAttachedEffectThatHasEndedDeletesItself) {
    Critter& critter = spawn("hench");
    // The name matches no effect, so there is nothing to play and the object counts as ended from
    // the start. The weak pointer turns null when the object deletes itself, so the test has no
    // delete.
    kesh::WeakPtr<AttachedEffect> effect =
        new AttachedEffect("no such effect", {}, &critter, "head", &gameScheduler, true);
    // The object outlives its constructor; it goes only when the scheduler next runs.
    EXPECT_TRUE(effect);
    tick();
    EXPECT_FALSE(effect);
}

TEST_F(CritterBehaviourTest, AHitZoneReportsEachThingOnceInASwing) {
    Critter& attacker = spawn("hench", {0, 0, 1});
    Critter& victim = spawn("hench", {2, 0, 2.5f});
    // A lambda without captures can still use a static, which a plain local would not allow. Being
    // static, the list has to be cleared before use.
    static std::vector<vorn::Thing*> s_hits;
    s_hits.clear();
    HitzoneInterface& zones = makeHitZones(
        attacker, [](Critter*, int, vorn::SimCollisionResult& contact) { s_hits.push_back(contact.hitThing); });
    // Only zone 3 is tied to a bone. An unnamed zone has radius 0, so probing all zones comes down
    // to this one.
    zones.zoneName[3] = "head";
    EXPECT_EQ(zones.calcZoneInfo(3).radius, 0.3f);
    EXPECT_EQ(zones.calcZoneInfo(0).radius, 0.0f);

    EXPECT_FALSE(zones.probeHitzone(HitzoneInterface::kAllZones, false));  // only notes where the head is
    // The victim at x = 2 is clear of the head at both ends of this move from x = 0 to 4. It is
    // hit only because the probe sweeps the path between them.
    attacker.warp({4, 0, 1}, {0, 0, 0, 1}, nullptr);
    EXPECT_TRUE(zones.probeHitzone(HitzoneInterface::kAllZones, false));
    EXPECT_EQ(s_hits, std::vector<vorn::Thing*>{&victim});
    EXPECT_TRUE(zones.queryHistory(3, &victim));
    // The sweep begins again where the hit was found, and finds the victim that this swing has hit.
    EXPECT_FALSE(zones.probeHitzone(3, false));
    attacker.warp({0, 0, 1}, {0, 0, 0, 1}, nullptr);
    // Passing true begins a new swing and forgets the earlier hits, so the sweep back may report
    // the same victim again.
    EXPECT_TRUE(zones.probeHitzone(3, true));
    EXPECT_EQ(s_hits.size(), 2u);

    // Zones whose critter has gone hit nothing.
    HitzoneInterface loose(&attacker, nullptr);
    loose.zoneName[3] = "head";
    attacker.destroyThing();
    // The attacker goes in this tick, and its reference must not be used afterwards. The zones
    // have to notice the loss themselves and answer with radius 0 and no hit.
    tick();
    EXPECT_EQ(loose.calcZoneInfo(3).radius, 0.0f);
    EXPECT_FALSE(loose.probeHitzone(HitzoneInterface::kAllZones, true));
}

}  // namespace
}  // namespace game
