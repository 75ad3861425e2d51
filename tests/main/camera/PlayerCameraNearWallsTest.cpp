#include "main/camera/PlayerCamera.h"

#include "elem/kesh/math/Scalar.h"
#include "elem/records/CollisionSectionResource.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Platform.h"
#include "main/critter/Critter.h"
#include "main/framework/GameController.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace game {
namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kFrame = 1.0f / 60;

struct Box {
    kesh::Vec3f min;
    kesh::Vec3f max;

    bool contains(const kesh::Vec3f& p) const {
        return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y && p.z > min.z && p.z < max.z;
    }
    /// Whether the segment from `a` to `b` passes through the inside of the box.
    bool crossedBy(const kesh::Vec3f& a, const kesh::Vec3f& b) const {
        float enter = 0;
        float leave = 1;
        const float from[3] = {a.x, a.y, a.z};
        const float to[3] = {b.x, b.y, b.z};
        const float low[3] = {min.x, min.y, min.z};
        const float high[3] = {max.x, max.y, max.z};
        for (int axis = 0; axis < 3; ++axis) {
            const float d = to[axis] - from[axis];
            if (d == 0) {
                if (from[axis] <= low[axis] || from[axis] >= high[axis])
                    return false;
                continue;
            }
            float t0 = (low[axis] - from[axis]) / d;
            float t1 = (high[axis] - from[axis]) / d;
            if (t0 > t1)
                std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        return enter < leave;
    }
};

/// A character's place is the middle of her body, which for the child 1.5 tall is 0.75 above her feet.
constexpr kesh::Vec3f kMiddle{0, 0, 0.75f};

/// Where the child's feet are and which way she faces in one frame, and where the C-stick is.
struct Pose {
    kesh::Vec3f at;
    float heading;
    float stick = 0;
};

/// A scene of boxes on an open floor, a child 1.5 tall and where she goes frame by frame.
struct Scene {
    const char* what;
    std::vector<Box> boxes;
    int frames;
    std::function<Pose(int frame)> pose;
    /// Where no way leads round her, one cut is allowed.
    int cutsAllowed = 0;
    /// How far the stick, where it is held, must turn the camera.
    float leastStickTurn = 0;
    /// The share of frames in which the near plane may reach into a box.
    float nearPlaneShare = 0.02f;
    /// How many resets may start; none where nothing behind her calls for one.
    int resetsAllowed = 1000;
    /// How far the heading may end from where it began, where the camera should rise rather than go round her.
    float headingKept = 4 * kHalfPi;
};

/// What a run of a scene measured, frame by frame at 60 frames a second.
struct Record {
    int eyeInside = 0;
    int nearPlaneInside = 0;
    int cuts = 0;
    int reversals = 0;
    int longestReset = 0;
    int resets = 0;
    float stickTurn = 0;
    float headingChange = 0;
};

/// The camera's offset behind and above her: the defaults, 3 behind and 0.5 up, or the disc's, 6 behind and 0.2 down.
struct Offsets {
    const char* what;
    float behind;
    float up;
};

/// A solid platform at the origin made of the collision record `name`, which the file `file` holds.
std::unique_ptr<vorn::Platform> solidPlatform(const char* file, const char* name, kesh::VAllocator* allocator) {
    wendle::loadResFile(file, wendle::Cache::Level);
    auto platform = std::make_unique<vorn::Platform>(vorn::PlatformInit{
        .collision = vorn::findResource<plim::CollisionSectionResource>(name), .allocator = allocator});
    platform->setMatrix(kesh::Mat4f::identity);
    platform->setGroundType({plim::collision::kSolid | plim::collision::kAny});
    return platform;
}

class PlayerCameraNearWallsTest : public support::CritterWorldTest,
                                  public testing::WithParamInterface<std::tuple<Scene, Offsets>> {
protected:
    PlayerCameraNearWallsTest() {
        vorn::GameStateVar::set("* camera/player offset/y", -std::get<1>(GetParam()).behind);
        vorn::GameStateVar::set("* camera/player offset/z", std::get<1>(GetParam()).up);
        addFloor();
        std::string lua = R"(disc.resources("scene.res"):collision{name = "scene", surfaces = {{boxes = {)";
        for (const Box& box : scene().boxes) {
            lua += "{{" + std::to_string(box.min.x) + "," + std::to_string(box.min.y) + "," +
                   std::to_string(box.min.z) + "},{" + std::to_string(box.max.x) + "," + std::to_string(box.max.y) +
                   "," + std::to_string(box.max.z) + "}},";
        }
        lua += "}}}}";
        disc.describe(lua);
        platform = solidPlatform("scene.res", "scene", sim.highPriAllocator);
        defineSpecies("species = {child = {baseCollisionRadius = 0.3, collisionAspectRatio = 2.5}}");
        child = &spawn("child");
    }
    ~PlayerCameraNearWallsTest() override {
        getGameController() = {};
        vorn::GameStateVar::set("* camera/player offset/y", -3);
        vorn::GameStateVar::set("* camera/player offset/z", 0.5f);
    }

    static const Scene& scene() { return std::get<0>(GetParam()); }

    bool inside(const kesh::Vec3f& p) const {
        for (const Box& box : scene().boxes) {
            if (box.contains(p))
                return true;
        }
        return false;
    }
    bool crossed(const kesh::Vec3f& a, const kesh::Vec3f& b) const {
        for (const Box& box : scene().boxes) {
            if (box.crossedBy(a, b))
                return true;
        }
        return false;
    }

    /// The picture's near plane is 0.25 ahead of the eye, 80 degrees across, 4:3.
    bool nearPlaneInside() const {
        const kesh::Vec3f eye = camera.getEyePos();
        const float halfWidth = 0.25f * std::tan(kesh::degToRad(40));
        for (float across : {-halfWidth, halfWidth}) {
            for (float up : {-0.75f * halfWidth, 0.75f * halfWidth}) {
                if (crossed(eye, camera.localToWorld({across, 0.25f, up})))
                    return true;
            }
        }
        return false;
    }

    Record run() {
        const Scene& s = scene();
        // The count of blocked frames, shared by every camera, starts again at a clear view.
        child->warp({40, 40, 0.75f}, kesh::Quat4f::identity, &cell);
        camera.setFocus(child);
        Pose pose = s.pose(0);
        child->warp(pose.at + kMiddle, vorn::coords::orient(pose.heading, 0, 0), &cell);
        camera.setFocus(child);
        camera.resetPosition();
        Record record;
        const float first = heading();
        float last = first;
        float lastTurn = 0;
        int reset = 0;
        for (int frame = 1; frame <= s.frames; ++frame) {
            pose = s.pose(frame);
            child->warp(pose.at + kMiddle, vorn::coords::orient(pose.heading, 0, 0), &cell);
            getGameController().cStick = {pose.stick, 0};
            camera.update(kFrame);
            record.eyeInside += inside(camera.getEyePos());
            record.nearPlaneInside += nearPlaneInside();
            const float turn = kesh::wrapAngle(heading() - last);
            last = heading();
            if (pose.stick != 0) {
                record.stickTurn += turn;
            } else if (std::fabs(turn) > kesh::degToRad(6)) {
                ++record.cuts;
            }
            if (std::fabs(turn) > kesh::degToRad(0.2f)) {
                record.reversals += lastTurn * turn < 0;
                lastTurn = turn;
            }
            reset = camera.getMode() == PlayerCamera::Mode::Reset ? reset + 1 : 0;
            record.resets += reset == 1;
            record.longestReset = std::max(record.longestReset, reset);
        }
        record.headingChange = std::fabs(kesh::wrapAngle(heading() - first));
        return record;
    }

    float heading() const { return vorn::coords::heading(camera.getOrient()); }

    std::unique_ptr<vorn::Platform> platform;
    vorn::Cell cell;
    Critter* child = nullptr;
    PlayerCamera camera;
};

TEST_P(PlayerCameraNearWallsTest, TheCameraSwingsRoundHerWithTheEyeOutOfTheWalls) {
    const Scene& s = scene();
    const Record record = run();
    EXPECT_EQ(record.eyeInside, 0) << "frames with the eye inside a box";
    EXPECT_LE(record.nearPlaneInside, s.frames * s.nearPlaneShare) << "frames with the near plane inside a box";
    EXPECT_LE(record.cuts, s.cutsAllowed) << "frames that turned more than 6 degrees without the stick";
    EXPECT_LE(record.reversals, 4);
    EXPECT_LE(record.longestReset, 120) << "frames of the longest reset";
    EXPECT_GE(std::fabs(record.stickTurn), s.leastStickTurn) << "the stick does not turn the camera";
    EXPECT_LE(record.resets, s.resetsAllowed) << "swings round behind her";
    EXPECT_LE(record.headingChange, s.headingKept) << "went round her rather than up";
}

/// Her feet at `from`, facing `start` as the camera is put behind her; then going to `to` in `frames`, facing
/// `heading`, and standing there.
std::function<Pose(int)> walk(kesh::Vec3f from, kesh::Vec3f to, int frames, float start, float heading,
                              float stick = 0) {
    return [=](int frame) {
        const float share = std::min(1.0f, static_cast<float>(frame) / frames);
        return Pose{from + (to - from) * share, frame > 0 ? heading : start, frame > 0 ? stick : 0};
    };
}

// Headings: 0 faces +Y, a quarter turn faces -X. Walls are 6 high, too high for a lift to see over.
const Box kWestWall{{-0.2f, -5, 0}, {0, 5, 6}};
const Box kSouthWall{{-5, -0.2f, 0}, {5, 0, 6}};

std::vector<Box> closedCorridor() {
    return {{{-0.7f, -10, 0}, {-0.5f, 10, 6}}, {{0.5f, -10, 0}, {0.7f, 10, 6}}, {{-0.7f, -4.2f, 0}, {0.7f, -4, 6}}};
}

std::vector<Box> postRow() {
    std::vector<Box> posts;
    for (float y = -4; y <= 6; y += 1)
        posts.push_back({{0.55f, y - 0.05f, 0}, {0.65f, y + 0.05f, 6}});
    return posts;
}

const Scene kScenes[] = {
    // She walks towards the camera, which follows behind her into the corner.
    Scene{"WalkingIntoACorner",
          {kWestWall, kSouthWall},
          360,
          walk({2.5f, 2.5f, 0}, {0.4f, 0.4f, 0}, 90, -kHalfPi / 2, 3 * kHalfPi / 2)},
    // Facing out of the corner, she backs into it, and the camera behind her into the corner.
    Scene{"BackingIntoACorner",
          {kWestWall, kSouthWall},
          360,
          walk({2.5f, 2.5f, 0}, {0.4f, 0.4f, 0}, 120, -kHalfPi / 2, -kHalfPi / 2)},
    // Her back to the west wall, she backs along the south wall into the corner, facing along it.
    Scene{"BackingAlongAWallIntoACorner",
          {kWestWall, kSouthWall},
          360,
          walk({3, 0.4f, 0}, {0.4f, 0.4f, 0}, 120, -kHalfPi, -kHalfPi)},
    // She walks back along the south wall into the corner and turns to face along it.
    Scene{"FacingAlongAWallInACorner",
          {kWestWall, kSouthWall},
          360,
          [](int frame) {
              const float share = std::min(1.0f, frame / 90.0f);
              return Pose{{3 - 2.6f * share, 0.4f, 0}, frame == 0 || frame > 100 ? -kHalfPi : kHalfPi};
          }},
    // A corridor 1 wide closed 4 behind the camera: she walks, then runs, towards the camera.
    Scene{"WalkingDownAClosedCorridor", closedCorridor(), 360, walk({0, 1, 0}, {0, -3.5f, 0}, 120, 0, 2 * kHalfPi), 1},
    Scene{"RunningDownAClosedCorridor", closedCorridor(), 240, walk({0, 1, 0}, {0, -3.5f, 0}, 50, 0, 2 * kHalfPi), 1},
    // A row of thin posts beside her, with the camera on their side as she walks along them.
    Scene{"ARowOfPosts", postRow(), 300, walk({0, -3, 0}, {0, 4, 0}, 300, kHalfPi / 1.5f, 0)},
    // In a doorway 1 wide with the C-stick held.
    Scene{"ADoorwayWithTheStickHeld",
          {{{-5, 0, 0}, {-0.5f, 0.2f, 6}}, {{0.5f, 0, 0}, {5, 0.2f, 6}}},
          222,
          walk({0, 0.1f, 0}, {0, 0.1f, 0}, 1, 0, 0, 1),
          0,
          kHalfPi},
    // Along a wall with the camera on its side and the stick turning it into the wall.
    Scene{"AlongAWallWithTheStickIntoIt",
          {{{0.9f, -10, 0}, {1.1f, 10, 6}}},
          300,
          [](int frame) {
              return Pose{{0.4f, -3 + 6 * frame / 300.0f, 0}, frame == 0 ? -kHalfPi / 3 : 0, frame > 30 ? -1.0f : 0.0f};
          }},
    // A block 1 high and 2 deep, 0.5 behind her, that a lift sees over.
    Scene{"ADeepLowBlockBehindHer", {{{-1, -2.5f, 0}, {1, -0.5f, 1}}}, 240, walk({0, 0, 0}, {0, 0, 0}, 1, 0, 0)},
    // A block 1 high, 12 wide and 8.5 deep, 0.5 behind her: the camera rises over it.
    Scene{"AWideLowBlockBehindHer",
          {{{-6, -9, 0}, {6, -0.5f, 1}}},
          240,
          walk({0, 0, 0}, {0, 0, 0}, 1, 0, 0),
          0,
          0,
          0.02f,
          1000,
          kesh::degToRad(10)},
    // Under a roof 0.2 above her middle she turns on the spot, and the stick turns the camera for half a second:
    // nothing swings it back behind her.
    Scene{"TurningUnderALowRoof",
          {{{-5, -5, 0.95f}, {5, 5, 1.05f}}},
          720,
          [](int frame) {
              return Pose{{0, 0, 0}, kesh::wrapAngle(frame * 0.01f), frame > 400 && frame <= 430 ? 1.0f : 0.0f};
          },
          0,
          0,
          0.02f,
          0},
};

INSTANTIATE_TEST_SUITE_P(PlayerCamera, PlayerCameraNearWallsTest,
                         testing::Combine(testing::ValuesIn(kScenes), testing::Values(Offsets{"ThreeBehind", 3, 0.5f},
                                                                                      Offsets{"SixBehind", 6, -0.2f})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).what) + std::get<1>(info.param).what;
                         });

/// A child 1.5 tall with a body, so that, as in the game, she is in the air whenever her feet are above the ground
/// found below them; her feet 0.75 below her middle, her head's centre 1.3 above them.
class PlayerCameraJumpTest : public support::CritterWorldTest {
protected:
    PlayerCameraJumpTest() {
        addFloor();
        disc.describe(R"(
            disc.resources("characters/jumper.res"):body{name = "characters/jumper", lods = {},
                bones = {{"root", size = 0.3}, {"head", parent = "root", translate = {0, 0, 0.55}, size = 0.2}},
                markers = {{"m_anchor", translate = {0, 0, -0.75}}, {"m_head", translate = {0, 0, 0.55}}}}
            disc.resources("characters/jumper_anims.res"):anim{name = "characters/jumper/idle", duration = 1}
            disc.resources("wall.res"):collision{name = "wall", surfaces = {{boxes = {{{-5, -0.2, 0}, {5, 0, 6}}}}}})");
        wall = solidPlatform("wall.res", "wall", sim.highPriAllocator);
        defineSpecies(R"(species = {child = {resourceName = "jumper", baseCollisionRadius = 0.3,
                                             collisionAspectRatio = 2.5}})");
        child = &spawn("child");
    }
    ~PlayerCameraJumpTest() override { getGameController() = {}; }

    /// Whether the point is within the picture, 80 degrees across and 4:3.
    bool inPicture(const kesh::Vec3f& point) const {
        const kesh::Vec3f p = camera.worldToLocal(point);
        const float across = std::tan(kesh::degToRad(camera.getFOV()) / 2);
        return p.y > 0 && std::fabs(p.x) < p.y * across && std::fabs(p.z) < p.y * across * 0.75f;
    }

    std::unique_ptr<vorn::Platform> wall;
    vorn::Cell cell;
    Critter* child = nullptr;
    PlayerCamera camera;
};

// Her back to a wall 1.5 behind her, which keeps the eye close to her, she stands a second and then jumps 1.2 high for
// 0.8 s: in every frame her head and her feet are in the picture.
TEST_F(PlayerCameraJumpTest, HerWholeHeightStaysInThePictureWhenSheJumpsBesideAWall) {
    const kesh::Vec3f feet{0, 1.5f, 0};
    child->warp(feet + kMiddle, kesh::Quat4f::identity, &cell);
    camera.setFocus(child);
    camera.resetPosition();
    constexpr int kStand = 60;
    constexpr int kJump = 48;
    float highest = 0;
    int inAir = 0;
    int headOut = 0;
    int feetOut = 0;
    for (int frame = 1; frame <= kStand + kJump + 30; ++frame) {
        const float share = std::clamp(static_cast<float>(frame - kStand) / kJump, 0.0f, 1.0f);
        const kesh::Vec3f at = feet + kesh::Vec3f{0, 0, 4 * 1.2f * share * (1 - share)};
        child->warp(at + kMiddle, kesh::Quat4f::identity, &cell);
        camera.update(kFrame);
        vorn::CameraTargetInfo info;
        child->getCameraTargetInfo(&info);
        inAir += info.inAir;
        highest = std::max(highest, at.z);
        headOut += !inPicture(at + kesh::Vec3f{0, 0, 1.5f});
        feetOut += !inPicture(at);
    }
    EXPECT_EQ(headOut, 0) << "frames with her head out of the picture";
    EXPECT_EQ(feetOut, 0) << "frames with her feet out of the picture";
    EXPECT_GE(highest, 1.0f);
    EXPECT_GE(inAir, kJump / 2) << "frames in which she is in the air";
    EXPECT_LT(camera.getEyePos().y, 1.5f) << "the eye is not between her and the wall";
}

}  // namespace
}  // namespace game
