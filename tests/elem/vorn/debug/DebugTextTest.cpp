#include "elem/vorn/debug/DebugText.h"

#include "elem/gorel/Transforms.h"
#include "elem/kesh/util/DebugDB.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/ui/Text.h"
#include "support/Screen.h"

#include <gtest/gtest.h>

#include <array>
#include <numbers>

namespace vorn {
namespace {

constexpr const char* kText = "MM";
constexpr float kFontUnitsPerWorldUnit = 320;

class DebugTextTest : public support::ScreenTest {
protected:
    ~DebugTextTest() override { clearDebugData(); }

    /// Draws `kText` `distance` units in front of an eye at `eye`, with a projection that keeps sizes whatever the
    /// distance, so that only the text's own scale shows. Returns the width in pixels of what was inked.
    int inkedWidthAt(float distance, const kesh::Quat4f& turn = kesh::Quat4f::identity,
                     const kesh::Vec3f& eye = {0, 0, 0}) {
        beginFrame();
        // Straight ahead of the eye, at the centre of the screen, the text at the scale of 15 units away fills most
        // of the right half.
        const float extent = vorn::ui::stringExtent(vorn::ui::getDefaultFont(), kText);
        const float halfWidth = extent * 15 / kFontUnitsPerWorldUnit / 0.875f;
        const float halfHeight = halfWidth * kHeight / kWidth;
        gorel::setOrthoProjectionAndFrustum(-halfWidth, halfWidth, -halfHeight, halfHeight, 0.1f, 100);
        gorel::setViewMatrixFromCamera(turn, eye);
        const kesh::Vec3f ahead = -kesh::Vec3f(gorel_internals::g_cameraMatrix.row(2));
        if (distance > 0)
            kesh::DebugDB::getDebugDB().addText(eye + ahead * distance, kText);
        renderDebugData();
        clearDebugData();

        const support::Image image = frame();
        int left = kWidth, right = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (image.at(x, y).r > 128)
                    left = std::min(left, x), right = std::max(right, x + 1);
        return std::max(0, right - left);
    }
};

TEST_F(DebugTextTest, TextsKeepTheirSizeBetweenOneAndFifteenUnitsAway) {
    const int atOne = inkedWidthAt(1);
    ASSERT_GT(atOne, 10);
    EXPECT_EQ(inkedWidthAt(0.5f), atOne) << "nearer than a unit, the scale of one unit away";
    const int atFifteen = inkedWidthAt(15);
    EXPECT_EQ(inkedWidthAt(30), atFifteen) << "further than fifteen units, the scale of fifteen";
    EXPECT_NEAR(atFifteen, 15 * atOne, 15 * 1.5)
        << "fifteen times as wide, give or take a pixel and a half at one unit";
    EXPECT_EQ(inkedWidthAt(0), 0) << "an empty store draws nothing";

    const kesh::Quat4f quarterTurn({0, std::numbers::sqrt2_v<float> / 2, 0}, std::numbers::sqrt2_v<float> / 2);
    EXPECT_NEAR(inkedWidthAt(15, quarterTurn, {4, 1, -2}), atFifteen, 1) << "a text faces the eye wherever it looks";
}

}  // namespace
}  // namespace vorn
