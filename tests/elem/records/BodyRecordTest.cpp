// What the body and animation writers lay down, against bytes written out by hand.
#include "elem/records/BodyResource.h"
#include "mkdisc/Description.h"
#include "support/HandMadeBytes.h"

#include <gmock/gmock.h>

#include <optional>

namespace plim {
namespace {

using mkdisc::Bytes;
using support::handMade;
using testing::ElementsAreArray;

constexpr std::uint32_t kOne = 0x3F800000;

class BodyWriterTest : public testing::Test {
protected:
    mkdisc::ByteSpan describe(const std::string& call, const char* name, TypeCode type) {
        description.emplace("", "test.lua").run("disc.resources('test.res'):" + call);
        return description->resourceFiles().begin()->second.bytesOf(name, type);
    }

    std::optional<mkdisc::Description> description;
};

TEST_F(BodyWriterTest, ASkeletonIsLaidOutAsItsTables) {
    // The body, then its bone of 160 bytes, the bone's name, the marker of 52 bytes, its name and the empty list of
    // levels of detail. Rest values are the rotation (x, y, z, w), scale, weight, translation and size.
    // clang-format off
    const Bytes expected = handMade(248, {
        {0, 1}, {4, 24}, {8, 0}, {12, 236}, {16, 1}, {20, 172}, {24, 168},
        {28, 160}, {36, 0xFFFF0000}, {56, kOne}, {72, kOne},                   // name, parent, axis, orient
        {88, kOne}, {92, kOne}, {96, kOne}, {100, kOne}, {104, kOne},           // rest: w, scale, weight
        {108, kOne}, {112, 0x40000000}, {116, 0x40800000}, {120, 0x3F000000},  // translation (1, 2, 4), size 0.5
        {124, kOne}, {144, kOne}, {164, kOne},                                  // skinning matrix: the bind pose
        {172, 0xBF800000}, {176, 0xC0000000}, {180, 0xC0800000}, {184, kOne},  // undone
        {188, 0x72000000},                                                      // "r"
        {192, 52}, {208, kOne}, {212, kOne}, {216, kOne}, {220, kOne}, {224, kOne}, {236, 0x40400000},
        {244, 0x6D000000},                                                      // "m"
    });
    // clang-format on
    const mkdisc::ByteSpan bytes = describe(R"(body{name = "b", rootMotion = "m", lods = {},
        bones = {{"r", translate = {1, 2, 4}, size = 0.5}}, markers = {{"m", translate = {0, 0, 3}}}})",
                                            "b", BodyResource::kTypeCode);
    EXPECT_THAT(bytes, ElementsAreArray(expected));

    const auto& body = *reinterpret_cast<const BodyResource*>(expected.data());
    EXPECT_EQ(body.findBone("r"), &body.bones()[0]);
    EXPECT_EQ(body.findMarker("m"), body.rootMotionMarker.get());
    EXPECT_EQ(body.getMesh(0), nullptr);
    EXPECT_EQ(body.bones()[0].rest.get().translation, kesh::Vec3f(1, 2, 4));
}

TEST_F(BodyWriterTest, AnAnimationThatHoldsStillHasStaticChannelsOnly) {
    // The animation, its one curve (no segments; three static channels from 8), the curve's values and name, then
    // the list of marker curves.
    // clang-format off
    const Bytes expected = handMade(40, {
        {0, 0}, {4, 16}, {8, 1}, {12, 24}, {16, 0x3F000000},  // no bone curves, one marker curve, 0.5 s
        {20, 14}, {24, 0x00008300}, {28, 0x00000800}, {32, 0x00006D00},
        {36, 0xFFFFFFF0},
    });
    // clang-format on
    const mkdisc::ByteSpan bytes =
        describe(R"(anim{name = "a", duration = 0.5, markers = {m = {translate = {0, 2, 0}}}})", "a",
                 BodyAnimResource::kTypeCode);
    EXPECT_THAT(bytes, ElementsAreArray(expected));

    const auto& anim = *reinterpret_cast<const BodyAnimResource*>(expected.data());
    ASSERT_EQ(anim.markerCurves().size(), 1u);
    EXPECT_STREQ(anim.markerCurves()[0]->name.get(), "m");
    const Bytes marker = handMade(56, {{0, 52}, {52, 0x6D000000}});  // "m", resting at the origin
    EXPECT_EQ(calcMarkerAttrs(reinterpret_cast<const BoneMarkerData*>(marker.data()), &anim, 0.25f).translation,
              kesh::Vec3f(0, 2, 0));
}

TEST(BodyRecords, ACurveReachingPastTheLastChannelIsSkipped) {
    // No segments, three static channels of 1024 from channel 10 (which would end at 13); named "m".
    Bytes curve = handMade(20, {{0, 16}, {4, 0x0000A300}, {8, 0x04000400}, {12, 0x04000000}, {16, 0x6D000000}});
    std::uint16_t hint = 0;
    Channels values;
    values.evaluate(*reinterpret_cast<const PackedCurveData*>(curve.data()), 0, &hint);
    EXPECT_EQ(values.translation, kesh::Vec3f::zero);
    EXPECT_EQ(values.size, 0);

    curve[6] = 0x93;  // from channel 9, which ends at the twelfth
    values.evaluate(*reinterpret_cast<const PackedCurveData*>(curve.data()), 0, &hint);
    EXPECT_EQ(values.translation, kesh::Vec3f(0, 1, 1));
    EXPECT_EQ(values.size, 1);
}

TEST(BodyRecords, AnAxisOfNoParentScaleIsNotCompensated) {
    // A root bone that undoes its parent's scale, with identity rotate axis and joint orient.
    const Bytes bytes = handMade(160, {{8, 0xFFFF0001}, {28, kOne}, {44, kOne}});
    const auto& bone = *reinterpret_cast<const BoneData*>(bytes.data());
    const kesh::Mat4f local = calcBoneMatrix(bone, BoneMarkerData::genericDefaults(), {0, 2, 1});
    EXPECT_EQ(local, kesh::Mat4f::fromAxes({1, 0, 0}, {0, 0.5f, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace plim
