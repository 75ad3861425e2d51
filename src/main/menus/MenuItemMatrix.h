// Menu items in rows and columns, with one selection for each selector (a player or a port) that directions move.
#pragma once

#include "main/menus/MenuItem.h"

#include <memory>
#include <vector>

namespace game {

enum class MatrixDirection {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpRight = 4,
    UpLeft = 5,
    DownRight = 6,
    DownLeft = 7
};

class MenuItemMatrix {
public:
    static constexpr int kNone = -1;

    /// Every selection starts empty. With `wrap` a move past an edge comes in at the other.
    MenuItemMatrix(int selectors, bool wrap);
    MenuItemMatrix(const MenuItemMatrix&) = delete;
    MenuItemMatrix& operator=(const MenuItemMatrix&) = delete;
    /// Unloads and deletes every item.
    virtual ~MenuItemMatrix();

    /// False when it cannot move: nothing selected, the selection locked, the target not selectable or taken.
    virtual bool moveSelection(MatrixDirection direction, int selector);

    /// Takes the item and loads it. A row one past the last starts a new row, and a column one past a row's end
    /// lengthens it; a position further out is refused, and the item is deleted.
    void addItem(MenuItem* item, int row, int column, MenuItemDirection direction);
    /// (-1, -1) clears the selection, unlocking its item first. Refuses an item that is not selectable, already
    /// selected, or outside the grid. True when the selection changed.
    bool setSelectedItem(int row, int column, int selector, bool flag1, bool flag2);
    /// Null when the selector has nothing selected.
    MenuItem* getSelectedItem(int selector) const;
    /// Null outside the grid.
    MenuItem* getItem(int row, int column) const;
    int rows() const { return static_cast<int>(grid.size()); }
    /// The length of the first row.
    int columns() const { return grid.empty() ? 0 : rowLength(0); }

protected:
    int rowLength(int row) const { return static_cast<int>(grid[row].size()); }
    bool validSelector(int selector) const { return selector >= 0 && selector < static_cast<int>(selectedRows.size()); }

    std::vector<int> selectedRows;
    std::vector<int> selectedColumns;
    std::vector<std::vector<std::unique_ptr<MenuItem>>> grid;
    bool wrap;
};

/// The grid of a staircase progress chart: no wrapping, and two diagonal moves.
class MenuProgressMatrix : public MenuItemMatrix {
public:
    MenuProgressMatrix() : MenuItemMatrix(1, false) {}

    bool moveSelection(MatrixDirection direction, int selector) override;
};

}  // namespace game
