/*
 * Checks curve records from both sides: reading bytes laid out by hand, and writing the same bytes
 * from a description. Keyed curves come from Lua text, which describe() evaluates and adds to the
 * fixture's record. Packed curves are sampled from a C++ function into 16-bit values, and the
 * caller passes the scale in again to evaluate them. Both readers accept a segment hint that may
 * be wrong and replace it with the segment they find.
 */
#include "mkdisc/CurveWriter.h"
#include "support/Near.h"

#include <gmock/gmock.h>
#include <lauxlib.h>

namespace plim {
namespace {

using support::near;

class CurveTest : public testing::Test {
protected:
    // Evaluates the text as a Lua expression and builds the curve from the value left on top of
    // the stack, which this helper does not pop.
    const CurveData& describe(const std::string& text) {
        EXPECT_EQ(luaL_dostring(lua.get(), ("return " + text).c_str()), 0);
        return addCurve(record, mkdisc::Value(lua.get(), lua_gettop(lua.get()), "curve").as<mkdisc::Curve>());
    }

    std::unique_ptr<lua_State, decltype(&lua_close)> lua{luaL_newstate(), lua_close};
    mkdisc::RecordBuilder record;
};

// The key pointer at byte 8 holds 4, counted from itself, so the keys begin at byte 12. The linear
// end carries slope 10 on to 30 at x = 3, while the start holds 0.
TEST_F(CurveTest, ReaderAndWriterBothKeepToTheLayout) {
    // clang-format off
    static constexpr std::uint8_t kRamp[] = {
        0, 1, 0, 0,  0, 0, 0, 2,  0, 0, 0, 4,
        0, 0, 0, 0,        0, 0, 0, 0,        0x41, 0x20, 0, 0,  0x41, 0x20, 0, 0,  // (0, 0), slopes 10
        0x3F, 0x80, 0, 0,  0x41, 0x20, 0, 0,  0x41, 0x20, 0, 0,  0x41, 0x20, 0, 0,  // (1, 10), slopes 10
    };
    // clang-format on
    const auto& ramp = *reinterpret_cast<const CurveData*>(kRamp);
    EXPECT_EQ(ramp.eval(0.5f), 5);
    EXPECT_EQ(ramp.eval(3), 30);
    EXPECT_EQ(ramp.eval(-3), 0);
    describe("{{0, 0}, {1, 10}, post = 'linear'}");
    EXPECT_THAT(record.bytes(), testing::ElementsAreArray(kRamp));
}

TEST_F(CurveTest, ShapesBetweenAndBeyondTheKeys) {
    // With flat tangents, 3t^2 - 2t^3 at t = 0.25 is 0.15625, and 8 times that is 1.25. The span
    // from 1 to 3 has length 2, so x = 7.5 lies three cycles on at 1.5, where the curve is 3; the
    // offset adds 3 * 4 to make 15. The end time belongs to the next cycle, so a cycling curve
    // gives 2 at x = 3. Oscillation mirrors odd cycles: 3.5 reads as 2.5.
    const struct {
        const char* curve;
        float x, value;
    } cases[] = {
        {"7", 3, 7},
        {"{{0, 0}, {2, 8}, tangents = 'flat'}", 0.5f, 1.25f},
        {"{{0, 0, outSlope = 4}, {2, 0, inSlope = 0}}", 1, 1},
        {"{{0, 0}, {1, 1}, {2, 0}, tangents = 'smooth'}", 0.5f, 0.625f},
        {"{{0, 1}, {1, 2}, {2, 3}, tangents = 'step'}", 1.99f, 2},
        {"{{0, 1}, {1, 2}, tangents = 'step', post = 'linear'}", 5, 2},
        {"{{1, 2}, {3, 6}}", 9, 6},
        {"{{1, 2}, {3, 6}, pre = 'linear'}", -1, -2},
        {"{{1, 2}, {3, 6}, pre = 'cycle'}", -2.5f, 3},
        {"{{1, 2}, {3, 6}, post = 'cycle'}", 3, 2},
        {"{{1, 2}, {3, 6}, pre = 'cycleWithOffset'}", -2.5f, -5},
        {"{{1, 2}, {3, 6}, post = 'cycleWithOffset'}", 7.5f, 15},
        {"{{1, 2}, {3, 6}, post = 'oscillate'}", 3.5f, 5},
        {"{{1, 2}, {3, 6}, post = 'oscillate'}", 7, 6},
        {"{{1, 2}, {3, 6}, pre = 'oscillate'}", 0.5f, 3},
    };
    for (const auto& [curve, x, value] : cases) {
        EXPECT_NEAR(describe(curve).eval(x), value, 1e-5) << curve;
        EXPECT_NEAR(describe(curve).clone()->eval(x), value, 1e-5) << curve;
    }
    EXPECT_THROW(describe("{{1, 0}, {1, 5}}"), mkdisc::Error);
}

TEST_F(CurveTest, AnyHintFindsTheSegment) {
    const CurveData& curve = describe("{{0, 0}, {1, 2}, {2, 0}, {4, 8}, {5, 0}}");
    for (const int given : {-1, 0, 1, 2, 3, 99}) {
        int hint = given;
        EXPECT_FLOAT_EQ(curve.eval(3, hint), 4);
        EXPECT_EQ(hint, 2);
        // Time 1 lies on a key and counts as the start of segment 1, not the end of segment 0.
        hint = given;
        EXPECT_EQ(curve.evalInBounds(1, hint), 2);
        EXPECT_EQ(hint, 1);
    }
    EXPECT_EQ(curve.evalInBounds(5), 0);
}

TEST_F(CurveTest, DegenerateCurvesGiveTheFirstValue) {
    describe("{{1, 2}, {3, 6}, post = 'cycle'}");
    auto& curve = record.as<CurveData>();
    // An unknown infinity mode evaluates to 0, not to the first key's 2.
    curve.preInfinity = CurveData::Infinity{5};
    EXPECT_EQ(curve.eval(0), 0);
    // Both keys now share time 1, so the cycle has no length to divide by and the first value is
    // used.
    const_cast<CurveKey&>(curve.keys()[1]).time = 1;
    EXPECT_EQ(curve.eval(4), 2);
    curve.keyCount = 1;
    EXPECT_EQ(curve.evalInBounds(4), 2);
    curve.keyCount = 0;
    EXPECT_EQ(curve.eval(4), 0);
}

TEST(PackedCurve, ReaderAndWriterBothKeepToTheLayout) {
    // Channels 8 and 10 are animated over one segment of 6 ticks; channel 9 stays at -2.
    // clang-format off
    std::uint8_t bytes[] = {
        0, 0, 0, 28,  0, 1,  0x81, 0x25,  0, 6,  0xFF, 0xFE,
        0, 0, 0, 0,  0, 20, 0, 8,  0, 40, 0, 64,  0, 60, 0, 216,  'h', 'i', 'p', 0,
    };
    // clang-format on
    const auto& curve = *reinterpret_cast<const PackedCurveData*>(bytes);
    EXPECT_STREQ(curve.name.get(), "hip");
    EXPECT_EQ(curve.firstChannel(), 8);
    std::uint16_t hint = 7;
    std::array<float, 3> values{};
    // The four sample pairs belong to ticks 0, 2, 4 and 6. A cubic through them reproduces t^3 / 2
    // exactly, giving 13.5 at tick 3.
    curve.eval(3, 0.5f, &hint, values.data());
    EXPECT_TRUE(near(values, {15, -1, 13.5f}));
    EXPECT_EQ(hint, 0);

    mkdisc::RecordBuilder record;
    mkdisc::addPackedCurve(record,
                           {"hip", 8, 3, 0.5f, {6}, [](float t) { return kesh::Vec4f(5 * t, -1, t * t * t / 2, 0); }});
    EXPECT_THAT(record.bytes(), testing::ElementsAreArray(bytes));

    bytes[9] = 0;
    curve.eval(3, 0.5f, &hint, values.data());
    EXPECT_TRUE(near(values, {0, -1, 0})) << "a segment of no length";
}

TEST(PackedCurve, FindsItsSegmentFromAnyHint) {
    mkdisc::RecordBuilder record;
    // The corner at 30 falls on a segment boundary, so each segment is straight. Tick 70 is past
    // the end and extends the last one to 40.
    const auto vee = [](float t) { return kesh::Vec4f(std::fabs(t - 30), 0, 0, 0); };
    const PackedCurveData& curve = mkdisc::addPackedCurve(record, {"hip", 0, 1, 0.01f, {6, 15, 30, 33, 60}, vee});
    const std::pair<float, int> cases[] = {{0, 0}, {7.5f, 1}, {29, 2}, {31.5f, 3}, {59, 4}, {70, 4}};
    for (const auto& [ticks, segment] : cases) {
        for (std::uint16_t given = 0; given <= 5; ++given) {
            std::uint16_t hint = given;
            float value = 0;
            curve.eval(ticks, 0.01f, &hint, &value);
            EXPECT_NEAR(value, vee(ticks).x, 1e-3);
            EXPECT_EQ(hint, segment);
        }
    }
}

TEST(PackedCurve, StillChannelsNeedNoSegmentsAndWildOnesAreRefused) {
    mkdisc::RecordBuilder record;
    mkdisc::ChannelMotion motion{"hip", 4, 3, 1, {10}, [](float) { return kesh::Vec4f(1, 2, 3, 0); }};
    std::uint16_t hint = 9;
    std::array<float, 3> values{};
    addPackedCurve(record, motion).eval(5, 2, &hint, values.data());
    EXPECT_TRUE(near(values, {2, 4, 6}));
    EXPECT_EQ(hint, 9);

    // Channel value 2 would be stored as 64000, more than a signed 16-bit number can hold.
    motion.scale = 1.0f / 32000;
    EXPECT_THROW(addPackedCurve(record, motion), mkdisc::Error);
}

}  // namespace
}  // namespace plim
