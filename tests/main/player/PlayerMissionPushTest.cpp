#include "main/player/PlayerMissionPush.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/CritterInit.h"
#include "main/framework/GameController.h"
#include "main/framework/GameFeatures.h"
#include "main/objects/WendleNodes.h"
#include "main/objects/WendlePlatform.h"
#include "main/player/GroundControlMode.h"
#include "main/player/NewPlayerControl.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/SquadController.h"
#include "main/player/Targeter.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

/// Keeps the types of the messages it hears.
struct Listener : vorn::MessageHandler {
    void onMessage(const vorn::Message& message) override { heard.push_back(message.type); }
    std::vector<vorn::MessageType> heard;
};

/// Maren under the pad on the floor, 3 units south of a 1.2-unit block whose centre is at the origin.
class PlayerMissionPushTest : public support::CritterWorldTest {
protected:
    PlayerMissionPushTest() {
        vorn::initNodesModule();
        initWendleNodes();
        vorn::registerPlatformFactory(nullptr, WendlePlatform::factory);
        defineSpecies(R"(
            playerspecies = {tobrek = "tobrek", maren = "maren", pim = "pim"}
            species = {
                tobrek = {resourceName = "hench", baseCollisionRadius = 0.5, walkSpeed = 2, runSpeed = 5},
                maren = {resourceName = "hench", baseCollisionRadius = 0.5, walkSpeed = 2, walkAnimSpeed = 2,
                         runSpeed = 5},
            })");
        addFloor();
        BUTTON_ACTION = kesh::Button::B;
    }
    ~PlayerMissionPushTest() override {
        pad() = {};
        Targeter::getGlobalTargeter()->actionTarget = nullptr;
        party.uninit();
        vorn::registerPlatformFactory(nullptr, nullptr);
        BUTTON_ACTION = kesh::Button{};
    }

    /// The level graph: the block, and whatever else `more` adds.
    void start(const std::string& more = "", float floorZ = 0) {
        loadGraph(more, floorZ);
        party.init(nullptr, kSlotMaren, 0);
        maren().warp({0, -3, floorZ + 0.5f}, {0, 0, 0, 1}, nullptr);
        tick(60);
    }
    /// Gives the child a player dispatch with a `ProbingMode` alone, and a second to settle; her previous control is
    /// kept until the test ends.
    void startProbing(Critter& child);
    void loadGraph(const std::string& more, float floorZ) {
        disc.load(R"(
            file:collision{name = "cube", surfaces = {{boxes = {{{-0.6, -0.6, 0}, {0.6, 0.6, 1.2}}}}}}
            file:collision{name = "wall", surfaces = {{boxes = {{{-2, 0, 0}, {2, 0.5, 2}}}}}}
            file:collision{name = "shelf", surfaces = {{boxes = {{{-3, -5, 0}, {3, 0.3, 1}}}}}}
            file:collision{name = "rungs", surfaces = {{boxes = {{{-0.5, -0.05, 0}, {0.5, 0.05, 3}}}}}}
            file:graph{name = 'level',
                {"transform", "block_place", translateZ = )" +
                  std::to_string(floorZ) + R"(,
                 {"platform", "block", collision = "cube",
                                              custom = {wendlePushable = 1, wendleBeingPushed = 0}}},
                )" +
                  more + "}");
        sim.levelGraph = new vorn::NodeGraph(&gameScheduler, 9);
        ASSERT_TRUE(sim.levelGraph->init(vorn::findResource<plim::NodeGraphResource>("level"), nullptr, {}, nullptr,
                                         sim.highPriAllocator));
    }

    Critter& maren() const { return *party.getPlayer(kSlotMaren); }
    PlayerDispatch& dispatch() const { return dynamic_cast<PlayerDispatch&>(*party.getActiveControl()); }
    static kesh::ControllerState& pad() { return getGameController(); }
    WendlePlatform& block() const {
        auto* node = dynamic_cast<vorn::PlatformNode*>(sim.getNodeByName("block"));
        return *dynamic_cast<WendlePlatform*>(node->getPlatform());
    }
    kesh::Vec3f blockPlace() const {
        return dynamic_cast<vorn::TransformNode*>(sim.getNodeByName("block_place"))->getValues().translate;
    }
    float blockY() const { return blockPlace().y; }
    float beingPushed() const {
        auto* node = dynamic_cast<vorn::PlatformNode*>(sim.getNodeByName("block"));
        return node->attr(node->lookupCustomNumericAttr("wendleBeingPushed"));
    }
    /// Pushes the mission over the dispatch's threads as the action button does, and keeps a pointer to it.
    PlayerMissionPush& begin() {
        PlayerMissionPush* push = makePlayerMissionPush(&block(), &listener, nullptr);
        const kesh::Dispatcher::ScopedSpawn scope(&dispatch().getDispatcher());
        dispatch().getDispatcher().suspendAllThreads();
        dispatch().push(push);
        return *push;
    }
    /// Ticks until the mission reaches `state`; the ticks taken, or -1.
    int tickUntil(const PlayerMissionPush& push, int state, int limit) {
        for (int i = 0; i <= limit; ++i) {
            if (push.getState() == state)
                return i;
            tick();
        }
        return -1;
    }

    SquadController party;
    Listener listener;
    std::unique_ptr<CritterControl> previousControl;
};

constexpr int kPushing = 3, kHolding = 5, kDeciding = 7, kFinishing = 8;

TEST_F(PlayerMissionPushTest, SheWalksToTheNearestFaceAndAStrokeOfHalfAUnitTakesFifteenTicks) {
    start();
    pad().buttons[BUTTON_ACTION] = 1;
    PlayerMissionPush& push = begin();
    tick();
    // South of the block, the south face is nearer: she stands half the block and her radius from its centre.
    EXPECT_EQ(push.getPushNormal(), (kesh::Vec3f{0, -1, 0}));
    EXPECT_NEAR(push.getStandPoint().y, -1.1f, 1e-5f);
    EXPECT_EQ(listener.heard, std::vector{vorn::MessageType::HoldFollowing});
    ASSERT_GE(tickUntil(push, kHolding, 90), 0) << "walked there and began";
    EXPECT_NEAR(maren().getPosition().y, -1.1f, 1e-4f);
    EXPECT_NEAR(maren().getPosition().x, 0, 1e-4f);

    pad().mainStick = {0, 1};
    ASSERT_GE(tickUntil(push, kPushing, 3), 0);
    const float childStart = maren().getPosition().y;
    tick();
    EXPECT_EQ(beingPushed(), 1.0f);
    // walkSpeed 2 x scale 0.5 x 0.0333667 a tick; the 15th reaches 0.5 and adds its overshoot.
    const int ticks = tickUntil(push, kDeciding, 20) + 1;
    EXPECT_EQ(ticks, 15);
    const float stroke = 14 * 0.0333667f + (0.0333667f + (15 * 0.0333667f - 0.5f));
    EXPECT_NEAR(blockY(), stroke, 1e-4f);
    EXPECT_NEAR(maren().getPosition().y - childStart, stroke, 1e-4f) << "she moves with it";
}

TEST_F(PlayerMissionPushTest, WithTheJumperTheExtinguisherChildPushesByJetWithABurstEveryHalfSecond) {
    defineSpecies(R"(
        playerspecies = {tobrek = "tobrek", maren = "pim_extinguisher", pim = "pim"}
        species = {
            tobrek = {resourceName = "hench", baseCollisionRadius = 0.5, walkSpeed = 2, runSpeed = 5},
            pim_extinguisher = {resourceName = "hench", baseCollisionRadius = 0.5, walkSpeed = 2, walkAnimSpeed = 2,
                                runSpeed = 5, jetPackFxRepeat = 0.5},
        })");
    disc.load(R"(file:graph{name = "characters/pim_extinguisher/fx_extinguisher_launch", {"transform", "root"}}
                 file:graph{name = "characters/pim_extinguisher/fx_extinguisher_launch_sfx", {"transform", "root"}})");
    const auto* burst =
        vorn::findResource<plim::NodeGraphResource>("characters/pim_extinguisher/fx_extinguisher_launch");
    const auto bursts = [&] {
        return std::ranges::count_if(sim.effectGraphs,
                                     [&](const vorn::EffectGraph* graph) { return graph->getResource() == burst; });
    };
    vorn::GameStateVar::set("jumper", 1);
    start();
    pad().buttons[BUTTON_ACTION] = 1;
    PlayerMissionPush& push = begin();
    ASSERT_GE(tickUntil(push, kHolding, 90), 0);
    pad().mainStick = {0, 1};
    ASSERT_GE(tickUntil(push, kPushing, 3), 0);
    tick();
    EXPECT_EQ(maren().getAnimId(), critteranim::Push);
    EXPECT_EQ(bursts(), 1) << "one as the jet starts";
    // Strokes follow one another while the stick stays on, each fifteen ticks of pushing and one of deciding. The jet's
    // clock runs while she pushes: a burst at every half second of it, the third on her 31st tick of pushing.
    tick(31);
    EXPECT_EQ(bursts(), 2);
    tick();
    EXPECT_EQ(bursts(), 3);
    vorn::GameStateVar::set("jumper", 0);
}

TEST_F(PlayerMissionPushTest, LettingGoOfTheActionButtonEndsThePushAndTheChildGetsHerControlBack) {
    start();
    pad().buttons[BUTTON_ACTION] = 1;
    PlayerMissionPush& push = begin();
    ASSERT_GE(tickUntil(push, kHolding, 90), 0);
    pad().mainStick = {1, 0};  // sideways: no stroke
    tick(10);
    EXPECT_NE(push.getState(), kPushing);
    EXPECT_EQ(blockY(), 0.0f);
    pad().mainStick = {};
    pad().buttons[BUTTON_ACTION] = 0;
    ASSERT_GE(tickUntil(push, kFinishing, 3), 0);
    EXPECT_EQ(maren().getAnimId(), critteranim::PushFinish);
    EXPECT_EQ(listener.heard.back(), vorn::MessageType::ResumeFollowing);
    for (int i = 0; i < 60 && !dispatch().subControl; ++i)
        tick();
    EXPECT_NE(dispatch().subControl, nullptr) << "her state machine is made anew once the push is over";
    EXPECT_EQ(beingPushed(), 0.0f);
}

TEST_F(PlayerMissionPushTest, AWallInTheWayStopsTheBlockAndTheChild) {
    start(R"({"transform", "wall_place", translateY = 1.0, {"platform", "wall", collision = "wall"}},)");
    pad().buttons[BUTTON_ACTION] = 1;
    PlayerMissionPush& push = begin();
    ASSERT_GE(tickUntil(push, kHolding, 90), 0);
    pad().mainStick = {0, 1};
    tick(40);
    // The wall's face is 1.0 north of the block's centre, its own face 0.6: less than a tick's step from it.
    EXPECT_LT(blockY(), 0.4f + 1e-4f);
    EXPECT_GT(blockY(), 0.4f - 0.034f);
    EXPECT_EQ(beingPushed(), 0.0f) << "a blocked step is no push";

    // The frozen pose does not hold the end back: let go, the push finishes and she is hers again.
    pad().mainStick = {};
    pad().buttons[BUTTON_ACTION] = 0;
    for (int i = 0; i < 60 && !dispatch().subControl; ++i)
        tick();
    EXPECT_NE(dispatch().subControl, nullptr);
}

TEST_F(PlayerMissionPushTest, ABlockPushedOverALedgeTipsOffAloneDropsToTheGroundAndEndsThePush) {
    // A shelf a unit high whose edge is 0.3 north of the block's centre.
    start(R"({"platform", "shelf", collision = "shelf"},)", 1.0f);
    pad().buttons[BUTTON_ACTION] = 1;
    PlayerMissionPush& push = begin();
    ASSERT_GE(tickUntil(push, kHolding, 90), 0);
    pad().mainStick = {0, 1};
    // Its middle passes the edge after 0.3 units, about nine steps: the first corner hangs over, the other stands.
    ASSERT_GE(tickUntil(push, 9, 30), 0);
    EXPECT_EQ(push.getGroundResult(), PlayerMissionPush::Ground::Tipping);
    EXPECT_NEAR(blockY(), 0.3f, 0.034f);
    const kesh::Vec3f child = maren().getPosition();
    pad().mainStick = {};
    tick(90);
    EXPECT_EQ(maren().getPosition(), child) << "the block goes on alone";
    EXPECT_GT(blockY(), 0.9f) << "past the edge with both corners";
    EXPECT_NEAR(blockPlace().z, 0, 0.05f) << "on the floor below";
    EXPECT_EQ(listener.heard.back(), vorn::MessageType::ResumeFollowing);
    EXPECT_NE(dispatch().subControl, nullptr) << "landed level, the push is over";
}

TEST_F(PlayerMissionPushTest, NewFollowersHearTheEndAndIgnoredInputEndsThePushAtOnce) {
    start();
    pad().buttons[BUTTON_ACTION] = 1;
    PlayerMissionPush& first = begin();
    ASSERT_GE(tickUntil(first, kHolding, 90), 0);
    Listener next;
    first.onMessage(FollowerMissionsMessage(nullptr, nullptr, &next));
    pad().buttons[BUTTON_ACTION] = 0;
    tick(30);
    EXPECT_EQ(listener.heard, std::vector{vorn::MessageType::HoldFollowing});
    EXPECT_EQ(next.heard, std::vector{vorn::MessageType::ResumeFollowing});

    pad().buttons[BUTTON_ACTION] = 1;
    PlayerMissionPush& second = begin();
    ASSERT_GE(tickUntil(second, kHolding, 90), 0);
    pad().mainStick = {0, 1};
    ASSERT_GE(tickUntil(second, kPushing, 3), 0);
    tick(3);
    ASSERT_EQ(beingPushed(), 1.0f);
    vorn::GameStateVar::set("ignoreController", 1);
    tick(2);
    vorn::GameStateVar::set("ignoreController", 0);
    EXPECT_EQ(beingPushed(), 0.0f);
    EXPECT_NE(dispatch().subControl, nullptr) << "ignored input ends the push at once";
}

TEST_F(PlayerMissionPushTest, TheActionButtonOnTheBlockStartsThePushFromTheIdle) {
    start();
    Targeter& targeter = *Targeter::getGlobalTargeter();
    targeter.actionTarget = &block();
    targeter.actionCode = static_cast<int>(ActionCode::Pushable);
    pad().buttons[BUTTON_ACTION] = 1;
    tick(2);
    EXPECT_EQ(dispatch().subControl, nullptr) << "the push runs over her state machine";
    EXPECT_TRUE(pad().acknowledged[BUTTON_ACTION]);
    tick(60);
    pad().mainStick = {0, 1};
    tick(40);
    EXPECT_GT(blockY(), 0.9f) << "two strokes and more";
}

/// A ground mode that only looks for its transitions.
struct ProbingMode : GroundControlMode {
    kesh::FrameResult update() override { return handleTransitions().value_or(kesh::FrameResult::Yield); }
};

void PlayerMissionPushTest::startProbing(Critter& child) {
    previousControl.reset(child.getControl());
    auto* control = new PlayerDispatch(nullptr);
    child.setControl(control);
    CritterInit init;
    init.missions = "none";
    control->initCritter(&child, init);
    {
        const kesh::Dispatcher::ScopedSpawn scope(&control->getDispatcher());
        control->push(new ProbingMode);
    }
    tick(30);
}

TEST_F(PlayerMissionPushTest, AGroundModeStartsThePushOnAFreshActionPress) {
    loadGraph("", 0);
    Critter& child = spawnPlayer("maren", {0, -3, 0.5f});
    startProbing(child);
    Targeter& targeter = *Targeter::getGlobalTargeter();
    targeter.actionTarget = &block();
    targeter.actionCode = static_cast<int>(ActionCode::Pushable);
    pad().buttons[BUTTON_ACTION] = 1;
    tick(60);
    pad().mainStick = {0, 1};
    tick(20);
    EXPECT_GT(blockY(), 0.3f) << "she walked up to it and pushes";
}

TEST_F(PlayerMissionPushTest, AGroundModeMountsAClimbableLadderAheadOnAFreshActionPressFacingIt) {
    // A thin ladder 3 north of the block whose front looks south, its hanging spot 0.3 in front of it.
    loadGraph(R"(
        {"transform", "ladder_place", translate = {0, 3, 0}, rotate = {0, 0, math.pi},
         {"platform", "ladder", type = "ladder", collision = "rungs"}},)",
              0);
    auto* node = dynamic_cast<vorn::PlatformNode*>(sim.getNodeByName("ladder"));
    ASSERT_NE(node, nullptr);
    vorn::Platform& ladder = *node->getPlatform();
    Critter& child = spawnPlayer("maren", {0.1f, 2.2f, 0.5f});
    startProbing(child);
    // Turned a little away: the probe still finds the ladder within its reach, and the mount squares her up.
    child.warp(child.getPosition(), vorn::coords::orient(0.3f, 0, 0), nullptr);
    Targeter& targeter = *Targeter::getGlobalTargeter();
    targeter.actionTarget = &ladder;
    targeter.actionCode = static_cast<int>(ActionCode::Ladder);

    struct Case {
        vorn::FeatureMask features;
        bool mounts;
    };
    // Nothing climbable ahead: the press only works the ladder's action.
    for (const Case& c : {Case{0, false}, Case{feature::kClimbable, true}}) {
        ladder.setFeatures(c.features);
        pad().buttons[BUTTON_ACTION] = 1;
        pad().acknowledged[BUTTON_ACTION] = false;
        tick(2);
        pad().buttons[BUTTON_ACTION] = 0;
        tick();
        EXPECT_EQ(child.getPosition().y > 2.5f, c.mounts) << "features " << c.features;
    }
    EXPECT_NEAR(child.getPosition().x, 0, 0.02f);
    EXPECT_NEAR(child.getPosition().y, 2.7f, 0.02f);
    EXPECT_NEAR(kesh::wrapAngle(vorn::coords::heading(child.getOrient()) - vorn::coords::heading(kesh::Vec3f{0, 1, 0})),
                0, 1e-3f)
        << "she faces the ladder";
}

}  // namespace
}  // namespace game
