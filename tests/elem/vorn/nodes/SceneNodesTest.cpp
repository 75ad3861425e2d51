/*
 * Checks how light, camera and platform nodes carry graph attributes over to the objects they own,
 * and how platform messages come back as attributes. Most tests start a graph, take a reference to
 * the node's object, change an attribute and tick, since the object follows at the tick. Messages
 * go the other way and show in the attributes at once, without a tick.
 */
#include "elem/gorel/Light.h"
#include "elem/vorn/nodes/CameraNode.h"
#include "elem/vorn/nodes/LightNode.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/world/Camera.h"
#include "support/GraphTest.h"

namespace vorn {
namespace {

using SceneNodesTest = support::GraphTest;

TEST_F(SceneNodesTest, ALightTakesItsParentsPlaceButNotItsOwnOffset) {
    // The offset of 9 has no effect: the bulb stays at its parent's x of 4, not 13.
    start(R"({"transform", "lamp", translateX = 4,
                 {"light", "bulb", type = "point", localPositionX = 9, colorR = 1, colorG = 0.5, intensity = 3}},
             {"light", "sun", type = "directional"})");
    const gorel::Light& bulb = *node<LightNode>("bulb").getLight();
    EXPECT_EQ(bulb.type, gorel::Light::Type::Point);
    EXPECT_EQ(node<LightNode>("sun").getLight()->type, gorel::Light::Type::Directional);
    EXPECT_EQ(bulb.position, kesh::Vec3f(4, 0, 0));
    EXPECT_EQ(bulb.color.g, 0.5f);
    set("lamp.translateY", 2);
    tick();
    EXPECT_EQ(bulb.position, kesh::Vec3f(4, 2, 0));
}

TEST_F(SceneNodesTest, ACameraIsStackedWhileEnabledAndLooksAlongItsParentsMinusZ) {
    // Unlike a light, the camera does add its own offset: z = 2 from the rig and y = -5 from
    // itself. The attribute `fov` is in radians and the camera's in degrees, so 1 becomes 57.2958.
    start(R"({"transform", "rig", translateZ = 2, {"camera", "view", localPositionY = -5, fov = 1}})");
    const EffectCamera& camera = *node<CameraNode>("view").getCamera();
    // The camera exists from the start but is not on the stack until `enable` is set.
    EXPECT_EQ(cameraStack.getActiveCamera(), nullptr);
    set("view.enable", 1);
    tick();
    EXPECT_EQ(cameraStack.getActiveCamera(), &camera);
    EXPECT_EQ(camera.getPos(), kesh::Vec3f(0, -5, 2));
    EXPECT_NEAR(camera.getFOV(), 57.2957763671875f, 1e-4);
    // A quarter turn about x takes the forward y of a thing to the -z along which a placed camera looks.
    EXPECT_NEAR(camera.getOrient().transformYAxis().z, -1, 1e-5);
    set("view.enable", 0);
    tick();
    EXPECT_EQ(cameraStack.getActiveCamera(), nullptr);
}

TEST_F(SceneNodesTest, APlatformFeelsATouchForATickAndOnlyFromWhatItIsTouchedBy) {
    start(R"({"platform", "step", type = "step", touchedBy = "player"})");
    PlatformNode& step = node<PlatformNode>("step");
    Thing stranger, player;
    player.setFeatures(feature::kPlayer);
    // Neither a missing sender nor a thing without the player feature may set `touch`, because
    // `touchedBy` names the player.
    for (Thing* sender : {static_cast<Thing*>(nullptr), &stranger})
        step.onMessage(TouchMessage(sender, {}, nullptr));
    EXPECT_EQ(get("step.touch"), 0);

    step.onMessage(TouchMessage(&player, {}, nullptr));
    EXPECT_EQ(get("step.touch"), 1);
    tick(2);
    EXPECT_EQ(get("step.touch"), 0);
}

TEST_F(SceneNodesTest, APlatformsGroundTypeFollowsItsSurfaceAttributes) {
    // The flags are sums of bits: a plain platform has 0xc000 + 0x50 = 0xc050, a slippery one
    // 0xc051, water 0xc020 and a pushing field 0xc028. The two field cases need `gameSolid = 0`,
    // as a platform is solid by default.
    constexpr std::uint32_t kNode = 0xc000, kSolid = 0x10 | 0x40, kField = 0x20;
    struct Case {
        const char* attributes;
        std::uint32_t flags;
    };
    for (const auto& [attributes, flags] : {Case{"", kNode | kSolid},
                                            {"slippery = 1", kNode | kSolid | 0x1},
                                            {"gameSolid = 0", kNode},
                                            {"gameSolid = 0, type = \"water\"", kNode | kField},
                                            {"gameSolid = 0, pushEnable = 1, pushX = 2", kNode | 0x8 | kField}}) {
        SCOPED_TRACE(attributes);
        // An empty attribute string leaves a trailing comma, which a Lua table accepts.
        start(std::string(R"({"platform", "deck", )") + attributes + "}");
        EXPECT_EQ(node<PlatformNode>("deck").getPlatform()->getGroundType().flags, flags);
    }
    // A touch link makes a field of what would be nothing.
    start(R"({"platform", "pad", gameSolid = 0}, {"latch", "seen"}, connections = {{"pad.touch", "seen.input"}})");
    EXPECT_EQ(node<PlatformNode>("pad").getPlatform()->getGroundType().flags, kNode | kField);

    set("pad.gameSolid", 1);
    tick();
    EXPECT_EQ(node<PlatformNode>("pad").getPlatform()->getGroundType().flags, kNode | kSolid);
}

TEST_F(SceneNodesTest, APlatformTurnsItsMessagesIntoAttributes) {
    // The links matter here: it is the link on `whack` that makes the platform whackable.
    start(R"({"platform", "lever"}, {"latch", "pulled"}, {"latch", "pushed"},
             connections = {{"lever.whack", "pulled.input"}, {"lever.joystickX", "pushed.input"}})");
    PlatformNode& lever = node<PlatformNode>("lever");
    const Platform& platform = *lever.getPlatform();
    EXPECT_TRUE(platform.hasAnyFeature(feature::kWhackable)) << "its whack is linked";

    lever.onMessage(ActionButtonMessage(nullptr, 0.5f, true));
    EXPECT_EQ(get("lever.actionButton"), 1);
    EXPECT_EQ(get("lever.actionButtonPressure"), 0.5f);
    lever.onMessage(GameOutputMessage(nullptr, 1, 2, 3, 4));
    // 1 + 2 + 3 = 6 for the first three values, and the fourth arrives in `gameOutW`.
    EXPECT_EQ(get("lever.gameOutX") + get("lever.gameOutY") + get("lever.gameOutZ"), 6);
    EXPECT_EQ(get("lever.gameOutW"), 4);

    // A damage message counts as a whack, and like a touch it is gone two ticks later.
    lever.onMessage(Message(MessageType::Damage, nullptr));
    EXPECT_EQ(get("lever.whack"), 1);
    tick(2);
    EXPECT_EQ(get("lever.whack"), 0);

    // The joystick is off until the graph enables it, though its message still arrives.
    lever.onMessage(JoystickMessage(nullptr, 0.25f, 0, true));
    EXPECT_EQ(get("lever.joystickX"), 0.25f);
    EXPECT_FALSE(platform.thingFlags.has(ThingFlag::Joystick));
    set("lever.joystickEnable", 1);
    tick();
    EXPECT_TRUE(platform.thingFlags.has(ThingFlag::Joystick));
    set("lever.joystickEnable", 0);
    tick();
    EXPECT_FALSE(platform.thingFlags.has(ThingFlag::Joystick));
    EXPECT_EQ(get("lever.joystickX"), 0);
}

}  // namespace
}  // namespace vorn
