/*
 * Checks how selectors move over a grid of menu items: at its edges, across rows of different
 * length, with a locked item and around each other. Most tests fill a grid, place a selector with
 * setSelectedItem() and step it with moveSelection(), whose result says whether the selector
 * moved. The number of selectors and the wrap setting go to the grid's constructor; the progress
 * chart adds diagonal moves.
 */
#include "main/menus/MenuItemMatrix.h"

#include "support/World.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// Rows of items without effects; `lengths` gives each row's length.
void fill(MenuItemMatrix& matrix, std::initializer_list<int> lengths) {
    int row = 0;
    for (const int length : lengths) {
        // Rows and their columns are added in rising order without gaps, since addItem() refuses a
        // place beyond the end of the grid.
        for (int column = 0; column < length; ++column)
            matrix.addItem(new MenuItem("menus/test/fx_missing", plim::CellID{}, true, false), row, column,
                           MenuItemDirection::InPlace);
        ++row;
    }
}

class MenuItemMatrixTest : public support::WorldTest {};

TEST_F(MenuItemMatrixTest, MovesWrapAtTheEdgesWhenAsked) {
    MenuItemMatrix matrix(1, true);
    fill(matrix, {3, 3});
    ASSERT_TRUE(matrix.setSelectedItem(0, 0, 0, false, false));
    EXPECT_TRUE(matrix.moveSelection(MatrixDirection::Left, 0));
    EXPECT_EQ(matrix.getSelectedItem(0), matrix.getItem(0, 2));
    EXPECT_TRUE(matrix.moveSelection(MatrixDirection::Up, 0));
    EXPECT_EQ(matrix.getSelectedItem(0), matrix.getItem(1, 2));
    EXPECT_TRUE(matrix.getItem(1, 2)->isSelected());
    EXPECT_FALSE(matrix.getItem(0, 2)->isSelected());
    EXPECT_FALSE(matrix.moveSelection(MatrixDirection::UpRight, 0)) << "a diagonal keeps the place";
}

TEST_F(MenuItemMatrixTest, WithoutWrapAnEdgeOrAShorterRowRefusesTheMove) {
    MenuItemMatrix matrix(1, false);
    fill(matrix, {3, 1});
    ASSERT_TRUE(matrix.setSelectedItem(0, 2, 0, false, false));
    // From (0, 2) the row ends to the right, and below it row 1 holds column 0 alone, so both
    // moves fail and the selector stays where it was.
    EXPECT_FALSE(matrix.moveSelection(MatrixDirection::Right, 0));
    EXPECT_FALSE(matrix.moveSelection(MatrixDirection::Down, 0)) << "the second row has no third column";
    EXPECT_EQ(matrix.getSelectedItem(0), matrix.getItem(0, 2));
    EXPECT_FALSE(matrix.setSelectedItem(5, 0, 0, false, false));
    EXPECT_FALSE(matrix.setSelectedItem(0, 0, 3, false, false)) << "there is one selector";
}

TEST_F(MenuItemMatrixTest, AOneByOneGridRefusesEveryMove) {
    MenuItemMatrix matrix(1, true);
    fill(matrix, {1});
    ASSERT_TRUE(matrix.setSelectedItem(0, 0, 0, false, false));
    for (const auto direction :
         {MatrixDirection::Up, MatrixDirection::Down, MatrixDirection::Left, MatrixDirection::Right})
        EXPECT_FALSE(matrix.moveSelection(direction, 0));
}

TEST_F(MenuItemMatrixTest, ClearingALockedSelectionUnlocksAndDeselectsIt) {
    MenuItemMatrix matrix(1, false);
    fill(matrix, {2});
    ASSERT_TRUE(matrix.setSelectedItem(0, 1, 0, false, false));
    MenuItem& item = *matrix.getItem(0, 1);
    item.lock(0);
    EXPECT_FALSE(matrix.moveSelection(MatrixDirection::Left, 0)) << "a locked selection stays";
    // Row and column -1 clear the selector. This gets past the lock that stopped the move above,
    // and it has to undo both the lock and the selection, or the item would stay marked with no
    // selector on it.
    EXPECT_TRUE(matrix.setSelectedItem(-1, -1, 0, false, false));
    EXPECT_FALSE(item.isLocked());
    EXPECT_FALSE(item.isSelected());
    EXPECT_EQ(matrix.getSelectedItem(0), nullptr);
}

TEST_F(MenuItemMatrixTest, TwoSelectorsMoveApartAndNeverOntoTheSameItem) {
    MenuItemMatrix matrix(2, false);
    fill(matrix, {3});
    ASSERT_TRUE(matrix.setSelectedItem(0, 0, 0, false, false));
    ASSERT_TRUE(matrix.setSelectedItem(0, 1, 1, false, false));
    EXPECT_FALSE(matrix.moveSelection(MatrixDirection::Right, 0)) << "the other selector holds it";
    // Selector 1 has to go first: once it stands on column 2, column 1 is free for selector 0,
    // whose same move was refused just before.
    EXPECT_TRUE(matrix.moveSelection(MatrixDirection::Right, 1));
    EXPECT_TRUE(matrix.moveSelection(MatrixDirection::Right, 0));
    EXPECT_EQ(matrix.getSelectedItem(0), matrix.getItem(0, 1));
    EXPECT_EQ(matrix.getSelectedItem(1), matrix.getItem(0, 2));
}

TEST_F(MenuItemMatrixTest, AProgressChartMovesAlongItsDiagonalsAndStopsAtItsEdges) {
    MenuProgressMatrix chart;
    fill(chart, {3, 3, 3});
    ASSERT_TRUE(chart.setSelectedItem(1, 1, 0, false, false));
    EXPECT_TRUE(chart.moveSelection(MatrixDirection::UpRight, 0));
    EXPECT_EQ(chart.getSelectedItem(0), chart.getItem(0, 2));
    EXPECT_FALSE(chart.moveSelection(MatrixDirection::UpRight, 0)) << "blocked: the item is already selected";
    EXPECT_FALSE(chart.moveSelection(MatrixDirection::Right, 0));
    EXPECT_TRUE(chart.moveSelection(MatrixDirection::DownLeft, 0));
    EXPECT_EQ(chart.getSelectedItem(0), chart.getItem(1, 1));
    // UpRight and DownLeft change row and column together, (1, 1) to (0, 2) and back, while
    // DownRight and UpLeft change the row alone, (1, 1) to (2, 1) and back.
    EXPECT_TRUE(chart.moveSelection(MatrixDirection::DownRight, 0));
    EXPECT_EQ(chart.getSelectedItem(0), chart.getItem(2, 1)) << "down-right moves a row down only";
    EXPECT_TRUE(chart.moveSelection(MatrixDirection::UpLeft, 0));
    EXPECT_EQ(chart.getSelectedItem(0), chart.getItem(1, 1));
}

TEST_F(MenuItemMatrixTest, AnItemPlacedBeyondTheGridIsRefused) {
    MenuItemMatrix matrix(1, false);
    fill(matrix, {1});
    // The grid holds one item at (0, 0). These three places skip rows, skip columns of row 0, and
    // open the next row at column 2 instead of 0.
    matrix.addItem(new MenuItem("menus/test/fx_missing", plim::CellID{}, true, false), 3, 0,
                   MenuItemDirection::InPlace);
    matrix.addItem(new MenuItem("menus/test/fx_missing", plim::CellID{}, true, false), 0, 4,
                   MenuItemDirection::InPlace);
    matrix.addItem(new MenuItem("menus/test/fx_missing", plim::CellID{}, true, false), 1, 2,
                   MenuItemDirection::InPlace);
    EXPECT_EQ(matrix.rows(), 1) << "not even an empty row is added";
    EXPECT_EQ(matrix.columns(), 1);
}

}  // namespace
}  // namespace game
