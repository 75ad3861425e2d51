/*
 * Checks how a renderable picks its lights, fits a cell's light sources into a few lights of its
 * own, and keeps track of the shadows falling on it. Two paths are kept apart: getLights() chooses
 * among existing lights, those in a cell's list and the static ones, while updateWendleLighting()
 * reads the cell's lighting and produces new lights. The fitted lights depend on earlier updates
 * as well, since a change of cell is blended over several calls. The figure is a box around the
 * origin, so distances and directions can be read straight from the light positions.
 */
#include "elem/vorn/scene/Renderable.h"

#include "elem/gorel/Light.h"
#include "elem/kesh/memory/StackMem.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/scene/Shadow.h"
#include "elem/vorn/world/Sim.h"

#include <gmock/gmock.h>

namespace {

using gorel::Light;
using kesh::Color3f;
using kesh::Vec3f;
using testing::ElementsAre;
using testing::IsEmpty;
using vorn::RenderFlag;

struct Figure : vorn::Renderable {
    Figure() { worldBox = kesh::BoundingBox::around({}, 1); }

    const kesh::BoundingBox& getRenderExtents() const override { return worldBox; }
    std::span<vorn::Cell* const> getCells() override { return cells; }
    bool isACritter() override { return critter; }
    bool receivesShadows() override { return true; }
    // Does no range check, so the index must be below getLightCount().
    const Light& light(int index) { return *getLightIndices()[index]; }

    std::vector<vorn::Cell*> cells;
    bool critter = false;
};

// Unpacks three components, so the same matcher serves both vectors and colours. The tolerance
// applies to the distance between the two, not to each component.
MATCHER_P3(Is, x, y, z, "") {
    const auto [a, b, c] = arg;
    return distance(Vec3f(a, b, c), Vec3f(x, y, z)) < 1e-3f;
}

class Lighting : public testing::Test {
protected:
    // The fixture owns the lights. This body runs before the members are destroyed, so the figure
    // and the cells still exist while their lights are deleted.
    ~Lighting() override {
        for (Light* light : made)
            gorel::deleteLight(light);
    }

    /// A point light has the strength 1 / d².
    Light* make(Light::Type type, const Vec3f& position, const Color3f& color = {1, 1, 1}, bool isStatic = false) {
        Light* light = made.emplace_back(gorel::newLight(0, isStatic, !isStatic));
        light->type = type;
        // For a directional light the position holds its unit direction.
        light->position = light->center = position;
        light->color = color;
        light->setActive(true);
        return light;
    }
    Light* lamp(float x) { return cell.lights.emplace_back(make(Light::Type::Point, {x, 0, 0})); }
    // Is put in no cell, yet getLights() has to find it.
    Light* staticLamp(float x) { return make(Light::Type::Point, {x, 0, 0}, {1, 1, 1}, true); }
    Light* add(vorn::Cell& target, Light::Type type, const Vec3f& position, const Color3f& color) {
        target.lighting.addLight(make(type, position, color));
        return made.back();
    }

    // Each call is one update, so calling it repeatedly also moves a blend between cells forward.
    int relight(vorn::Cell& source) {
        figure.useWendleLights(true);
        figure.updateWendleLighting(&source);
        return figure.getLightCount();
    }

    std::vector<Light*> made;
    vorn::Cell cell, otherCell;
    Figure figure;
};

// The expected order is that of slots, not of strength. The lamps at 3, 9, -9 and 4 fill four
// slots, then the one at 2 takes the slot of the first lamp at 9, the earlier of the two weakest.
// The last lamp at 9 is no stronger than the tied one and stays out. Of the static lamps only the
// nearest, at 5, is added at the end.
TEST_F(Lighting, TheFourStrongestCellLightsAndTheStrongestStaticOneAreChosen) {
    Light* const a = lamp(3);
    lamp(9);
    Light* const tied = lamp(-9);
    Light* const b = lamp(4);
    Light* const strong = lamp(2);
    lamp(9);
    staticLamp(8);
    Light* const sun = staticLamp(5);
    staticLamp(6);
    // A light listed in two cells must be chosen once, and a null entry skipped.
    otherCell.lights = {a, nullptr};
    figure.cells = {&cell, &otherCell};

    figure.getLights(nullptr);
    EXPECT_THAT(figure.lights, ElementsAre(a, strong, tied, b, sun));
    EXPECT_TRUE(figure.passMask.has(RenderFlag::NeedsSetup));
    figure.passMask.clear(RenderFlag::NeedsSetup);
    // Choosing the same lights again must not ask for another setup.
    figure.getLights(nullptr);
    EXPECT_FALSE(figure.passMask.has(RenderFlag::NeedsSetup));
}

TEST_F(Lighting, TheLightCountOnlyShrinksUntilTheLightsAreChosenOrFittedAgain) {
    lamp(2);
    lamp(3);
    figure.getLights(&cell);
    ASSERT_EQ(figure.getLightCount(), 2);
    // Asking for more lights than were chosen changes nothing.
    figure.setLightCount(5);
    EXPECT_EQ(figure.getLightCount(), 2);
    figure.setLightCount(0);
    EXPECT_EQ(figure.getLightCount(), 0);
    figure.getLights(&cell);
    EXPECT_EQ(figure.getLightCount(), 2);

    add(otherCell, Light::Type::Point, {0, 2, 0}, {1, 0, 0});
    add(otherCell, Light::Type::Ambient, {}, {0.1f, 0, 0});
    const int fitted = relight(otherCell);
    ASSERT_GT(fitted, 0);
    figure.setLightCount(0);
    EXPECT_EQ(figure.getLightCount(), 0);
    // A new update brings back the full count, just as getLights() did for chosen lights.
    EXPECT_EQ(relight(otherCell), fitted);
}

TEST_F(Lighting, LightsMustBeActiveInRangeAndMeantForIt) {
    lamp(2)->setActive(false);
    // The box reaches to x = 1, so the gap to this lamp is 4, just more than its radius.
    lamp(5)->radius = 3.9f;
    Light* const forCritters = lamp(2);
    forCritters->flags |= Light::Flag::OnlyForCritters;
    Light* const forScenery = lamp(2);
    forScenery->flags |= Light::Flag::NotForCritters;
    Light* const sun = staticLamp(3);

    figure.getLights(&cell);
    EXPECT_THAT(figure.lights, ElementsAre(forScenery, sun));
    figure.critter = true;
    figure.getLights(&cell);
    EXPECT_THAT(figure.lights, ElementsAre(forCritters, sun));
}

TEST_F(Lighting, FewSourcesBecomeOneLightEachWithTheAmbientLast) {
    add(cell, Light::Type::Point, {0, 2, 0}, {1, 0, 0});
    add(cell, Light::Type::Point, {15, 0, 0}, {1, 1, 1});
    add(cell, Light::Type::Point, {0, 0, 0}, {0, 1, 0});
    add(cell, Light::Type::Directional, {1, 0, 0}, {0, 0, 0.5f});
    add(cell, Light::Type::Ambient, {}, {0.1f, 0, 0});
    add(cell, Light::Type::Ambient, {}, {0.1f, 0.3f, 0});

    // The six sources give four lights. The one at x = 15 has a strength of only 1 / 225 and is
    // dropped, and the two ambient ones are added up into one.
    ASSERT_EQ(relight(cell), 4);
    // The green source sits at the figure's own centre and so has no direction; it is given
    // straight up.
    EXPECT_THAT(figure.light(0).position, Is(0, 0, 1));
    EXPECT_THAT(figure.light(1).color, Is(0, 0, 0.5f));
    // The red source is 2 away, so 1 / 2² leaves a quarter of its colour.
    EXPECT_THAT(figure.light(2).color, Is(0.25f, 0, 0));
    EXPECT_THAT(figure.light(2).position, Is(0, 1, 0));
    EXPECT_EQ(figure.light(2).type, Light::Type::Directional);
    EXPECT_THAT(figure.light(3).color, Is(0.2f, 0.3f, 0));
    EXPECT_EQ(figure.light(3).type, Light::Type::Ambient);
}

TEST_F(Lighting, ManySourcesAreCrossBlendedAndMerged) {
    add(cell, Light::Type::Directional, {0.6f, 0.8f, 0}, {0.1f, 0, 0});
    add(cell, Light::Type::Directional, {0, 1, 0}, {0, 0.3f, 0});
    add(cell, Light::Type::Directional, {1, 0, 0}, {0.4f, 0, 0});
    add(cell, Light::Type::Directional, {0, 0, 1}, {1, 1, 1});

    // The second and the third mix 4 : 3 and 3 : 4, and the fourth lies along the latter mix.
    ASSERT_EQ(relight(cell), 3);
    EXPECT_THAT(figure.light(0).position, Is(0, 0, 1));
    EXPECT_THAT(figure.light(1).position, Is(0.8f, 0.6f, 0));
    // Each part is scaled by the cosine between its source and the mixed direction, then by its
    // share: red gives 0.4 × 0.8 × 4/7, about 0.183, here and 0.4 × 0.6 × 3/7, about 0.103, in the
    // next light. The weakest source adds its 0.1 there undiminished, because its direction is the
    // same.
    EXPECT_THAT(figure.light(1).color, Is(0.4f * 0.8f * 4 / 7, 0.3f * 0.6f * 3 / 7, 0));
    EXPECT_THAT(figure.light(2).position, Is(0.6f, 0.8f, 0));
    EXPECT_THAT(figure.light(2).color, Is(0.4f * 0.6f * 3 / 7 + 0.1f, 0.3f * 0.8f * 4 / 7, 0));
}

TEST_F(Lighting, ASpotFadesBetweenItsCosines) {
    Light* const spot = add(cell, Light::Type::Point, {0, 0, 1}, {1, 1, 1});
    spot->flags |= Light::Flag::Spot;
    spot->outerSpotCosine = -1.25f;
    spot->innerSpotCosine = -0.25f;
    ASSERT_EQ(relight(cell), 1);
    // Fits a cosine of -1 between the spot and the figure: (-1 + 1.25) / (-0.25 + 1.25) = 0.25.
    // With the outer cosine at -0.5 the figure lies outside the cone and gets no light.
    EXPECT_THAT(figure.light(0).color, Is(0.25f, 0.25f, 0.25f));
    spot->outerSpotCosine = -0.5f;
    EXPECT_EQ(relight(cell), 0);
}

TEST_F(Lighting, SourcesBeyondTheScratchMemoryAreLeftOut) {
    for (int i = 0; i < 6; ++i)
        add(cell, Light::Type::Directional, {0, 0, 1}, {1, 1, 1});
    const auto scratch = std::make_unique<std::byte[]>(64);
    kesh::stackAllocInitThread(scratch.get(), 64);
    EXPECT_THAT(relight(cell), testing::AnyOf(1, 2));
    // Detaches the buffer before it is freed at the end of the test. The check above is an EXPECT,
    // so this line is reached even when it fails.
    kesh::stackAllocInitThread(nullptr, 0);
}

TEST_F(Lighting, TheShadowTurnsSlowlyTowardsTheLight) {
    vorn::Shadow shadow;
    figure.shadow = &shadow;
    EXPECT_EQ(relight(cell), 0);
    // Each update keeps 95% of the old direction and adds 5% of the wanted one. In an empty cell
    // that is (1, 1, 0).
    EXPECT_THAT(shadow.direction, Is(0.05f, 0.05f, 0));
    add(cell, Light::Type::Directional, {0, 0, 1}, {0.4f, 0, 0});
    add(cell, Light::Type::Directional, {1, 0, 0}, {0.3f, 0, 0});
    relight(cell);
    // The lights pull by their strength, (0.3, 0, 0.4), or (0.6, 0, 0.8) at unit length. 5% of
    // that is added to 0.95 × 0.05 = 0.0475.
    EXPECT_THAT(shadow.direction, Is(0.0475f + 0.03f, 0.0475f, 0.04f));
}

TEST_F(Lighting, AChangeOfCellBlendsAndTurningBackTakesAsLongAsItHasLasted) {
    vorn::g_secondsPerUpdateTick = 1;
    add(cell, Light::Type::Directional, {1, 0, 0}, {1, 0, 0});
    add(cell, Light::Type::Ambient, {}, {0.5f, 0, 0});
    add(otherCell, Light::Type::Directional, {0, 1, 0}, {0, 1, 0});
    add(otherCell, Light::Type::Directional, {0, 0, 1}, {0, 0, 0.5f});
    add(otherCell, Light::Type::Ambient, {}, {0, 0.5f, 0});
    relight(cell);

    relight(otherCell);
    ASSERT_EQ(relight(otherCell), 3);
    // With a second per tick each update moves the blend by 0.2, so after two it stands at 0.4.
    // The strongest lights of both cells are paired and mixed 0.6 to 0.4, in direction as well as
    // colour. The blue light has no partner and simply fades in, to 0.5 × 0.4.
    EXPECT_THAT(figure.light(0).color, Is(0.6f, 0.4f, 0));
    EXPECT_THAT(figure.light(0).position, Is(0.832f, 0.555f, 0));
    EXPECT_THAT(figure.light(1).color, Is(0, 0, 0.2f));
    EXPECT_THAT(figure.light(2).color, Is(0.3f, 0.2f, 0));

    relight(cell);
    // The way back starts from the mix reached and counts 0.6 as done. One update makes that 0.8:
    // 0.2 × (0.6, 0.4, 0) + 0.8 × (1, 0, 0) = (0.92, 0.08, 0). The second completes it.
    EXPECT_THAT(figure.light(0).color, Is(0.92f, 0.08f, 0));
    relight(cell);
    EXPECT_THAT(figure.light(0).color, Is(1, 0, 0));
}

TEST(ReceivedShadows, FollowAMoveAndEndWithEitherSide) {
    vorn::Cell cell;
    Figure caster;
    // Held by pointer so that it can be destroyed while the shadows still exist.
    auto receiver = std::make_unique<Figure>();
    vorn::Shadow near, far, own;
    near.bounds = own.bounds = {{1, 1, 1}, {2, 2, 2}};
    far.bounds = {{5, 0, 0}, {6, 1, 1}};
    near.caster = far.caster = &caster;
    own.caster = receiver.get();
    cell.shadows = {&near, &far, &own};

    receiver->updateLightsAndShadows(&cell);
    // The near shadow touches the box only at its corner (1, 1, 1), which is enough. The figure's
    // own shadow has the same bounds but is left out.
    EXPECT_THAT(receiver->shadows, ElementsAre(&near));
    receiver->worldBox = far.bounds;
    receiver->updateLightsAndShadows(&cell);
    EXPECT_THAT(receiver->shadows, ElementsAre(&far));
    EXPECT_THAT(near.receivers, IsEmpty());

    caster.critter = receiver->critter = true;
    // A critter takes no shadow from another critter.
    EXPECT_FALSE(receiver->addShadow(&near));

    std::vector<vorn::Shadow> many(10);
    for (vorn::Shadow& shadow : many)
        shadow.fallOn(receiver.get());
    // The far shadow was already held, so ten more would make eleven; the list stops at ten.
    EXPECT_EQ(receiver->shadows.size(), 10u);
    receiver.reset();
    EXPECT_THAT(far.receivers, IsEmpty());
    EXPECT_THAT(many.back().receivers, IsEmpty());
}

}  // namespace
