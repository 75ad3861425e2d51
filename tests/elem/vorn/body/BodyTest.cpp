/*
 * Checks how a body turns animations into bone and marker positions, and how nodes and effect
 * drivers hold on to bodies. Time comes from a scheduler that the tests run by hand. Setting an
 * animation changes the blend state, running the clock moves its time on, and syncing the skeleton
 * works out the bones' world matrices, so positions are read after a sync. The tests at the end
 * run bodies inside a node graph and with drivers that come and go.
 */
#include "elem/vorn/body/Body.h"

#include "elem/kesh/geometry/Collision.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/body/BodyThing.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/nodes/BodyNode.h"
#include "support/GraphTest.h"

#include <gmock/gmock.h>

#include <limits>
#include <set>

namespace vorn {
namespace {

using kesh::Vec3f;
using enum AnimFlag;

// At rest the offsets add up along the chain: "upper" is at (0, 0, 1), "lower" at (0, 2, 1) and
// "tip" at (0, 3, 1). Functions of t get the fraction of the duration, from 0 to 1, and not
// seconds. The animations made by hold() keep one pose throughout, so a blended position shows the
// weights directly.
constexpr const char* kRecords = R"(
    file:body{name = "arm", rootMotion = "root",
              bones = {{"upper", translate = {0, 0, 1}},
                       {"lower", parent = "upper", translate = {0, 2, 0}, size = 0.5, compensate = true},
                       {"tip", parent = "lower", translate = {0, 1, 0}, noBlend = true}},
              markers = {{"root"}, {"tip", translate = {0, 0, 3}, scale = {1, 2, 3}, size = 0.5}}}
    local function hold(name, x)
        file:anim{name = name, duration = 1, bones = {upper = {translate = {x, 0, 0}}, tip = {translate = {0, x, 0}}},
                  markers = {tip = {translate = {x, 0, 0}}}}
    end
    hold("arm/a", 0) hold("arm/b", 4) hold("arm/c", 8) hold("arm/d", 12) hold("arm/e", 16)
    file:anim{name = "arm/turn", duration = 2, bones = {upper = {rotate = function(t) return 0, 0, t * math.pi end},
                                                        absent = {size = 1}}}
    file:anim{name = "arm/grow", duration = 1, bones = {upper = {scale = {2, 2, 0}}}}
    file:anim{name = "arm/walk", duration = 1,
              markers = {root = {translate = function(t) return -3 * t, 0, 0 end, rotate = {0, 0, math.pi / 2}}}}
)";

// The bound is on the distance as a whole, not on each axis, and the position is printed when it
// does not match.
MATCHER_P3(IsAt, x, y, z, "") {
    *result_listener << "(" << arg.x << ", " << arg.y << ", " << arg.z << ")";
    return distance(arg, Vec3f(x, y, z)) < 0.005f;
}

class BodyTest : public testing::Test {
protected:
    // Frames of 0.025 s, 40 to the second, are what the division by 25 in pass() counts on.
    BodyTest() { clock.setFrameTiming(0.025f, 40); }

    static const plim::BodyAnimResource* anim(const std::string& name) {
        return findResource<plim::BodyAnimResource>(("arm/" + name).c_str());
    }

    // Give multiples of 25, as the division drops the rest: pass(40) would run a single frame. The
    // sync afterwards brings the world matrices up to the new time.
    void pass(int milliseconds) {
        clock.runTo(clock.getCurrentFrame() + milliseconds / 25);
        body.syncSkeleton();
    }

    Vec3f bonePosition(const char* name) { return body.getBone(name)->world.translation(); }

    support::TestDisc disc;
    std::string file = disc.load(kRecords);
    kesh::Scheduler clock;
    Body body{findResource<plim::BodyResource>("arm"), &clock};
};

TEST(BodyRecords, AreReadAtTheirStoredOffsets) {
    alignas(16) std::array<std::uint8_t, 400> bytes{};
    // A pointer is stored as a distance from its own place. The word at 28 holds 216 and leads to
    // the mesh at 244; the one at 344 holds -28 and leads back to the name at 316.
    const std::pair<int, std::uint32_t> words[] = {
        {0, 1},
        {4, 28},
        {8, 1},
        {12, 16},
        {16, 1},
        {20, 172},
        {24, 168},
        {28, 216},  // body; its mesh is at 244
        {32, 284},
        {40, 0xFFFF0001},
        {32 + 80, 0x40000000},
        {32 + 92, 0x3F000000},  // bone: x 2, size 0.5
        {192, 124},
        {192 + 44, 0x40400000},  // marker: z 3
        {244, 1},
        {248, 8},
        {260, 1},
        {264, 32},
        {272, 28},
        {280, 1},
        {292, 1},
        {296, 0xFFFFFFFF},  // mesh, primitive
        {316, 0x61620000},  // the name "ab"
        {320, 0},
        {324, 1},
        {328, 1},
        {332, 8},
        {336, 0x3FC00000},
        {340, 4},  // animation of 1.5 s
        {344, 0xFFFFFFE4},
        {348, 0x00019100},
        {352, 0x005A0800},  // curve: y is 2 throughout
    };
    for (const auto& [offset, word] : words)
        platform::storeBe(&bytes[offset], word);
    // The records are read in place, without a loading step, so the buffer needs their alignment
    // and storeBe() their byte order.
    const auto& body = *reinterpret_cast<const plim::BodyResource*>(bytes.data());
    const auto& anim = *reinterpret_cast<const plim::BodyAnimResource*>(&bytes[320]);

    const plim::BoneData* bone = body.findBone("ab");
    ASSERT_NE(bone, nullptr);
    EXPECT_TRUE(bone->parent == -1 && !bone->noBlend && bone->segmentScaleCompensate);
    EXPECT_TRUE(bone->rest.get().translation.x == 2 && bone->rest.get().size == 0.5f);
    EXPECT_EQ(body.findMarker("ab"), body.rootMotionMarker.get());
    EXPECT_EQ(anim.duration, 1.5f);
    // The curve gives y alone, so z keeps the 3 of the marker's rest pose.
    EXPECT_THAT(calcMarkerAttrs(body.findMarker("ab"), &anim, 1).translation, IsAt(0, 2, 3));
    EXPECT_THAT(body.getMesh(0)->primitives()[0].bones(), testing::ElementsAre(-1));
    EXPECT_FALSE(body.getMesh(0)->primitives()[0].material);
    EXPECT_TRUE(body.getMesh(0)->verifyAlignment());
}

TEST_F(BodyTest, BonesFollowTheirParentsAndReturnToTheBindPose) {
    body.setAnim(anim("turn"), Immediate);
    pass(1000);
    // One second of two is t = 0.5, a quarter turn about z. It takes the tip from (0, 3, 1) to
    // (-3, 0, 1).
    EXPECT_THAT(bonePosition("tip"), IsAt(-3, 0, 1));
    body.syncSkeleton(kesh::Mat4f::fromTranslation({10, 0, 0}));
    EXPECT_THAT(bonePosition("tip"), IsAt(7, 0, 1));
    // The matrix given to the sync moves markers as well as bones. The marker is not carried by
    // the bone of the same name: it stays at its own (0, 0, 3), moved by 10.
    EXPECT_THAT(body.getMarkerPos("tip"), IsAt(10, 0, 3));

    body.setAnim(nullptr, {});
    // With no flags the bind pose is faded in, so the time of the fade has to pass. This sync has
    // no matrix, so the shift by 10 is gone as well.
    pass(250);
    EXPECT_THAT(bonePosition("tip"), IsAt(0, 3, 1));
    EXPECT_EQ(body.getAnimProgress(), 0);
}

TEST_F(BodyTest, ACompensatingBoneIsMovedButNotScaledByItsParent) {
    body.setAnim(anim("grow"), Immediate);
    pass(25);
    // The parent's scale of 2 moves "lower" from y 2 to y 4, but the step of 1 from there to the
    // tip is not scaled: 4 + 1 = 5. Without the compensation it would be 6.
    EXPECT_THAT(bonePosition("tip"), IsAt(0, 5, 1));
}

TEST_F(BodyTest, AFadeBlendsByWeightExceptForNoBlendBones) {
    body.setAnim(anim("a"), Immediate);
    body.setAnim(anim("b"), {});
    pass(125);
    // The new weight is 0.51 and the old one 0.5.
    EXPECT_THAT(bonePosition("upper"), IsAt(4 * 0.51f / 1.01f, 0, 0));
    EXPECT_THAT(body.getMarkerPos("tip"), IsAt(4 * 0.51f / 1.01f, 0, 0));
    // Under "b" alone the tip's own y would be 4. A bone marked noBlend takes no mixture, and at
    // this point in the fade it still has the value from "a".
    EXPECT_THAT(body.getBone("tip")->values.translation, IsAt(0, 0, 0));
    pass(125);
    EXPECT_THAT(bonePosition("upper"), IsAt(4, 0, 0));
}

TEST_F(BodyTest, AFifthAnimationReplacesTheLightest) {
    for (const auto& [name, weight] : {std::pair("a", 1.0f), {"b", 1}, {"c", 0.5f}, {"d", 1}, {"e", 1}}) {
        body.setAnim(anim(name), KeepOthers);
        // The weight is set before the next animation comes, because the choice of the one to
        // replace goes by it. When "e" arrives, "c" is the lightest with 0.5, and the others
        // average 32 / 4 = 8.
        body.setAnimBlendWeight(weight, anim(name));
    }
    body.syncSkeleton();
    EXPECT_THAT(bonePosition("upper"), IsAt((0 + 4 + 12 + 16) / 4, 0, 0));
}

// The same animation goes on from where it is unless Restart is given. After 1.2 s an animation of
// 1 s has run over by 0.2, which the next one starts with unless NoCarry is given. KeepPhase keeps
// the fraction: 0.25 of the way through "turn", which lasts 2 s, is 0.5 s.
TEST_F(BodyTest, WhereTheNextAnimationStarts) {
    const struct {
        int played;
        const char* next;
        AnimFlags flags;
        float time;
    } cases[] = {
        {500, "a", {}, 0.5f},  {500, "a", Restart, 0},  {500, "a", Restart | Immediate, 0},
        {1200, "b", {}, 0.2f}, {1200, "b", NoCarry, 0}, {250, "turn", KeepPhase, 0.5f},
    };
    for (const auto& expected : cases) {
        // Clears what the last case left. Otherwise setting "a" while it still played would go on
        // from its old time instead of starting at 0.
        body.setAnim(nullptr, Immediate);
        body.setAnim(anim("a"), Immediate);
        pass(expected.played);
        EXPECT_EQ(body.getAnimFlags().has(Finished), expected.played > 1000);
        body.setAnim(anim(expected.next), expected.flags);
        EXPECT_NEAR(body.getAnimTime(), expected.time, 1e-5f) << expected.played << ", " << expected.flags.bits();
    }
}

// From 0.9 s, 0.2 s more runs past the end at 1 to 0.1. The marks at 0.95 and 0.05 lie on either
// side of the wrap and both count as passed, while 0.5 does not. A loop reports Finished when it
// wraps.
TEST_F(BodyTest, AMarkIsFoundAcrossALoopsWrap) {
    for (const auto& [mark, reached] : {std::pair(0.95f, true), {0.05f, true}, {0.5f, false}}) {
        body.setAnim(anim("a"), Immediate | Loop);
        body.setAnimTime(0.9f);
        body.setMarkTime(mark);
        pass(200);
        EXPECT_NEAR(body.getAnimTime(), 0.1f, 1e-5f);
        EXPECT_TRUE(body.getAnimFlags().has(Finished));
        EXPECT_EQ(body.getAnimFlags().has(MarkReached), reached) << mark;
    }
}

TEST_F(BodyTest, AnAnimationOfNoLengthStaysFinite) {
    // A length that is not a number counts as none.
    for (const float duration : {0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        findResource<plim::BodyAnimResource>("arm/b")->duration = duration;
        body.setAnim(anim("b"), Loop);
        // Without a blend time a single frame is enough for the new animation to show in full.
        body.blendTime = 0;
        pass(25);
        EXPECT_EQ(body.getAnimTime(), 0) << duration;
        EXPECT_EQ(body.getAnimProgress(), 0) << duration;
        EXPECT_THAT(bonePosition("upper"), IsAt(4, 0, 0)) << duration;
    }
}

TEST_F(BodyTest, RootMotionIsInTheRootsOwnFrame) {
    body.setAnim(anim("walk"), Immediate);
    body.setAnimRate(2);
    pass(250);
    Vec3f moved;
    kesh::Quat4f turned;
    // The marker moves by -3 in x per second and is turned by 90 degrees about z, so in its own
    // frame that is forward along y. At twice the rate, 0.1 s gives 3 * 2 * 0.1 = 0.6. The turn is
    // the same throughout, so its change is none.
    body.getMotionDelta(0.1f, &moved, &turned);
    EXPECT_THAT(moved, IsAt(0, 0.6f, 0));
    EXPECT_NEAR(turned.w, 1, 1e-4f);
    // A time past the end gives the last pose. Here the position is in the animation's space, not
    // in the marker's own frame.
    EXPECT_THAT(body.calcMarkerPos("root", anim("walk"), 5), IsAt(-3, 0, 0));
}

TEST_F(BodyTest, AnAnimationThatIsNotPlayingGivesNoRootMotion) {
    body.setAnim(anim("walk"), Immediate);
    pass(250);
    // The results start from values that are not neutral, so the checks also catch a call that
    // leaves them unwritten.
    Vec3f moved{1, 1, 1};
    kesh::Quat4f turned{0, 0, 1, 0};
    body.getMotionDelta(0.1f, &moved, &turned, anim("turn"));
    EXPECT_EQ(moved, Vec3f::zero);
    EXPECT_EQ(turned, kesh::Quat4f::identity);
    // The walk itself, asked for by name, still moves: 0.3 along the root's own frame in 0.1 s.
    body.getMotionDelta(0.1f, &moved, &turned, anim("walk"));
    EXPECT_THAT(moved, IsAt(0, 0.3f, 0));
}

TEST_F(BodyTest, ALockedBoneKeepsTheOwnersMatrix) {
    body.setAnim(anim("turn"), Immediate);
    body.getBone("upper")->locked = true;
    // This matrix replaces the bone's whole local transform, its rest offset of 1 in z included,
    // and "turn" does not touch it. That puts "lower" at (5, 2, 0).
    body.getBone("upper")->local = kesh::Mat4f::fromTranslation({5, 0, 0});
    pass(500);
    EXPECT_THAT(bonePosition("lower"), IsAt(5, 2, 0));
}

TEST_F(BodyTest, TransformsAreFoundByNameAndBadIdsGiveNone) {
    body.syncSkeleton();
    // An id is the index with 0x8000 added for a marker or 0x4000 for a bone. "tip" names both,
    // and the marker is found first. 0 means none.
    EXPECT_EQ(body.findTransformID("tip"), 0x8001);
    EXPECT_EQ(body.findTransformID("lower"), 0x4001);
    EXPECT_EQ(body.findTransformID("absent"), 0);

    GenericTransform transform;
    body.getTransform(0x8001, &transform);
    // The scale comes before the offset: (1, 1, 1) becomes (1, 2, 3), then 3 is added in z.
    EXPECT_THAT(transform.matrix.transformPoint({1, 1, 1}), IsAt(1, 2, 6));
    // There are three bones and two markers, so 0x4003 and 0x8002 are one past the end, and 0xC000
    // has both kinds at once. The transform still holds the valid result from above and has to be
    // marked invalid each time.
    for (const int id : {0, 0x4003, 0x8002, 0xC000}) {
        body.getTransform(id, &transform);
        EXPECT_FALSE(transform.matrixValid || transform.componentsValid) << id;
    }
}

TEST_F(BodyTest, BoneSpheresCollideWithBoxes) {
    body.syncSkeleton();
    // The size of 0.5 is a radius, multiplied by the scale of 2. The sphere of "lower" about (0,
    // 2, 1) accounts for these bounds by itself.
    EXPECT_EQ(body.getCollisionExtents(2), kesh::BoundingBox({-1, 1, 0}, {1, 3, 2}));

    const auto box = kesh::BoundingBox::around({}, 1);
    // The second matrix must be the inverse of the first, so the two offsets have to change
    // together. The box covers y from 2.75 to 4.75: at a scale of 1 the sphere ends at 2.5 and
    // misses, at 2 it reaches 3 and meets the lower face.
    const kesh::DualMat4f frames{kesh::Mat4f::fromTranslation({0, 3.75f, 1}),
                                 kesh::Mat4f::fromTranslation({0, -3.75f, -1})};
    kesh::CollisionResult hit;
    EXPECT_FALSE(body.collideBox({}, 1, box, frames, &hit));
    ASSERT_TRUE(body.collideBox({}, 2, box, frames, &hit));
    EXPECT_THAT(hit.point, IsAt(0, 2.75f, 1));
    EXPECT_THAT(hit.normal, IsAt(0, 1, 0));
}

using BodyNodeTest = support::GraphTest;

TEST_F(BodyNodeTest, LoadsWhileVisibleAndPlaysTheChosenAnimation) {
    disc.load(kRecords);
    start(R"({"body", "prop", body = "arm/body", anims = {"a", "b", "", "", "", "", "", "c"}, lodVisibility = 0,
 saved = true})");
    EXPECT_EQ(node<BodyNode>("prop").getBody(), nullptr);

    set("prop.lodVisibility", 1);
    // Numbers count from 1 and are held within the list of eight: 0 gives the first entry and 9
    // the last, which is "c".
    for (const auto& [number, name] : {std::pair(0, "arm/a"), {2, "arm/b"}, {9, "arm/c"}}) {
        set("prop.activeAnim", number);
        tick(12);
        ASSERT_NE(node<BodyNode>("prop").getBody(), nullptr);
        EXPECT_EQ(node<BodyNode>("prop").getBody()->getAnim(), findResource<plim::BodyAnimResource>(name));
    }
    // The fade from "b" is over by now, or the position would lie between 4 and 8.
    EXPECT_THAT(node<BodyNode>("prop").getBody()->getBone("upper")->world.translation(), IsAt(8, 0, 0));

    const mkdisc::Bytes state = saveState();
    EXPECT_THAT(std::span(state).last(4), testing::ElementsAre(0, 0, 0, 1));
    set("prop.loadBody", 0);
    // The node is still visible, so the body goes because of loadBody alone.
    tick();
    EXPECT_EQ(node<BodyNode>("prop").getBody(), nullptr);
}

TEST_F(BodyNodeTest, ABodyThingIsKnownToItsDriverWhileBothLive) {
    // Keeps the set of what is registered at the moment, so a thing that fails to take itself out
    // remains to be seen.
    struct Driver : EffectDriver {
        void getEffectCells(plim::CellSet*) const override {}
        void registerEffectRenderable(Renderable* drawable) override { drawables.insert(drawable); }
        void deregisterEffectRenderable(Renderable* drawable) override { drawables.erase(drawable); }

        std::set<Renderable*> drawables;
    };
    Driver lasting;
    {
        auto brief = std::make_unique<Driver>();
        BodyThing thing;
        thing.setEffectDriver(brief.get());
        EXPECT_EQ(brief->drawables, std::set<Renderable*>{&thing});
        brief.reset();  // the thing must not tell a driver that is gone
    }
    {
        BodyThing thing;
        thing.setEffectDriver(&lasting);
        // When the block ends the thing is destroyed while its driver lives on, and it has to take
        // itself off the driver's list.
        EXPECT_EQ(lasting.drawables.size(), 1u);
    }
    EXPECT_TRUE(lasting.drawables.empty());
}

}  // namespace
}  // namespace vorn
