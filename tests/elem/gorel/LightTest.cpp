/*
 * Tests lights: how intensity shapes a point light, how the global list numbers its lights, and
 * which lights of a list reach the graphics state. The list outlives a test, so lights made with
 * `newLight` must be deleted again.
 */
#include "elem/gorel/Light.h"

#include "elem/gorel/GXShadow.h"
#include "elem/gorel/Transforms.h"

#include <gtest/gtest.h>

namespace {

using namespace gorel;
using kesh::Color4f;
using kesh::Vec3f;

TEST(Light, APointLightsIntensitySetsItsFalloffAndSign) {
    Light light;
    light.type = Light::Type::Point;
    light.setIntensity(-2);
    light.setColor({1, 0.5f, 0});
    light.setPos({1, 0, 0});
    EXPECT_TRUE(light.isActive());
    // Only the sign of the intensity goes into the colour; its size goes into the radius, as a
    // square root.
    EXPECT_EQ(light.color, kesh::Color3f(-1, -0.5f, 0));
    EXPECT_FLOAT_EQ(light.radius, 0.03f * std::sqrt(2.0f));
    // At distance 2 this is 2 / 2² / 10000 = 1 / 20000, positive although the intensity is
    // negative.
    EXPECT_FLOAT_EQ(light.calculateIntensity(Vec3f(1, 2, 0)), 1 / 20000.0f);

    // An intensity this small switches the light off and zeroes its radius.
    light.setIntensity(0.0005f);
    EXPECT_FALSE(light.isActive());
    EXPECT_EQ(light.radius, 0);
}

TEST(Light, DeletingAStaticLightRenumbersThoseAfterIt) {
    Light *first = newLight(9, true, false), *second = newLight(9, true, false), *third = newLight(9, true, false);
    Light *moving = newLight(7, false, false), *unlisted = newLight(0, true, true);
    deleteLight(unlisted);
    deleteLight(second);
    EXPECT_EQ(getLightCount(), 3);
    EXPECT_EQ(getStaticLightCount(), 2);
    // The third static light moves from 3 to 2, whereas the moving light keeps the 7 it was made
    // with.
    EXPECT_EQ(getLightByIndex(2), third);
    EXPECT_EQ(getStaticLight(1), third);
    EXPECT_EQ(getLightByIndex(7), moving);
    EXPECT_EQ(getLightByIndex(3), nullptr);
    for (Light* light : {first, third, moving})
        deleteLight(light);
}

TEST(Light, ActivationSkipsBlackLightsAndThoseOverTheLimits) {
    std::array<Light, 8> lights;
    std::array<Light*, 8> list;
    for (int i = 0; i < 8; ++i) {
        lights[i].type = i < 5 ? Light::Type::Directional : Light::Type::Point;
        // The x position doubles as a tag that shows below which lights were sent.
        lights[i].position = Vec3f(i, 0, 0);
        list[i] = &lights[i];
    }
    lights[0].setColor({0, 0, 0});
    setViewMatrixLowLevel(kesh::Mat4f::fromTranslation({10, 0, 0}));
    activateLights(8, list.data(), Color4f::WHITE, Color4f::WHITE, Color4f::BLACK, false);

    const gx::Lighting& lighting = *GXShadow::mirror().lighting;
    std::vector<float> sent;
    for (int i = 0; i < lighting.lightCount; ++i)
        sent.push_back(lighting.lights[i].position[0]);
    // Light 0 is black, and 4 exceeds the three directional lights allowed. Of the point lights 5
    // and 6 are sent and 7 is dropped. The view's shift of 10 applies to points, not to
    // directions.
    EXPECT_EQ(sent, (std::vector<float>{1, 2, 3, 15, 16}));
    // The primary direction comes from light 1, the first that is not black.
    EXPECT_EQ(gorel_internals::g_primaryLightDir, Vec3f(1, 0, 0));
}

}  // namespace
