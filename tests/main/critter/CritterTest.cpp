/*
 * Creates critters in a small simulated world and checks what they report back: health, bounds,
 * collision answers, animations, sleep and waking. SetUp loads one script table of species before
 * each test, and the tests build critters from it by name, act on them directly or let the
 * simulation run with tick. A recording control and a counting owner stand at the two places where
 * a critter passes news on, so a test can read what arrived. The camera, the active player and the
 * sleep handler are shared through the world, and tests that set the player pointer clear it again
 * before they end.
 */
#include "main/critter/Critter.h"
#include "elem/records/CollisionSectionResource.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/CritterOwner.h"
#include "elem/vorn/world/Platform.h"
#include "elem/vorn/world/SimCollision.h"
#include "main/critter/CritterControl.h"
#include "main/critter/CritterInit.h"
#include "main/critter/SleepHandler.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/GameFeatures.h"
#include "support/Near.h"
#include "support/game/CritterWorld.h"

#include <gmock/gmock.h>

#include <vector>

namespace game {
namespace {

// Most entries borrow the resource of hench and change one property, so a difference in behaviour
// comes from that property. The resource named by ghost gives it no joints, and bare sets nothing,
// so that its defaults show.
constexpr char kSpecies[] = R"(species = {
    hench = {baseCollisionRadius = 0.5, collisionAspectRatio = 2, hitPoints = 5},
    ghost = {resourceName = "nobody", baseCollisionRadius = 0.5, solid = false},
    sleeper = {resourceName = "hench", baseCollisionRadius = 0.5, awakeDistance = 10, farClip = 40},
    stout = {resourceName = "hench", baseCollisionRadius = 0.5, anchorZ = -1, defaultScale = 2},
    tough = {resourceName = "hench", baseCollisionRadius = 0.5, invulnerable = true},
    bare = {},
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, showFeatures = "critter maren"},
})";

/// Keeps what reaches it, and tells when it has gone.
class RecordingControl : public CritterControl {
public:
    // The flag is optional. When given, it must outlive the control, because the destructor writes
    // through it.
    explicit RecordingControl(bool* destroyed = nullptr) : destroyed(destroyed) {}
    ~RecordingControl() override {
        if (destroyed)
            *destroyed = true;
    }
    // Keeps only the type, not the message, because the tests pass temporaries that are gone after
    // the call.
    void onMessage(const vorn::Message& message) override { received.push_back(message.type); }

    std::vector<vorn::MessageType> received;
    bool* destroyed;
};

// Stands in for a spawner. The name it returns is the key that Critter::findByGenerator looks up,
// together with the slot.
class CountingOwner : public vorn::CritterOwner {
public:
    kesh::Vec3f getOrigin(int) override { return {}; }
    kesh::Quat4f getOrientation() override { return {0, 0, 0, 1}; }
    // Stores the slot instead of raising a count, so that a death reported twice and one reported
    // for the wrong slot both show in one comparison.
    void countDeadCritter(int slot) override { dead.push_back(slot); }
    const char* getOwnerName() const override { return "spawner"; }

    std::vector<int> dead;
};

class CritterTest : public support::CritterWorldTest {
protected:
    void SetUp() override { defineSpecies(kSpecies); }

    // Fills the record by hand because a test needs its own control or owner. The control passes
    // to the critter and is destroyed with it, so a test may use its pointer only while the
    // critter lives. The result is dereferenced unchecked: call this only with a species that is
    // in the table and a record that newCritter turns into a critter at once.
    Critter& spawnWith(const char* species, CritterControl* control, CountingOwner* owner = nullptr, int slot = 0) {
        CritterInit init;
        init.species = findSpecies(species);
        init.control = control;
        init.owner = owner;
        init.ownerSlot = slot;
        return *newCritter(init);
    }
};

TEST_F(CritterTest, ASpeciesWithNothingButItsNameTakesEveryDefault) {
    const Species& bare = *Species::byName("bare");
    EXPECT_STREQ(bare.soundDir, "characters/bare/sounds");
    EXPECT_STREQ(bare.effectDir, "characters/bare/");
    EXPECT_EQ(bare.hitPoints, 1);
    EXPECT_TRUE(bare.solid);
    EXPECT_FALSE(bare.lockOnEnabled);
    EXPECT_EQ(bare.targetEffectName, "fx/fx_critter_target");
    // Names are matched with their case, so "Bare" does not find "bare".
    EXPECT_EQ(Species::byName("Bare"), nullptr);
    EXPECT_EQ(findSpecies("nobody"), nullptr);
}

TEST_F(CritterTest, AKeyOfTheWrongKindOrANumberKeyIsPassedOver) {
    // The fraction of 2.9 is dropped, giving 2 and not 3, and a lockOnDistance of -1 leaves the
    // lock-on disabled. The unnamed string sits under a number key just as [1] does, and such a
    // key is not turned into the name "1".
    defineSpecies(R"(species = {odd = {hitPoints = 2.9, lockOnDistance = -1}, [1] = {}, "loose"})");
    const Species& odd = *Species::byName("odd");
    EXPECT_EQ(odd.hitPoints, 2);
    EXPECT_FALSE(odd.lockOnEnabled);
    EXPECT_EQ(Species::byName("1"), nullptr);
    // Without the table there are no species at all.
    defineSpecies("species = nil");
    EXPECT_EQ(Species::byName("odd"), nullptr);
}

TEST_F(CritterTest, ANewCritterIdlesWithItsSpeciesHealthAtItsPosition) {
    // The three coordinates differ so that a swapped axis would show in the bounds: x runs from 1
    // - 0.5 to 1 + 0.5, and z from 3 - 1 to 3 + 1.
    Critter& critter = spawn("hench", {1, 2, 3});
    ASSERT_NE(critter.getBody(), nullptr);
    EXPECT_EQ(critter.getAnimId(), critteranim::Idle);  // the species has no "idle_1"
    EXPECT_EQ(critter.getHealth(), 5);
    EXPECT_EQ(critter.getMaxHealth(), 5);
    EXPECT_EQ(critter.getPosition(), kesh::Vec3f(1, 2, 3));
    EXPECT_EQ(critter.getOrigin(), kesh::Vec3f(1, 2, 3));
    EXPECT_EQ(critter.getSpecies().getLiveCritterCount(), 1);
    // The ellipsoid: radius 0.5 and half-height 1.
    EXPECT_EQ(critter.getBooBounds(), kesh::BoundingBox({0.5f, 1.5f, 2}, {1.5f, 2.5f, 4}));
    EXPECT_EQ(Critter::findCritter(critter.getUniqueId()), &critter);
}

TEST_F(CritterTest, IdsAreNeverUsedAgain) {
    Critter& first = spawn("hench");
    // The id is copied out first, since the reference must not be used once the critter has been
    // destroyed and a tick has run.
    const std::uint32_t id = first.getUniqueId();
    first.destroyThing();
    tick();
    EXPECT_EQ(Critter::findCritter(id), nullptr);
    // Strictly greater, so a new critter cannot be mistaken for the old one by whoever still holds
    // the old id.
    EXPECT_GT(spawn("hench").getUniqueId(), id);
}

// For stout the anchor height is -1 times the scale 2, so a position at z = 5 has its origin at 5
// - 2 = 3. Local points are scaled as well: local z = 1 lies at 3 + 2 x 1 = 5, and worldToLocal
// divides the 2 back out.
TEST_F(CritterTest, TheOriginStandsAtTheScaledAnchorHeight) {
    Critter& critter = spawn("stout");
    critter.move(1.0f / 30, {4, 0, 5}, {0, 0, 0, 1});
    EXPECT_EQ(critter.getPosition(), kesh::Vec3f(4, 0, 5));
    EXPECT_EQ(critter.getOrigin(), kesh::Vec3f(4, 0, 3));
    EXPECT_EQ(critter.localToWorld({0, 0, 1}), kesh::Vec3f(4, 0, 5));
    EXPECT_EQ(critter.worldToLocal({4, 0, 5}), kesh::Vec3f(0, 0, 1));
}

TEST_F(CritterTest, AWarpByAMarkerPutsTheMarkerOnTheTarget) {
    Critter& critter = spawn("hench");
    const kesh::Quat4f turned = kesh::Quat4f::fromAxisAngle(kesh::Vec3f::unitZ, 1.0f);
    critter.warp({4, 0, 5}, "m_gun", {1, 2, 3}, turned, nullptr, nullptr);
    // The joints must be brought up to date after the warp before a marker can be read from them.
    critter.syncSkeleton();
    EXPECT_EQ(critter.getPosition(), kesh::Vec3f(4, 0, 5));
    // Compared with a tolerance because the rotation by one radian leaves rounding errors. The
    // position above is exact, as it is the first argument of the warp and not worked out from the
    // marker.
    EXPECT_TRUE(support::near(critter.calcNamedJointInfo("m_gun").xyz(), {1, 2, 3}));
}

TEST_F(CritterTest, StiltsLengthenTheBoundsUntilTheyArePutAway) {
    Critter& critter = spawn("hench", {0, 0, 2});
    const kesh::BoundingBox standing = critter.getBooBounds();
    const kesh::BoundingBox drawn = critter.getRenderExtents();
    critter.setFeatures(critter.getFeatures() | feature::kMarenStilts);
    // The bounds are kept values, so a change of features shows in them only after this call. Here
    // z grows from 1..3 to -1..5, two units at each end, while the top of the render extents rises
    // by 5.
    critter.recalcExtents();
    EXPECT_EQ(critter.getBooBounds(),
              kesh::BoundingBox(standing.min - kesh::Vec3f{0, 0, 2}, standing.max + kesh::Vec3f{0, 0, 2}));
    EXPECT_EQ(critter.getRenderExtents().max.z, drawn.max.z + 5);
    critter.deactivateAllInventions();
    EXPECT_EQ(critter.getHeldThing(), nullptr);
    // Needed a second time for the same reason: putting the stilts away must be followed by a
    // recalculation before the old bounds can be compared exactly.
    critter.recalcExtents();
    EXPECT_EQ(critter.getBooBounds(), standing);
    EXPECT_EQ(critter.getRenderExtents(), drawn);
}

TEST_F(CritterTest, AWalkThatTurnsIntoARunKeepsItsPace) {
    Critter& critter = spawn("hench");
    critter.setAnim(critteranim::Walk, AnimFlag::Loop);
    // The time is set by hand to a value that a restart from zero could not produce, so finding
    // 0.4 in the run proves that it was carried over.
    critter.getBody()->setAnimTime(0.4f);
    critter.setAnim(critteranim::Run, AnimFlag::Loop);
    EXPECT_EQ(critter.getAnimId(), critteranim::Run);
    EXPECT_FLOAT_EQ(critter.getBody()->getAnimTime(), 0.4f);

    // The run that is playing goes on where it is.
    critter.getBody()->setAnimTime(0.7f);
    critter.setAnim(critteranim::Run, AnimFlag::Loop);
    EXPECT_FLOAT_EQ(critter.getBody()->getAnimTime(), 0.7f);
}

TEST_F(CritterTest, AnAnimationThatTheSpeciesLacksLeavesTheBodyAsItWas) {
    Critter& critter = spawn("hench");
    critter.setAnim(critteranim::Walk, AnimFlag::Loop);
    const plim::BodyAnimResource* walk = critter.getAnimResource();
    // Three ways to have no animation: an id that the species has no animation for, the None id,
    // and a number far outside the table, which must not be used as an index unchecked.
    for (const int missing : {int{critteranim::Fidget}, int{critteranim::None}, 100000}) {
        critter.setAnim(missing, AnimFlag::Loop);
        // The id follows the request even when nothing can be played, while the resource and the
        // body stay on the walk. Code that asks for the id therefore cannot conclude that this
        // animation is the one showing.
        EXPECT_EQ(critter.getAnimId(), missing);
        EXPECT_EQ(critter.getAnimResource(), walk);
        EXPECT_EQ(critter.getBody()->getAnim(), walk);
    }
    // A lookup by name that fails gives None, and so does a null name, so callers need no check of
    // their own before asking.
    EXPECT_EQ(critter.getSpecies().findAnim("fidget"), critteranim::None);
    EXPECT_EQ(critter.getSpecies().findAnim(nullptr), critteranim::None);
    EXPECT_EQ(critter.getSpecies().findAnim("ouch"), critteranim::Ouch);
}

TEST_F(CritterTest, InvulnerabilityHoldsAgainstDamageUpToNinetyNine) {
    auto* control = new RecordingControl;
    Critter& critter = spawnWith("tough", control);
    // The damage is sent through the critter and read at the control, so an empty list means that
    // the critter held it back. The limit lies between 99, which is held, and 100, which gets
    // through.
    critter.onMessage(WendleDamageMessage(nullptr, {}, 99, DamageType::Melee, {}));
    EXPECT_TRUE(control->received.empty());
    critter.onMessage(WendleDamageMessage(nullptr, {}, 100, DamageType::Melee, {}));
    EXPECT_EQ(control->received.size(), 1u);

    // Nor does a critter at no health hear of more.
    critter.decreaseHealth(critter.getHealth());
    critter.onMessage(WendleDamageMessage(nullptr, {}, 100, DamageType::Melee, {}));
    critter.onMessage(vorn::Message(vorn::MessageType::Touch));
    // The two entries are the first damage of 100 and the Touch. Zero health silences damage only;
    // other messages still arrive.
    EXPECT_EQ(control->received.size(), 2u);
}

TEST_F(CritterTest, EitherHoldOfInvulnerabilityStopsDamageUpToNinetyNine) {
    // Each pass makes a new critter and control, so the counts start from zero and only one of the
    // two flags is set at a time. The flag is printed with a failure to tell which pass it was.
    for (const bool shortWindow : {false, true}) {
        auto* control = new RecordingControl;
        Critter& critter = spawnWith("hench", control);
        (shortWindow ? critter.tempInvulnerable : critter.invulnerable) = true;
        critter.onMessage(WendleDamageMessage(nullptr, {}, 99, DamageType::Melee, {}));
        EXPECT_TRUE(control->received.empty()) << shortWindow;
        critter.onMessage(WendleDamageMessage(nullptr, {}, 100, DamageType::Melee, {}));
        EXPECT_EQ(control->received.size(), 1u) << shortWindow;
    }
}

TEST_F(CritterTest, HealthStopsAtNothing) {
    struct Case {
        int health;
        int amount;
        int left;
        bool dead;
    };
    Critter& critter = spawn("hench");
    // Taking 5 from 3 stops at 0 and reports a death, as does reaching 0 exactly. The 8 is above
    // the 5 hit points of the species and leaves 3, which shows that setHealth does not cap at the
    // maximum; a cap would have left 0.
    for (const Case& c : {Case{3, 5, 0, true}, Case{8, 5, 3, false}, Case{1, 1, 0, true}}) {
        critter.setHealth(c.health);
        EXPECT_EQ(critter.decreaseHealth(c.amount), c.dead);
        EXPECT_EQ(critter.getHealth(), c.left);
    }
    critter.setMaxHealth(5);
    critter.setHealthPercent(0.5f);
    // Half of 5 is 2.5, and health is a whole number, so 2 is kept.
    EXPECT_EQ(critter.getHealth(), 2);
    critter.setMaxHealth(0);
    // With a maximum of zero the share is defined as 0, where a plain division would have no
    // usable result.
    EXPECT_EQ(critter.getHealthPercent(), 0.0f);
}

TEST_F(CritterTest, TheOwnerCountsADeathOnceAndForgetsTheCritter) {
    CountingOwner owner;
    Critter& critter = spawnWith("hench", new RecordingControl, &owner, 3);
    EXPECT_EQ(Critter::findByGenerator("spawner", Critter::kAnySlot), &critter);
    // The owner's name alone is not enough: slot 2 finds nothing because the critter was made for
    // slot 3. Only kAnySlot leaves the slot out of the match.
    EXPECT_EQ(Critter::findByGenerator("spawner", 2), nullptr);
    critter.countOwnerDead();
    // The death has already been counted by the call above, so destroying the critter must not add
    // a second 3 to the list.
    critter.destroyThing();
    EXPECT_EQ(owner.dead, std::vector<int>{3});
    // The lookup fails as soon as the critter is destroyed, before a tick has run.
    EXPECT_EQ(Critter::findByGenerator("spawner", 3), nullptr);
    // Runs the removal while the owner, a local of this test, still exists.
    tick();
}

TEST_F(CritterTest, TheControllerGoesWithItsCritter) {
    bool destroyed = false;
    Critter& critter = spawnWith("hench", new RecordingControl(&destroyed));
    EXPECT_EQ(critter.getVelocity(), kesh::Vec3f());
    // Set on the control and read back through the critter, which shows that the critter's
    // velocity comes from its control.
    critter.getControl()->setVelocity({1, 2, 3});
    EXPECT_EQ(critter.getVelocity(), kesh::Vec3f(1, 2, 3));
    critter.destroyThing();
    tick();
    EXPECT_TRUE(destroyed);
}

TEST_F(CritterTest, ACritterThatIsNotSolidAnswersNoQuery) {
    spawn("hench", {0, 0, 1});
    spawn("ghost", {5, 0, 1});
    vorn::SimCollisionResult hit;
    // The segments run along y at the height of the critters, one through x = 0 and one through x
    // = 5, so each can meet only one of the two.
    EXPECT_TRUE(thingTree.collideSegment(nullptr, {0, -3, 1}, {0, 3, 1}, plim::collision::kSolid, &hit));
    EXPECT_EQ(hit.groundType.flags, 0x8011u);
    // The same segment as the first. The skip bit wins over the solid bit when both are in the
    // mask.
    EXPECT_FALSE(thingTree.collideSegment(nullptr, {0, -3, 1}, {0, 3, 1},
                                          plim::collision::kSkipCritters | plim::collision::kSolid, &hit));
    EXPECT_FALSE(thingTree.collideSegment(nullptr, {5, -3, 1}, {5, 3, 1}, plim::collision::kSolid, &hit));
}

TEST_F(CritterTest, OnlyAnOrientedBoxTestFindsACritterThatIsNotSolid) {
    Critter& solid = spawn("hench", {0, 0, 1});
    Critter& ghost = spawn("ghost", {5, 0, 1});
    // Puts five forms of query straight to one critter, without the tree, so the other critter
    // cannot answer for it. The results come back in a fixed order, and a failed comparison shows
    // which form differed.
    const auto queries = [](Critter& critter) {
        const kesh::Vec3f at = critter.getPosition();
        vorn::SimCollisionResult result;
        vorn::MovingSphereCollisionData sweep;
        sweep.radius = 0.25f;
        sweep.mask = plim::collision::kSolid;
        sweep.worldStart = at + kesh::Vec3f{-3, 0, 0};
        sweep.worldEnd = at + kesh::Vec3f{3, 0, 0};
        plim::PlimCollisionResult contact;
        return std::vector<bool>{
            critter.collideMovingSphere(sweep, &result),
            critter.collideSphere(at + kesh::Vec3f{0.5f, 0, 0}, 0.5f, plim::collision::kSolid, &result),
            critter.collideSegment(at - kesh::Vec3f{0, 3, 0}, at + kesh::Vec3f{0, 3, 0}, plim::collision::kSolid,
                                   &result),
            critter.collideBox(kesh::BoundingBox::around(at, 0.2f), plim::collision::kSolid, &result),
            critter.collideBox(kesh::BoundingBox::around(at, 0.2f), kesh::DualMat4f::identity, 0, &contact),
        };
    };
    EXPECT_EQ(queries(solid), (std::vector<bool>{true, true, true, true, true}));
    // The last entry is the box test that takes a transform and is called with a mask of 0. It
    // reports a critter without regard to its being solid, so whoever calls that form has to
    // expect ghosts among the answers.
    EXPECT_EQ(queries(ghost), (std::vector<bool>{false, false, false, false, true}));
}

TEST_F(CritterTest, AChildsGroundProbeIsHeldByALedgeUnderACorner) {
    loadSmallLevel();  // the floor ends at x = 10
    Critter& kid = spawn("kid", {10.3f, 0, 2});
    Critter& henchman = spawn("hench", {10.3f, 3, 2});
    vorn::SimCollisionResult hit;
    // The centre line is 0.3 past the edge, but the child also probes at its corners, 0.4 from the
    // centre, and 10.3 - 0.4 = 9.9 is still above the floor. The hit point keeps the x of the
    // centre, not that of the corner that found ground.
    EXPECT_TRUE(kid.zProbe({10.3f, 0, 1}, {10.3f, 0, -1}, plim::collision::kSolid, &hit));
    EXPECT_FLOAT_EQ(hit.point.x, 10.3f);
    EXPECT_NEAR(hit.point.z, 0, 1e-5f);
    EXPECT_FALSE(henchman.zProbe({10.3f, 3, 1}, {10.3f, 3, -1}, plim::collision::kSolid, &hit));
    // The result still held the kid's hit, so a miss has to write these values: kAny for the
    // ground and no thing.
    EXPECT_EQ(hit.groundType.flags, plim::collision::kAny);
    EXPECT_EQ(hit.hitThing, nullptr);
}

TEST_F(CritterTest, SteepGroundStopsOnlyTheCornerLinesOfAChildsProbe) {
    vorn::Platform slope(vorn::PlatformInit{.collision = vorn::findResource<plim::CollisionSectionResource>("floor"),
                                            .allocator = sim.highPriAllocator});
    // The probes ask for solid ground, so the platform must carry that bit to be found.
    slope.setGroundType({plim::collision::kSolid | plim::collision::kAny});
    Critter& kid = spawn("kid", {5, 5, 2});
    Critter& henchman = spawn("hench", {-5, 5, 2});
    struct Case {
        Critter* prober;
        float degrees;
        float bottom;  // of the probe down the z axis from 1; above 0 the centre line misses the slope there
        bool ground;
    };
    // The corner lines stand 0.8 x 0.5 from the centre, where a slope through the origin is 0.4 tan(angle) high.
    for (const Case& c : {Case{&henchman, 60, -1, true}, Case{&kid, 60, -1, true}, Case{&henchman, 50, -1, true},
                          Case{&kid, 60, 0.2f, false}, Case{&kid, 30, 0.2f, true}}) {
        // Turning about the x axis makes the height change along y. At 60 degrees a corner line
        // meets the slope at 0.4 x 1.73 = 0.69 and at 30 degrees at 0.4 x 0.58 = 0.23. Both are
        // above a bottom of 0.2, so only the steepness can explain why the first finds no ground.
        // With the bottom at -1 the centre line meets the slope at 0 and accepts it at any of the
        // angles tried.
        slope.setMatrix(kesh::Mat4f::fromRotation({1, 0, 0}, c.degrees * kesh::kPi / 180));
        vorn::SimCollisionResult hit;
        EXPECT_EQ(c.prober->zProbe({0, 0, 1}, {0, 0, c.bottom}, plim::collision::kSolid, &hit), c.ground)
            << (c.prober == &kid ? "kid " : "henchman ") << c.degrees << " to " << c.bottom;
    }
}

TEST_F(CritterTest, AGroundProbePassesThroughCritters) {
    Critter& critter = spawn("hench", {0, 0, 1});
    spawn("hench", {0, 0, -2});
    vorn::SimCollisionResult hit;
    // The probe starts inside the critter's own body and runs through the other one, which spans z
    // from -3 to -1. No level is loaded, so a hit could come only from a critter.
    EXPECT_FALSE(critter.zProbe({0, 0, 0}, {0, 0, -5}, plim::collision::kSolid, &hit));
}

TEST_F(CritterTest, AFarCritterSleepsAndWakesAsANewOne) {
    placeCamera({100, 0, 0});
    Critter& critter = spawnWith("sleeper", new RecordingControl);
    const std::uint32_t id = critter.getUniqueId();
    tick(59);  // two seconds less a tick
    EXPECT_EQ(Critter::findCritter(id), &critter);
    // The two calls make 61 ticks of a thirtieth of a second, just past the two seconds. From here
    // on the reference is dead, and only the id may be used.
    tick(2);
    EXPECT_EQ(Critter::findCritter(id), nullptr);
    EXPECT_EQ(sleepHandler->getSleeperCount(), 1);

    // Nothing wakes while the world has no player.
    placeCamera({5, 0, 0});
    tick(10);
    EXPECT_EQ(sleepHandler->getSleeperCount(), 1);

    Critter& player = spawn("hench", {5, 0, 0});
    sim.activePlayer = &player;
    // Five ticks are enough for one waking pass.
    tick(5);
    EXPECT_EQ(sleepHandler->getSleeperCount(), 0);
    EXPECT_EQ(Species::byName("sleeper")->getLiveCritterCount(), 1);
    // The pointer was set by hand, so it is taken back by hand before the world is torn down.
    sim.activePlayer = nullptr;
}

TEST_F(CritterTest, ACritterNearTheCameraStaysAwake) {
    placeCamera({5, 0, 0});
    const std::uint32_t id = spawnWith("sleeper", new RecordingControl).getUniqueId();
    // Ninety ticks are three seconds, longer than the two that send a far critter to sleep.
    tick(90);
    EXPECT_NE(Critter::findCritter(id), nullptr);
    EXPECT_EQ(sleepHandler->getSleeperCount(), 0);
}

TEST_F(CritterTest, WithoutACameraOrASleepHandlerNobodySleeps) {
    const std::uint32_t unseen = spawnWith("sleeper", new RecordingControl).getUniqueId();
    tick(90);
    EXPECT_NE(Critter::findCritter(unseen), nullptr);

    placeCamera({100, 0, 0});
    // The handler is taken away before any tick runs with the distant camera; otherwise the first
    // critter, awake until now for want of a camera, could be put to sleep.
    sim.sleepHandler = nullptr;
    CritterInit init;
    init.maySleep = true;
    init.species = findSpecies("sleeper");
    init.control = new RecordingControl;
    bool ok = false;
    // With no handler to take the record, maySleep is passed over and the critter is made at once.
    Critter* made = newCritter(init, &ok);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(ok);
    const std::uint32_t far = made->getUniqueId();
    tick(90);
    EXPECT_NE(Critter::findCritter(far), nullptr);
    EXPECT_NE(Critter::findCritter(unseen), nullptr);
    // The fixture's handler is put back so that the world ends in the state in which it began.
    sim.sleepHandler = sleepHandler;
    EXPECT_EQ(sleepHandler->getSleeperCount(), 0);
}

TEST_F(CritterTest, ARecordThatMaySleepGoesToTheHandlerOnlyForASleepingSpecies) {
    CritterInit init;
    init.maySleep = true;
    init.species = findSpecies("hench");
    bool ok = false;
    EXPECT_NE(newCritter(init, &ok), nullptr);
    EXPECT_TRUE(ok);
    init.species = findSpecies("sleeper");
    // A null result has two meanings, and ok tells them apart: true when the handler took the
    // record, false when nothing could be made, as with the missing species below.
    EXPECT_EQ(newCritter(init, &ok), nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(sleepHandler->getSleeperCount(), 1);
    init.species = nullptr;
    EXPECT_EQ(newCritter(init, &ok), nullptr);
    EXPECT_FALSE(ok);
}

TEST_F(CritterTest, ASleeperWakesNearTheEyeOrInViewButNeverBeyondItsFarClip) {
    // The result of newCritter is dropped on purpose, since a record that goes to the handler
    // gives back no critter.
    const auto sleepAt = [](const kesh::Vec3f& position) {
        CritterInit init;
        init.maySleep = true;
        init.species = findSpecies("sleeper");
        init.position = position;
        newCritter(init);
    };
    sleepAt({50, 0, 0});   // beyond the far clip of 40
    sleepAt({-5, 0, 0});   // within the waking distance of 10, out of view
    sleepAt({25, 0, 0});   // between the two, in view
    sleepAt({-25, 0, 0});  // between the two, out of view
    ASSERT_EQ(sleepHandler->getSleeperCount(), 4);

    placeCamera({0, 0, 0});
    // One plane through the eye, facing along x, makes the half with positive x the visible one.
    sim.viewFrustum.addPlane(kesh::Plane4f::through({0, 0, 0}, {1, 0, 0}));
    Critter& player = spawn("hench", {0, 0, 0});
    sim.activePlayer = &player;
    // Ten ticks hold two passes and stay well under the two seconds after which a far critter
    // would go back to sleep.
    tick(10);  // a pass comes every five ticks
    std::vector<kesh::Vec3f> awake;
    // Waking makes new critters, so they are found through the list; the species check leaves the
    // player out.
    for (const Critter* critter : Critter::getCritterList())
        if (&critter->getSpecies() == Species::byName("sleeper"))
            awake.push_back(critter->getPosition());
    EXPECT_THAT(awake, testing::UnorderedElementsAre(kesh::Vec3f(-5, 0, 0), kesh::Vec3f(25, 0, 0)));
    EXPECT_EQ(sleepHandler->getSleeperCount(), 2);
    sim.activePlayer = nullptr;
    sim.viewFrustum = {};
}

TEST_F(CritterTest, ASleeperRidesItsPlatformAndStaysWhereItWasLeft) {
    auto platform = std::make_unique<vorn::Platform>(vorn::PlatformInit{
        .collision = vorn::findResource<plim::CollisionSectionResource>("floor"), .allocator = sim.highPriAllocator});
    // With the identity, platform and world coordinates agree, so the starting positions mean the
    // same in both.
    platform->setMatrix(kesh::Mat4f::identity);
    for (const kesh::Vec3f& position : {kesh::Vec3f{0, 0, 1}, kesh::Vec3f{0, 5, 1}}) {
        CritterInit init;
        init.species = findSpecies("sleeper");
        init.position = position;
        init.referenceFrame = platform.get();
        sleepHandler->addSleepingCritter(init);
    }
    Critter& player = spawn("hench", {200, 0, 0});
    sim.activePlayer = &player;
    placeCamera({200, 0, 0});
    platform->setMatrix(kesh::Mat4f::fromTranslation({100, 0, 0}));
    // These ticks must lie between the move and the end of the platform, so that the sleepers are
    // carried along by 100 before their frame disappears. The camera is at least 100 away
    // meanwhile, beyond the far clip of 40, which keeps them asleep.
    tick(10);
    platform.reset();
    // Both sleepers are now within the waking distance of 10, at 0 and 5 from the camera, and wake
    // where the platform had last carried them.
    placeCamera({100, 0, 1});
    tick(10);
    std::vector<kesh::Vec3f> awake;
    for (const Critter* critter : Critter::getCritterList())
        if (&critter->getSpecies() == Species::byName("sleeper"))
            awake.push_back(critter->getPosition());
    EXPECT_THAT(awake, testing::UnorderedElementsAre(kesh::Vec3f(100, 0, 1), kesh::Vec3f(100, 5, 1)));
    sim.activePlayer = nullptr;
}

TEST_F(CritterTest, JointsAndTheTwoOwnInputsAreFoundByName) {
    Critter& critter = spawn("hench", {0, 0, 1});
    // These two inputs belong to the critter itself and not to its skeleton, which is why the
    // ghost, which has no joints, finds the first of them too. Zero stands for not found.
    EXPECT_EQ(critter.findEffectInput("m_hitLocation"), 32769);
    EXPECT_EQ(critter.findEffectInput("m_waterSurface"), 32770);
    EXPECT_EQ(critter.findEffectInput("tail"), 0);
    EXPECT_NE(critter.findEffectInput("m_head"), 0);
    // An unknown joint is the critter's own origin, with no radius.
    EXPECT_EQ(critter.calcNamedJointInfo("tail"), kesh::Vec4f(0, 0, 1, 0));
    // The head is 2 above the critter's position at z = 1.
    EXPECT_EQ(critter.calcNamedJointInfo("m_head").z, 3.0f);

    Critter& ghost = spawn("ghost", {7, 0, 1});
    EXPECT_EQ(ghost.findEffectInput("m_hitLocation"), 32769);
    EXPECT_EQ(ghost.findEffectInput("head"), 0);
}

TEST_F(CritterTest, TheCameraFollowsTheHeadAboveTheGround) {
    Critter& critter = spawn("hench", {0, 0, 1});
    // No ground: the target sinks to the feet, and the head stands 3 above them.
    EXPECT_EQ(critter.getCameraTargetPoint(), kesh::Vec3f(0, 0, 3));
    vorn::CameraTargetInfo info;
    spawn("ghost", {3, 0, 2}).getCameraTargetInfo(&info);
    // Without a head joint to follow, the target is the critter's own position.
    EXPECT_EQ(info.point, kesh::Vec3f(3, 0, 2));
}

}  // namespace
}  // namespace game
