/*
 * Calls a critter's drawing methods by hand and checks what they leave behind: the opacity handed
 * to its effects, its shadow's strength, its lights, its level of detail and the frame of its last
 * drawing. Most tests go through one helper that makes up the viewing distance, so the critter
 * need not stand that far from a camera. A stub effect records the opacity and keeps its last
 * value when a draw passes none on. The frame rate, the switch that hides the player and the debug
 * option are shared by the whole program, so the tests put them back.
 */
#include "elem/gorel/Light.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/scene/Renderable.h"
#include "elem/vorn/scene/Shadow.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterControl.h"
#include "main/critter/CritterInit.h"
#include "main/framework/FrameClock.h"
#include "support/Screen.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using vorn::RenderFlag;

/// Stands for the drawable of an effect that hangs on a critter.
class EffectDrawable : public vorn::Renderable {
public:
    const kesh::BoundingBox& getRenderExtents() const override { return extents; }
    void setLODAlpha(float value) override { lodAlpha = value; }

    kesh::BoundingBox extents;
    // No opacity is negative, so reading -1 back means that no draw has reached setLODAlpha yet.
    float lodAlpha = -1;
};

class CritterDrawingTest : public support::CritterWorldTest {
protected:
    void SetUp() override {
        disc.describe(R"(
            disc.resources("characters/tiers.res"):body{name = "characters/tiers", lods = {{}, {}, {}}, bones = {{"root"}}}
            disc.resources("characters/tiers_anims.res"):anim{name = "characters/tiers/idle", duration = 1})");
        // "shadowed" borrows the files of "hench" and differs in its clip and shadow keys; "tiers"
        // has a body with three levels and so needs two thresholds.
        defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5, farClip = 30},
                                    tiers = {baseCollisionRadius = 0.5, lodThreshold0 = 10, lodThreshold1 = 20},
                                    shadowed = {resourceName = "hench", baseCollisionRadius = 0.5, farClip = 100,
                                                alwaysDrawShadow = true}})");
        screen.beginFrame();
    }
    void TearDown() override { screen.endFrame(); }

    /// Draws the critter in one pass as seen from that far away, and returns the opacity its effects were given.
    float drawAt(Critter& critter, float distance, vorn::RenderPass pass = RenderFlag::Opaque) {
        // Only the renderable and the distance are filled in. The result is whatever the effect
        // last received, so a skipped draw returns the value of an earlier one.
        vorn::RenderableInfo info;
        info.renderable = &critter;
        info.extentDistance = distance;
        critter.renderSelf(pass, info);
        return effect.lodAlpha;
    }

    support::Screen screen;
    EffectDrawable effect;
};

TEST_F(CritterDrawingTest, ItFadesOutOverTheLastStretchBeforeItsFarClip) {
    Critter& critter = spawn("hench", {0, 0, 1});
    critter.registerEffectRenderable(&effect);
    EXPECT_FLOAT_EQ(drawAt(critter, 10), 1.0f);
    // The clip is at 30, so 0.8 fits a straight fade over the last 5 units: (30 - 26) / 5.
    EXPECT_FLOAT_EQ(drawAt(critter, 26), 0.8f);
    EXPECT_EQ(critter.getCameraDistance(), 26);
    // Beyond the clip it is not drawn, and its effects keep the opacity that they had.
    EXPECT_FLOAT_EQ(drawAt(critter, 31), 0.8f);

    // The critter's own alpha scales the fade: 0.5 * 1 at distance 10.
    critter.alpha = 0.5f;
    EXPECT_FLOAT_EQ(drawAt(critter, 10), 0.5f);
    critter.deregisterEffectRenderable(&effect);
    // Still registered, the effect would now get 0.5 * 0.8 = 0.4; the old 0.5 shows that it was
    // left out.
    EXPECT_FLOAT_EQ(drawAt(critter, 26), 0.5f);
}

TEST_F(CritterDrawingTest, AHiddenCritterStillKeepsItsShadowUpToDateButIsNotDrawn) {
    Critter& critter = spawn("hench", {0, 0, 1});
    ASSERT_NE(critter.shadow, nullptr);
    critter.registerEffectRenderable(&effect);
    critter.visible = false;
    const int drawnBefore = critter.getLastRenderFrame();
    // Moves the clock on, so that a draw that counts would show as a different last render frame.
    gFrameCount = drawnBefore + 5;
    for (RenderFlag pass : {RenderFlag::Opaque, RenderFlag::Transparent})
        EXPECT_FLOAT_EQ(drawAt(critter, 12.5f, pass), -1.0f) << "its effects are not shown";
    EXPECT_FLOAT_EQ(critter.shadow->strength, 0.5f) << "half way through the shadow's fade from 10 to 15";
    EXPECT_EQ(critter.getLastRenderFrame(), drawnBefore);

    critter.visible = true;
    // The same critter, once visible, passes its opacity on and takes the current frame count as
    // its last render frame.
    EXPECT_FLOAT_EQ(drawAt(critter, 5), 1.0f);
    EXPECT_FLOAT_EQ(critter.shadow->strength, 1.0f);
    EXPECT_EQ(critter.getLastRenderFrame(), drawnBefore + 5);
}

TEST_F(CritterDrawingTest, TheDarkPassDrawsTheCritterWithoutLights) {
    Critter& critter = spawn("hench", {0, 0, 1});
    gorel::Light* light = gorel::newLight(0, false, true);
    light->type = gorel::Light::Type::Point;
    light->position = light->center = {0, 2, 1};
    light->color = {1, 1, 1};
    light->setActive(true);
    vorn::Cell cell;
    cell.lighting.addLight(light);
    critter.updateWendleLighting(&cell);
    // Without a light gathered from the cell first, the count of 0 after the dark pass would prove
    // nothing.
    ASSERT_GT(critter.getLightCount(), 0);
    critter.renderSelfShader(RenderFlag::Dark, nullptr);
    EXPECT_EQ(critter.getLightCount(), 0);
    gorel::deleteLight(light);
}

TEST_F(CritterDrawingTest, ThePlayerCameraCanHideThePlayer) {
    Critter& player = spawnPlayer("hench", {0, 0, 1});
    player.registerEffectRenderable(&effect);
    // Hiding still reaches the effects, with opacity 0, unlike `visible = false`, which leaves
    // them untouched.
    g_hidePlayerCameraFocus = true;
    EXPECT_FLOAT_EQ(drawAt(player, 2), 0.0f);
    g_hidePlayerCameraFocus = false;
    EXPECT_FLOAT_EQ(drawAt(player, 2), 1.0f);
}

TEST_F(CritterDrawingTest, ItsShadowWeakensFromTenToFifteenUnitsAwayUnlessItIsAlwaysDrawn) {
    Critter& critter = spawn("hench", {0, 0, 1});
    ASSERT_NE(critter.shadow, nullptr);
    const struct {
        // The strengths follow (15 - distance) / 5, held between 0 and 1: 5 gives 2, cut to 1;
        // 12.5 gives 0.5; 20 gives -1, raised to 0.
        float distance;
        float strength;
    } cases[] = {{5, 1}, {12.5f, 0.5f}, {15, 0}, {20, 0}};
    for (const auto& c : cases) {
        drawAt(critter, c.distance);
        EXPECT_FLOAT_EQ(critter.shadow->strength, c.strength) << c.distance;
    }
    // At 20 units the ordinary critter's shadow has gone, so full strength here comes from
    // alwaysDrawShadow.
    Critter& shadowed = spawn("shadowed", {3, 0, 1});
    drawAt(shadowed, 20);
    EXPECT_FLOAT_EQ(shadowed.shadow->strength, 1.0f);
}

TEST_F(CritterDrawingTest, TheLevelOfDetailMovesALevelInHalfASecond) {
    const float frameRate = gFrameRate;
    // At 30 frames a second half a second is 15 draws, so each draw may move the level by 1/15.
    gFrameRate = 30;
    Critter& critter = spawn("tiers");
    ASSERT_EQ(critter.getBody()->getLODCount(), 3);
    drawAt(critter, 5);
    EXPECT_EQ(critter.getLod(), 0);
    // It is never more than a level from where it should be, and it takes half a second for a level.
    drawAt(critter, 25);
    // Distance 25 is past both thresholds, which asks for level 2. One step from 0 would give
    // 1/15, but the limit of one level behind lifts it straight to 1.
    EXPECT_FLOAT_EQ(critter.getLod(), 1);
    for (int frame = 1; frame < 15; ++frame)
        drawAt(critter, 25);
    // 14 more draws give 1 + 14/15, just short of 2; the next one completes the level.
    EXPECT_LT(critter.getLod(), 2);
    drawAt(critter, 25);
    EXPECT_FLOAT_EQ(critter.getLod(), 2);
    // Between the thresholds the level wanted is 1, and the way back is stepped too.
    drawAt(critter, 15);
    EXPECT_FLOAT_EQ(critter.getLod(), 2 - 1.0f / 15);

    kesh::DebugOption lodOn("LOD on");
    // The critter sees a value set through this local object, so the option is shared by name.
    // Switched off, it gives level 1 at once, although the distance asks for 2 and a step would be
    // only 1/15.
    lodOn.set(0);
    drawAt(critter, 25);
    EXPECT_FLOAT_EQ(critter.getLod(), 1);
    lodOn.set(1);
    gFrameRate = frameRate;
}

TEST_F(CritterDrawingTest, BeingDrawnKeepsAFarCritterAwake) {
    placeCamera({100, 0, 0});
    defineSpecies(R"(species = {sleeper = {resourceName = "hench", baseCollisionRadius = 0.5, awakeDistance = 10}})");
    // Returns the id and not a reference, because a sleeper may be deleted during the ticks and
    // only a lookup can tell.
    const auto sleeper = [] {
        CritterInit init;
        init.species = findSpecies("sleeper");
        init.control = new CritterControl;
        return newCritter(init)->getUniqueId();
    };
    const std::uint32_t drawn = sleeper();
    const std::uint32_t undrawn = sleeper();
    for (int frame = 0; frame < 90; ++frame) {
        // Looked up afresh each frame, since a pointer kept across tick() could dangle. The
        // distance of 50 is well beyond the awakeDistance of 10, so only the drawing sets this
        // critter apart from its twin.
        if (Critter* critter = Critter::findCritter(drawn))
            drawAt(*critter, 50);
        tick();
    }
    EXPECT_NE(Critter::findCritter(drawn), nullptr);
    EXPECT_EQ(Critter::findCritter(undrawn), nullptr);
}

}  // namespace
}  // namespace game
