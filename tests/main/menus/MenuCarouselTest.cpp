/*
 * Builds carousels with rings of different sizes and checks which marker each item takes as the
 * ring rests, turns and flies off. The tests play the marker effect's part: they report its
 * outputs through markerEffect and then tick, after which the carousel's new state and bindings
 * can be read. Markers 1 to 5 are the visible places, and 6 and 7 go to the two extras.
 */
#include "main/menus/MenuCarousel.h"

#include "support/World.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Marker = CarouselAnimMarker;

/// A carousel of `ringItems` items whose effects are not on the disc: the markers item reports what a test tells it.
class MenuCarouselTest : public support::WorldTest {
protected:
    std::unique_ptr<MenuCarousel> make(int ringItems, int start = 0) {
        // These three objects come before the ring, so ringItem(0) is `item0`, and a ring of 0
        // still has its extras.
        std::vector<CarouselObject> objects{{"markers"}, {"arrows"}, {"caption"}};
        for (int i = 0; i < ringItems; ++i)
            objects.push_back({"item" + std::to_string(i), i != 1});
        return std::make_unique<MenuCarousel>(objects, plim::CellID{}, start, MenuItemDirection::FlyOn, "test", true);
    }

    /// Outputs 1 and 2 of the marker effect: 0 while it rotates or snaps.
    static void markerEffect(MenuCarousel& carousel, float rotated, float snapped) {
        vorn::EffectIOArray outputs{};
        outputs[1] = rotated;
        outputs[2] = snapped;
        carousel.getMarkers().onEffectOutputChanged(outputs);
    }

    static int marker(const MenuItemCarousel& item) { return item.marker; }
};

TEST_F(MenuCarouselTest, TheCurrentItemAndItsNeighboursTakeTheFivePlaces) {
    auto carousel = make(7, 3);
    // With item 3 current, item 1 is two to its left at marker 1 and item 5 two to its right at
    // marker 5. Items 0 and 6 fall outside and get 0.
    const int expected[] = {0, 1, 2, 3, 4, 5, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(marker(carousel->ringItem(i)), expected[i]) << "item " << i;
    EXPECT_FALSE(carousel->hasDoubles());
    EXPECT_EQ(marker(carousel->extra(0)), 6);
    EXPECT_EQ(marker(carousel->extra(1)), 7);
}

TEST_F(MenuCarouselTest, AShortRingFillsItsOuterPlacesWithSecondCopies) {
    auto carousel = make(3, 0);
    ASSERT_TRUE(carousel->hasDoubles());
    EXPECT_EQ(marker(carousel->ringItem(0)), static_cast<int>(Marker::Centre));
    EXPECT_EQ(marker(carousel->ringItem(2)), static_cast<int>(Marker::Left));
    EXPECT_EQ(marker(carousel->ringItem(1)), static_cast<int>(Marker::Right));
    // Two to the left of item 0 in a ring of three wraps to item 1, and two to the right is item
    // 2. Both already stand next to the centre, so their copies take the outer places, and the
    // copy of item 0 is left over.
    EXPECT_EQ(marker(carousel->doubleItem(1)), static_cast<int>(Marker::OuterLeft));
    EXPECT_EQ(marker(carousel->doubleItem(2)), static_cast<int>(Marker::OuterRight));
    EXPECT_EQ(marker(carousel->doubleItem(0)), static_cast<int>(Marker::Parked));
}

TEST_F(MenuCarouselTest, ARotationWrapsTurnsSnapsAndIgnoresAnotherMeanwhile) {
    auto carousel = make(5, 4);
    // Both outputs at 1 and a tick bring a new carousel to rest, with its current item selected.
    markerEffect(*carousel, 1, 1);
    tick();
    ASSERT_EQ(carousel->getState(), MenuCarousel::State::Idle);
    EXPECT_TRUE(carousel->ringItem(4).isSelected());

    // Left raises the index, so 4 + 1 wraps to 0 in a ring of five.
    carousel->rotate(MenuItemDirection::Left);
    markerEffect(*carousel, 0, 0);
    tick();
    EXPECT_EQ(carousel->getIndex(), 0) << "left from the last item wraps to the first";
    EXPECT_EQ(carousel->getState(), MenuCarousel::State::Rotating);
    EXPECT_FALSE(carousel->ringItem(4).isSelected());
    carousel->rotate(MenuItemDirection::Right);
    tick();
    EXPECT_EQ(carousel->getIndex(), 0) << "a rotation while turning is ignored";

    // The turn is done but the snap is not: the items are off their markers until the second
    // output also returns to 1, and then they take their new places.
    markerEffect(*carousel, 1, 0);
    tick();
    EXPECT_EQ(carousel->getState(), MenuCarousel::State::Snapping);
    EXPECT_EQ(marker(carousel->ringItem(0)), MenuItemCarousel::kUnbound);
    markerEffect(*carousel, 1, 1);
    tick();
    EXPECT_EQ(carousel->getState(), MenuCarousel::State::Idle);
    EXPECT_EQ(marker(carousel->ringItem(0)), static_cast<int>(Marker::Centre));
    EXPECT_TRUE(carousel->ringItem(0).isSelected());
}

TEST_F(MenuCarouselTest, AnEmptyRingNeitherBindsNorRotates) {
    auto carousel = make(0);
    markerEffect(*carousel, 1, 1);
    tick();
    // With no item to turn to, the index stays at 0 and the state stays idle.
    carousel->rotate(MenuItemDirection::Right);
    tick();
    EXPECT_EQ(carousel->getIndex(), 0);
    EXPECT_EQ(carousel->getState(), MenuCarousel::State::Idle);
    EXPECT_EQ(marker(carousel->extra(0)), 6);
}

TEST_F(MenuCarouselTest, FlyingOffEndsOnceTheMarkersHaveGone) {
    auto carousel = make(5);
    markerEffect(*carousel, 1, 1);
    tick();
    carousel->flyOff(MenuItemDirection::FlyOff);
    EXPECT_TRUE(carousel->ringItem(0).isLocked());
    // The items lock as soon as flyOff is called, but the end is checked three ticks later. isIdle
    // is true in the finished state too, so it does not mean State::Idle.
    tick(3);
    EXPECT_EQ(carousel->getState(), MenuCarousel::State::Finished);
    EXPECT_TRUE(carousel->isIdle());
}

}  // namespace
}  // namespace game
