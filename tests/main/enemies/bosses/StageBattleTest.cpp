/*
 * Runs the finale's stage figures, their shared health monitor and the script calls that start it.
 * Figures are spawned with a mission string that names their behaviour and its settings, and the
 * tests read the outcome from the running mission, the game variables or the animation being
 * played. Hits on certificate holders and on Grusk take health from the one monitor,
 * s_bossHealthTask, which writes finale_boss_health on its tick. Monitor, pickup limits and
 * Grusk's animation counter are global, so SetUp() and TearDown() put them in a known state. The
 * last test takes the whole cast down at several moments, with the player and without.
 */
#include "main/enemies/bosses/StageBattle.h"

#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/SimCollision.h"
#include "main/critter/Species.h"
#include "main/enemies/bosses/BossWorld.h"
#include "main/enemies/bosses/StageGrusk.h"
#include "main/enemies/bosses/StageHenchmen.h"
#include "main/enemies/bosses/StagePropGuy.h"
#include "main/framework/Globals.h"
#include "main/items/Invention.h"
#include "main/script/ScriptBindings.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {
namespace {

using kesh::Vec2f;
using kesh::Vec3f;

/// A stage figure with every animation the stage behaviours play, half a second each.
constexpr char kStageBody[] = R"(
local body = disc.resources("characters/stage.res")
body:body{name = "characters/stage", lods = {},
    bones = {{"root", size = 0.5}, {"spine0", parent = "root", translate = {0, 0, 0.5}}},
    markers = {{"m_anchor", translate = {0, 0, -1}}, {"m_gun", translate = {0, 0.5, 0}},
               {"certificate", translate = {0, 0.5, 0.3}}}}
local anims = disc.resources("characters/stage_anims.res")
for _, name in ipairs{"idle", "run", "ouch_run", "wed_run", "wed_ouch_run", "wed_ouch_pose", "wed_strike_pose",
                      "wed_pose_idle", "sidle_l", "sidle_r", "idle_1", "idle_2", "idle_3", "ouch_1", "ouch_2",
                      "ouch_3", "trap_door_peek_l", "trap_door_peek_r", "trap_door_peek_vulnerable",
                      "trap_door_peek_vulnerable_2", "trap_door_peek_vulnerable_3", "trap_door_peek_vulnerable_4",
                      "trap_door_peek_vulnerable_5", "trap_door_ouch_hide"} do
    anims:anim{name = "characters/stage/" .. name, duration = 0.5}
end
file:graph{name = "props/fx_prop", {"transform", "root"}}
file:graph{name = "fx_instances/fx_certificate_flame", {"transform", "root"}}
)";

// stage() builds the entry that the figures share, and fields in extra would replace its defaults.
// "grusk" has the same handler as "hench", so what sets him apart is the mission string given at
// the spawn. With 100 hit points the few blows of a test don't kill a figure, and its mission
// decides what a hit does.
constexpr char kSpecies[] = R"(
local function stage(handler, extra)
    local entry = {resourceName = "stage", specialAI = handler, baseCollisionRadius = 0.4, collisionAspectRatio = 1,
                   anchorZ = -0.4, runSpeed = 2, runAnimSpeed = 2, hitPoints = 100}
    for key, value in pairs(extra or {}) do entry[key] = value end
    return entry
end
species = {
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
    hench = stage("finale_henchman"),
    propguy = stage("finale_propguy"),
    grusk = stage("finale_henchman"),
})";

/// The stage's front faces the camera at -y; trap doors at y = 4.
constexpr char kStage[] = R"(
    {"locator", "plStagePosition01", localPositionX = -6}, {"locator", "plStagePosition02", localPositionX = -4},
    {"locator", "plStagePosition03", localPositionX = -2}, {"locator", "plStagePosition04", localPositionX = 0},
    {"locator", "plStagePosition05", localPositionX = 2}, {"locator", "plStagePosition06", localPositionX = 4},
    {"locator", "plStagePosition07", localPositionX = 6},
    {"locator", "trapdoor1", localPositionX = -3, localPositionY = 4},
    {"locator", "trapdoor2", localPositionX = 3, localPositionY = 4},
    {"locator", "wings_left", localPositionX = -9, localPositionY = 4},
    {"locator", "exit_near", localPositionX = -8}, {"locator", "exit_far", localPositionX = 12})";

class StageBattleTest : public BossWorldTest {
protected:
    // The body and animations are loaded before anything is spawned that uses them. The camera
    // stands at -y because delivery points and reflected shots are aimed at it. A pickup chance of
    // 0 keeps random drops out of the tests, and the animation counter at 0 makes Grusk's first
    // vulnerable peek the first of his cycle.
    void SetUp() override {
        disc.load(kStageBody);
        defineSpecies(kSpecies);
        loadLevel(kStage);
        placeCamera({0, -12, 3});
        initLuaScriptBindings();
        PERCENT_PICKUP_CHANCE = 0;
        StageGruskMission::lastVulnerableAnim = 0;
    }
    // Critters go before the monitor that their missions may still use. The three globals are then
    // restored, since init_stage_battle() can change them and they outlive the test.
    void TearDown() override {
        removeCritters();
        cleanupStageBattle();
        MAX_HEALTH_PICKUPS = 4;
        PERCENT_PICKUP_CHANCE = 25;
        HEALTH_LIFETIME = 5;
    }

    // -99 marks a missing monitor and can't be mistaken for a health of 0.
    static int monitorHealth() { return s_bossHealthTask ? s_bossHealthTask->health : -99; }
    static int monitorMaximum() { return s_bossHealthTask ? s_bossHealthTask->maximumHealth : -99; }
    int animOf(Critter& critter) { return critter.getAnimId(); }
    int anim(const char* name) { return critteranim::findOrAdd(name); }
};

TEST_F(StageBattleTest, InitStageBattleMakesOneMonitorWhoseHealthTheLaterCallsSet) {
    EXPECT_EQ(lua.eval("init_stage_battle()"), "nil");
    EXPECT_EQ(monitorHealth(), 10);
    EXPECT_EQ(monitorMaximum(), 10);
    EXPECT_EQ(gamestate("finale_boss_health"), 10);
    // The first ticks matter: until the monitor has run, a new health sets the maximum as well.
    play(2);
    ASSERT_FALSE(s_bossHealthTask->certificatePending);
    EXPECT_EQ(lua.eval("init_stage_battle(6)"), "6");
    EXPECT_EQ(monitorHealth(), 6);
    EXPECT_EQ(monitorMaximum(), 10) << "after the first tick a lower health keeps the maximum";
    // 12 is above the maximum of 10 and so raises it to 12, where 6 left it alone. The second and
    // third arguments are the pickup limit and the chance in percent.
    lua.run("init_stage_battle(12, 2, 50, 'long')");
    EXPECT_EQ(monitorMaximum(), 12);
    EXPECT_EQ(MAX_HEALTH_PICKUPS, 2);
    EXPECT_EQ(PERCENT_PICKUP_CHANCE, 50);
    EXPECT_EQ(HEALTH_LIFETIME, 5) << "not a number, not taken";
    // The game variable follows on the monitor's tick and not in the call itself.
    play();
    EXPECT_EQ(gamestate("finale_boss_health"), 12);

    // With the old monitor gone the next call makes a new one that hasn't ticked yet.
    cleanupStageBattle();
    lua.run("init_stage_battle(3)");
    EXPECT_EQ(monitorHealth(), 3) << "before the first tick health and maximum both";
    EXPECT_EQ(monitorMaximum(), 3);
}

TEST_F(StageBattleTest, AMonitorAtNoHealthWritesItAndGoesInOneTick) {
    lua.run("init_stage_battle(1)");
    play(2);
    // Takes the single point of health that is left, 1 - 1 = 0.
    hurtStageBoss();
    play();
    EXPECT_EQ(gamestate("finale_boss_health"), 0);
    EXPECT_EQ(s_bossHealthTask, nullptr);
    // Asking for the HUD doesn't bring a finished monitor back; init_stage_battle() does.
    lua.run("init_grusk_hud()");
    EXPECT_EQ(s_bossHealthTask, nullptr);
    lua.run("init_stage_battle()");
    EXPECT_EQ(monitorHealth(), 10) << "a new battle starts at full health";
}

TEST_F(StageBattleTest, TheTimeLimitRestartsTheLevelOnceWhenItTurnsToOne) {
    lua.run("init_stage_battle()");
    globals.setGroupHealth(5);
    // No tick is played in this test: the reaction comes from the write itself. A value of 0.5
    // isn't enough to set it off.
    vorn::GameStateVar::set("time_mission_remain", 0.5f);
    EXPECT_EQ(globals.getGroupHealth(), 5);
    vorn::GameStateVar::set("time_mission_remain", 1);
    EXPECT_EQ(globals.getGroupHealth(), 0) << "the party dies and the level restarts";
    // Refilled, so that a second restart would show as a drop to 0.
    globals.setGroupHealth(5);
    vorn::GameStateVar::set("time_mission_remain", 1);
    EXPECT_EQ(globals.getGroupHealth(), 5) << "no change, no restart";
    vorn::GameStateVar::set("time_mission_remain", 0);
}

TEST_F(StageBattleTest, HealthItemsStayFourSecondsBlinkForTheLastAndNoMoreThanTheLimitLive) {
    Critter& hench = spawnWith("hench", "", {0, 0, 0.5f});
    // One more than MAX_HEALTH_PICKUPS, which is 4 here.
    for (int i = 0; i < 5; ++i)
        dropHealthPickup(hench);
    ASSERT_EQ(s_healthItems.size(), 4u);
    ShootableHealthItem* item = s_healthItems.front();
    // The times add up to 3.9 s, still steady; 4.4 s, blinking; and just over 5.1 s, past the
    // HEALTH_LIFETIME of 5.
    seconds(3.9f);
    EXPECT_TRUE(item->visible);
    seconds(0.5f);
    const bool blink = item->visible;
    play();
    EXPECT_NE(item->visible, blink) << "it blinks on every tick";
    seconds(0.7f);
    EXPECT_TRUE(s_healthItems.empty());
    // Expired items free their places, so a new one can drop.
    dropHealthPickup(hench);
    EXPECT_EQ(s_healthItems.size(), 1u);

    // Only a shooting query (0x80) meets it, as a surface of the shot kind.
    const ShootableHealthItem& dropped = *s_healthItems.front();
    // The segments below run along y for 10 units through this centre, so the query's mask alone
    // decides whether they hit.
    const Vec3f at = dropped.getBooBounds().center();
    vorn::SimCollisionResult hit;
    EXPECT_FALSE(dropped.collideSegment(at - Vec3f{0, 5, 0}, at + Vec3f{0, 5, 0}, 0x10, &hit));
    // 0x90 is 0x80 with 0x10. The same line with 0x10 alone passed through.
    ASSERT_TRUE(dropped.collideSegment(at - Vec3f{0, 5, 0}, at + Vec3f{0, 5, 0}, 0x90, &hit));
    EXPECT_EQ(hit.groundType.flags, 0x8080u);
    EXPECT_EQ(hit.hitThing, &dropped);
    EXPECT_FALSE(dropped.collideSegment(at + Vec3f{3, -5, 0}, at + Vec3f{3, 5, 0}, 0x90, &hit)) << "beside it";

    // Lowered first, so that there is room for the health to rise.
    globals.setGroupHealth(3);
    s_healthItems.front()->onMessage(WendleDamageMessage(nullptr, {}, 1, DamageType::Shot, {}));
    EXPECT_GT(globals.getGroupHealth(), 3) << "shooting it collects it";
}

// The runner is struck first. If the scarper's hit wrote an id too, it would replace the runner's
// and the second check would fail.
TEST_F(StageBattleTest, ARunHenchmanHitLeavesItsIdAndAScarperHitDoesNot) {
    Critter& runner = spawnWith("hench", "finale_r1_run", {0, 0, 0.5f});
    Critter& scarper = spawnWith("hench", "finale_r1_scarper exit_near exit_far", {1, 1, 0.5f});
    play(2);
    hit(runner);
    play(3);
    EXPECT_EQ(gamestate("finale_r1_result"), static_cast<float>(runner.getUniqueId()));
    hit(scarper);
    play(3);
    EXPECT_EQ(gamestate("finale_r1_result"), static_cast<float>(runner.getUniqueId()));
    EXPECT_EQ(animOf(runner), anim("wed_ouch_run")) << "a dancer's hit";
}

TEST_F(StageBattleTest, AScarperRunsToTheNearerExitAndLeavesThere) {
    // From x = -2 the near exit is 6 away and the far one 14. It is named second, so taking the
    // first name in the string would send him the wrong way.
    Critter& scarper = spawnWith("hench", "finale_r1_scarper exit_far exit_near", {-2, 0, 0.5f});
    kesh::WeakPtr<Critter> alive_(&scarper);
    ASSERT_TRUE(playUntil([&] { return !alive(alive_); }, 20));

    // Nearer to where it stands, not to the world's origin: from (10, 0) the far exit at x = 12 is the near one.
    Critter& right = spawnWith("hench", "finale_r1_scarper exit_near exit_far", {10, 0, 0.5f});
    // From x = 10 the far exit is 2 away and the near one 18. Measured from the origin the answer
    // would be the other one, 8 against 12.
    EXPECT_EQ(findMission<StageHenchmanScarper>(right)->target, (Vec2f{12, 0}));
    removeCritters();

    // About 0.28 from the exit, near enough to count as being there.
    Critter& there = spawnWith("hench", "finale_r1_scarper exit_near", {-8.2f, 0.2f, 0.5f});
    kesh::WeakPtr<Critter> placed(&there);
    play(2);
    EXPECT_FALSE(alive(placed)) << "placed at its exit it goes on its first update";
}

TEST_F(StageBattleTest, PosersTakeTheMiddleMarksLeftToRightAndAllArriveInOneTime) {
    std::vector<Critter*> posers;
    // Spawned out of order, so that marks handed out by spawn order would give other targets than
    // marks handed out by x.
    for (float x : {5.0f, -2.0f, 1.0f})
        posers.push_back(&spawnWith("hench", "finale_r1_pose poseTime=1", {x, -3, 0.5f}));
    // Marks are read after all the posers are in place, since each one's mark depends on where the
    // others stand.
    play(2);
    std::vector<Vec2f> targets;
    for (Critter* critter : posers)
        targets.push_back(findMission<StageHenchmanPose>(*critter)->target);
    // -2, 1 and 5 go to marks 3, 4 and 5.
    EXPECT_EQ(targets[1], (Vec2f{-2, 0}));
    EXPECT_EQ(targets[2], (Vec2f{0, 0}));
    EXPECT_EQ(targets[0], (Vec2f{2, 0}));
    // The ways differ, about 4.2 units for the poser at x = 5 and 3 for the one at x = -2, so an
    // equal time means unequal speeds.
    const float runTime = findMission<StageHenchmanPose>(*posers[0])->runTime;
    for (Critter* critter : posers)
        EXPECT_EQ(findMission<StageHenchmanPose>(*critter)->runTime, runTime);
}

TEST_F(StageBattleTest, EightPosersAllGetAPlaceAndTheEighthPosesWhereItStands) {
    std::vector<Critter*> posers;
    // They stand at x = -7, -5 and so on up to 7, one more than the seven marks. The seventh, at x
    // = 5, gets the last mark at x = 6, and the eighth keeps its own place.
    for (int i = 0; i < 8; ++i)
        posers.push_back(&spawnWith("hench", "finale_r1_pose", {-7.0f + 2 * i, -3, 0.5f}));
    play(2);
    EXPECT_EQ(findMission<StageHenchmanPose>(*posers[6])->target, (Vec2f{6, 0}));
    EXPECT_EQ(findMission<StageHenchmanPose>(*posers[7])->target, (Vec2f{7, -3}));
}

TEST_F(StageBattleTest, AMirrorFlashesAndSendsItsReflectedShotTowardsTheCameraEachOnceAtItsDelay) {
    constexpr char kFlash[] = "fx_instances/tobrek_theater_fxs/fx_mirror_flash";
    constexpr char kReflect[] = "fx_instances/tobrek_theater_fxs/fx_reflect_hit";
    disc.load(std::string("file:graph{name = '") + kFlash + "', {'transform', 'root'}} file:graph{name = '" + kReflect +
              "', {'transform', 'root'}}");
    // Counts every graph of the resource, so a second start would show as 2.
    const auto started = [&](const char* name) {
        const auto* resource = vorn::findResource<plim::NodeGraphResource>(name);
        return std::ranges::count_if(sim.effectGraphs,
                                     [&](const vorn::EffectGraph* graph) { return graph->getResource() == resource; });
    };
    Critter& mirror = spawnWith(
        "hench", "finale_r1_flash wed_strike_pose flashDelay=0.2 reflectDelay=0.4 reflectDistance=2", {0, 0, 1});
    // The checks come before each tick's time is counted: at 29.97 ticks a second the seventh update is the first at
    // or after 0.2 s, the thirteenth the first at or after 0.4 s.
    tick(6);
    // The sixth update sees 5 / 29.97 = 0.167 s, the seventh 6 / 29.97 = 0.2002 s.
    EXPECT_EQ(started(kFlash), 0);
    tick();
    EXPECT_EQ(started(kFlash), 1);
    // Twelve updates in all: the twelfth sees 0.367 s, and the thirteenth 0.4004 s.
    tick(5);
    EXPECT_EQ(started(kReflect), 0);
    tick();
    ASSERT_EQ(started(kReflect), 1);
    // Two units from the mirror towards the camera at (0, -12, 3); the mirror may have settled on the floor since.
    const Vec3f at = sim.effectGraphs.back()->getEffectOrigin().translation();
    const Vec3f expected = mirror.getPosition() + (Vec3f{0, -12, 3} - mirror.getPosition()).normalized() * 2;
    EXPECT_NEAR((at - expected).length(), 0, 0.05f);
    // More ticks past both delays, to show that neither effect is started again.
    tick(3);
    EXPECT_EQ(started(kFlash), 1);
    EXPECT_EQ(started(kReflect), 1);
}

TEST_F(StageBattleTest, ACertificateHolderHitCostsTheBossOneHealthAndEndsHisRun) {
    lua.run("init_stage_battle(5)");
    // The long poseTime keeps him at his pose, so his mission can't have ended by itself when the
    // hit arrives.
    Critter& holder = spawnWith("hench", "finale_r1_pose attachCert poseTime=3", {0, -3, 0.5f});
    play(3);
    hit(holder);
    play(3);
    EXPECT_EQ(monitorHealth(), 4);
    EXPECT_EQ(findMission<StageHenchmanPose>(holder), nullptr);
}

TEST_F(StageBattleTest, APropTakesThreeHitsOneEachWhateverTheDamageThenTheGuyScarpers) {
    // He enters away from the wings, to which he scarpers.
    Critter& guy = spawnWith("propguy", "finale_r2_prop trapdoor1 wings_left propName=props/fx_prop", {-9, -1, 0.5f});
    play(2);
    StagePropGuy* mission = StagePropGuy::find(&guy);
    ASSERT_NE(mission, nullptr);
    // Three from the trap door towards the camera.
    const Vec2f towardsCamera = (Vec2f{0, -12} - Vec2f{-3, 4}).normalized();
    // In numbers: the direction is (3, -16) / 16.28, about (0.184, -0.983), so three units from
    // the door at (-3, 4) lead to about (-2.45, 1.05).
    EXPECT_NEAR((mission->deliveryPoint - (Vec2f{-3, 4} + towardsCamera * 3)).length(), 0, 1e-4f);
    for (const char* ouch : {"ouch_1", "ouch_2", "ouch_3"}) {
        SCOPED_TRACE(ouch);
        // Each blow does 5 damage but takes one hit point, 3 to 2 to 1 to 0. Counted by damage,
        // the first would already finish the prop.
        hit(guy, 5);
        play(3);
        EXPECT_EQ(animOf(guy), anim(ouch));
        // Outlasts the half-second ouch animation, so the next blow meets him ready. After the
        // third there is no wait, because the mission pointer is read once more below and the
        // mission is replaced when that animation ends.
        if (std::string(ouch) != "ouch_3")
            seconds(0.6f);
    }
    EXPECT_EQ(mission->hitPoints, 0);
    seconds(0.6f);
    EXPECT_EQ(StagePropGuy::find(&guy), nullptr);
    EXPECT_NE(findMission<StageHenchmanScarper>(guy), nullptr) << "the scarper takes his place";
}

TEST_F(StageBattleTest, NewPropGuyRatesTakeHoldWithTheNextSidleAndTheNextScarper) {
    Critter& guy = spawnWith("propguy", "finale_r2_prop trapdoor1 wings_left propName=props/fx_prop", {-9, -1, 0.5f});
    play(2);
    StagePropGuy* mission = StagePropGuy::find(&guy);
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->startPosition, (Vec2f{-9, -1})) << "where he entered, to which he goes back";
    EXPECT_EQ(guy.getBody()->getAnimRate(), 2.0f);
    // The update is looked up like a mission, but running it changes the prop guy's present
    // mission and doesn't put a new one in its place.
    const AIDispatch::MissionFactory update = AIDispatch::findMissionFactory("finale_r2_prop_update");
    ASSERT_NE(update, nullptr);
    // numHits is passed along to show that it is ignored.
    update(&dispatchOf(guy), "sidleRate=4 scarperRate=3 numHits=9");
    EXPECT_EQ(mission->scarperRate, 3.0f);
    EXPECT_EQ(mission->numHits, 3) << "only the two rates";
    play(2);
    EXPECT_EQ(guy.getBody()->getAnimRate(), 2.0f) << "the sidle under way keeps its rate";
    // Sends him back to where he entered, and that new walk is the first to use the rate of 4.
    lua.run("remove_stage_props()");
    play(2);
    EXPECT_EQ(guy.getBody()->getAnimRate(), 4.0f) << "his walk back is a new sidle";

    // The prop's effect sees the hit points it has left.
    vorn::EffectIOArray inputs{};
    ASSERT_NE(guy.getHeldThing(), nullptr);
    guy.getHeldThing()->getEffectIOArrayInput(&inputs);
    EXPECT_EQ(inputs[0], 3.0f);
    // Five damage again costs one hit, so the effect's input goes from 3 to 2.
    hit(guy, 5);
    play(2);
    guy.getHeldThing()->getEffectIOArrayInput(&inputs);
    EXPECT_EQ(inputs[0], 2.0f);

    Critter& stranger = spawnWith("hench", "finale_r1_run", {4, -4, 0.5f});
    update(&dispatchOf(stranger), "sidleRate=8");  // not a prop guy: nothing happens
    EXPECT_EQ(mission->sidleRate, 4.0f);
}

// The front direction is the way to the camera, snapped to the axis with the larger part. At (5,
// 5) the two are equal and y wins; at (-6, 1) x is larger, which gives (-1, 0).
TEST_F(StageBattleTest, WithoutATrapDoorAGuyDeliversToTheOriginAndTheFrontSnapsToY) {
    Critter& guy = spawnWith("propguy", "finale_r2_prop", {-9, 4, 0.5f});
    play(2);
    EXPECT_EQ(StagePropGuy::find(&guy)->deliveryPoint, (Vec2f{0, 0}));
    placeCamera({5, 5, 3});
    EXPECT_EQ(calculateFwdDir({0, 0}), (Vec2f{0, 1}));
    placeCamera({-6, 1, 3});
    EXPECT_EQ(calculateFwdDir({0, 0}), (Vec2f{-1, 0}));
}

TEST_F(StageBattleTest, GruskCyclesHisVulnerablePeeksAndAProtectedOneDoesNotAdvanceThem) {
    // Five animations and then the first again. The counter is static, so it carries on from one
    // Grusk to the next, though each appearance here is a new critter.
    const char* expected[] = {"trap_door_peek_vulnerable",   "trap_door_peek_vulnerable_2",
                              "trap_door_peek_vulnerable_3", "trap_door_peek_vulnerable_4",
                              "trap_door_peek_vulnerable_5", "trap_door_peek_vulnerable"};
    for (const char* peek : expected) {
        Critter& grusk = spawnWith("grusk", "finale_r2_grusk trapdoor2", {3, 4, 1});
        play();
        EXPECT_EQ(animOf(grusk), anim(peek));
        removeCritters();
    }
    // A prop guy who stands at his door protects him.
    Critter& guy = spawnWith("propguy", "finale_r2_prop trapdoor1", {-3, 0, 0.5f});
    // Just past his delivery point, three from the door towards the camera, on his way from where he entered.
    const Vec2f door{-3, 4};
    // 2.8 from the door, just inside the 3 of his delivery point, at about (-2.48, 1.25). He is
    // spawned elsewhere and moved here, because the place where he enters is the one he later goes
    // back to.
    const Vec2f past = door + (Vec2f{0, -12} - door).normalized() * 2.8f;
    guy.warp({past.x, past.y, 0.5f}, guy.getOrient(), nullptr);
    play(2);
    // The protection depends on this, so the test stops here if he doesn't count as standing at
    // the door.
    ASSERT_TRUE(StagePropGuy::find(&guy)->isOverTrapDoor());
    Critter& grusk = spawnWith("grusk", "finale_r2_grusk trapdoor1", {-3, 4, 1});
    play();
    EXPECT_TRUE(animOf(grusk) == anim("trap_door_peek_l") || animOf(grusk) == anim("trap_door_peek_r"));
    // Six vulnerable peeks leave the counter at 1, and the protected one that followed hasn't
    // moved it.
    EXPECT_EQ(StageGruskMission::lastVulnerableAnim, 6 % 5);
}

TEST_F(StageBattleTest, TwoHitsInOneAppearanceCostTheBossOneHealth) {
    lua.run("init_stage_battle(5)");
    Critter& grusk = spawnWith("grusk", "finale_r2_grusk trapdoor2", {3, 4, 1});
    kesh::WeakPtr<Critter> appearance(&grusk);
    play(2);
    hit(grusk);
    play(3);
    // Still the same appearance, three ticks later: the boss loses 5 - 4 = 1 and not 2.
    hit(grusk);
    play(3);
    EXPECT_EQ(monitorHealth(), 4);
    EXPECT_EQ(gamestate("finale_r1_result"), static_cast<float>(grusk.getUniqueId()));
    EXPECT_EQ(animOf(grusk), anim("trap_door_ouch_hide"));
    // A little longer than the half-second hiding animation.
    seconds(0.6f);
    EXPECT_FALSE(alive(appearance)) << "he sinks and is gone";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Six runs, three lengths with two endings each, so that the teardown catches the figures at
// different points of their missions.
TEST_F(StageBattleTest, TheWholeStageLosesItsPlayerOrItsLevelAtAnyMomentCleanly) {
    for (float length : {0.2f, 1.5f, 4.0f}) {
        for (bool playerGoes : {false, true}) {
            SCOPED_TRACE(std::to_string(length) + (playerGoes ? " s, the player gone" : " s"));
            // SetUp() turned drops off; here hits should leave health items, so that the teardown
            // has those to deal with as well.
            PERCENT_PICKUP_CHANCE = 100;
            lua.run("init_stage_battle(4)");
            Critter& child = spawnChild({0, -8, 1});
            const std::pair<const char*, const char*> cast[] = {{"hench", "finale_r1_run ouch"},
                                                                {"hench", "finale_r1_pose attachCert poseTime=1"},
                                                                {"hench", "finale_r1_pose attachMirror"},
                                                                {"hench", "finale_r1_scarper exit_far"},
                                                                {"propguy", "finale_r2_prop trapdoor1 wings_left"},
                                                                {"grusk", "finale_r2_grusk trapdoor1"},
                                                                {"grusk", "finale_r2_grusk trapdoor2"}};
            float x = -6;
            // x is stepped before it is used, so the seven figures stand from -4.5 to 4.5, 1.5
            // apart.
            for (const auto& [species, missions] : cast)
                spawnWith(species, missions, {x += 1.5f, -2, 0.5f});
            for (int tick = 0; tick < static_cast<int>(length * kTicksPerSecond); ++tick) {
                if (tick % 10 == 0) {
                    // The targets are collected before any is struck, because a hit can change the
                    // critter list. They are weak pointers, and each is checked again in case an
                    // earlier blow removed it.
                    std::vector<kesh::WeakPtr<Critter>> targets;
                    for (Critter* critter : Critter::getCritterList())
                        if (critter != &child)
                            targets.emplace_back(critter);
                    for (const kesh::WeakPtr<Critter>& target : targets)
                        if (target.get())
                            hit(*target.get(), 2);
                }
                // The shortest run ends before this tick, so its props are still on stage at the
                // teardown.
                if (tick == 20)
                    lua.run("remove_stage_props()");
                play();
            }
            if (playerGoes) {
                // The simulation's pointer is cleared before the child is destroyed, so nothing
                // can follow it to a dead object. The second that follows makes the missions run
                // without a player.
                sim.activePlayer = nullptr;
                child.destroyThing();
                seconds(1);
            }
            removeCritters();
            cleanupStageBattle();
            // Ticks after the teardown, so that anything left behind would still run before the
            // checks. The next round starts from the same empty stage.
            play(2);
            EXPECT_TRUE(Critter::getCritterList().empty());
            EXPECT_EQ(s_bossHealthTask, nullptr);
        }
    }
}

}  // namespace
}  // namespace game
