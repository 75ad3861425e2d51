/*
 * Owns a grid of menu items, whose rows may differ in length, and keeps one selected position per
 * selector. Moves work out a new row and column and hand them to setSelectedItem, which alone
 * changes the positions and tells the items. kNone must lie outside every valid row and column,
 * since an unset selector is looked up through getItem like any other.
 */
#include "main/menus/MenuItemMatrix.h"

namespace game {

MenuItemMatrix::MenuItemMatrix(int selectors, bool wrapAround)
    : selectedRows(std::max(selectors, 0), kNone), selectedColumns(std::max(selectors, 0), kNone), wrap(wrapAround) {}

MenuItemMatrix::~MenuItemMatrix() {
    for (auto& row : grid)
        for (auto& item : row)
            if (item)
                item->unload();
}

void MenuItemMatrix::addItem(MenuItem* item, int row, int column, MenuItemDirection direction) {
    // Ownership passes at once, so an item refused below is deleted on return and the caller must
    // not use it again.
    std::unique_ptr<MenuItem> owned(item);
    const int length = row >= 0 && row < rows() ? rowLength(row) : 0;
    // The grid grows by one place at a time. With a single row of two items, (0, 2) appends and
    // (1, 0) starts a row, while (0, 3) and (1, 1) are refused.
    if (!owned || row < 0 || row > rows() || column < 0 || column > length)
        return;
    if (row == rows())
        grid.emplace_back();
    if (column == rowLength(row))
        grid[row].emplace_back();
    grid[row][column] = std::move(owned);
    grid[row][column]->load(direction, {0, 0, 0});
}

MenuItem* MenuItemMatrix::getItem(int row, int column) const {
    if (row < 0 || row >= rows() || column < 0 || column >= rowLength(row))
        return nullptr;
    return grid[row][column].get();
}

MenuItem* MenuItemMatrix::getSelectedItem(int selector) const {
    if (!validSelector(selector))
        return nullptr;
    return getItem(selectedRows[selector], selectedColumns[selector]);
}

bool MenuItemMatrix::setSelectedItem(int row, int column, int selector, bool flag1, bool flag2) {
    if (!validSelector(selector))
        return false;
    MenuItem* current = getSelectedItem(selector);
    if (row == kNone && column == kNone) {
        if (current) {
            // The unlock has to come first, because MenuItem::deselect does nothing on a locked
            // item.
            if (current->isLocked())
                current->unlock(selector, flag1, flag2);
            current->deselect(selector);
        }
        selectedRows[selector] = kNone;
        selectedColumns[selector] = kNone;
        return true;
    }
    MenuItem* target = getItem(row, column);
    // Checked before anything changes, so a refusal keeps the old selection. Refusing selected
    // items stops two selectors from sharing one, and makes choosing the current item again return
    // false.
    if (!target || !target->isSelectable() || target->isSelected())
        return false;
    if (current)
        current->deselect(selector);
    selectedRows[selector] = row;
    selectedColumns[selector] = column;
    target->select(selector, flag1, flag2);
    return true;
}

bool MenuItemMatrix::moveSelection(MatrixDirection direction, int selector) {
    const MenuItem* current = getSelectedItem(selector);
    if (!current || current->isLocked())
        return false;
    int row = selectedRows[selector];
    int column = selectedColumns[selector];
    const int lastRow = rows() - 1;
    const int lastColumn = rowLength(row) - 1;
    switch (direction) {
    // Wrapping stays within the current column, so a shorter row there has no item and the move
    // fails. Unselectable items are not skipped either.
    case MatrixDirection::Up: row = row > 0 ? row - 1 : (wrap ? lastRow : kNone); break;
    case MatrixDirection::Down: row = row < lastRow ? row + 1 : (wrap ? 0 : kNone); break;
    case MatrixDirection::Left: column = column > 0 ? column - 1 : (wrap ? lastColumn : kNone); break;
    case MatrixDirection::Right: column = column < lastColumn ? column + 1 : (wrap ? 0 : kNone); break;
    default: break;
    }
    // Off the edge without wrapping there is no item, and the move is refused.
    if (row == kNone || column == kNone)
        return false;
    return setSelectedItem(row, column, selector, false, false);
}

bool MenuProgressMatrix::moveSelection(MatrixDirection direction, int selector) {
    const MenuItem* current = getSelectedItem(selector);
    if (!current || current->isLocked())
        return false;
    int row = selectedRows[selector];
    int column = selectedColumns[selector];
    // These are subtracted or added as 0 or 1, so at an edge the position stays put and
    // setSelectedItem refuses the item already selected. This version never wraps.
    const bool notTop = row > 0;
    const bool notBottom = row < rows() - 1;
    const bool notLeft = column > 0;
    const bool notRight = column < rowLength(row) - 1;
    switch (direction) {
    case MatrixDirection::Up:
    case MatrixDirection::UpLeft: row -= notTop; break;
    case MatrixDirection::Down:
    case MatrixDirection::DownRight: row += notBottom; break;
    case MatrixDirection::Left: column -= notLeft; break;
    case MatrixDirection::Right: column += notRight; break;
    case MatrixDirection::UpRight:
        // Only these two diagonals move both ways, and only with room in both: UpRight takes (2,
        // 1) to (1, 2). UpLeft acts as Up and DownRight as Down.
        if (notTop && notRight) {
            --row;
            ++column;
        }
        break;
    case MatrixDirection::DownLeft:
        if (notBottom && notLeft) {
            ++row;
            --column;
        }
        break;
    }
    return setSelectedItem(row, column, selector, false, false);
}

}  // namespace game
