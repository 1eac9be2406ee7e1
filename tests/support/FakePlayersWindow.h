// The players window in memory, as a virtual list view behaves: a number of
// rows, a selection and a focus row by index, a scroll position and a page of
// rows, the header's sort mark, and a clipboard. Every call is recorded, by
// name, in order; a test scripts the menu choices and may move the scroll
// position or the selection as the player would.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/PlayersWindow.h"

namespace kibbo::test {

class FakePlayersWindow : public PlayersWindow {
public:
    // --- state, as the player or a test may also set it ---
    bool shown = false;
    bool activated = false;  // the last Show brought it to the front with the keyboard
    std::size_t rows = 0;
    std::set<std::size_t> selected;
    std::optional<std::size_t> focus;
    std::size_t top = 0;                                   // the first row in view
    std::size_t rowsPerPage = 20;                          // rows that a page shows whole
    std::optional<std::pair<std::size_t, bool>> sortMark;  // column, descending
    std::optional<std::u16string> clipboard;               // nullopt: nothing was ever copied
    bool clipboardAvailable = true;                        // CopyText fails when false
    // What the player picks in the next menus, in order; nullopt (or an
    // empty queue) closes a menu without a choice.
    std::vector<std::optional<std::size_t>> menuChoices;
    // Runs inside every menu while it is open, as a modal loop lets the
    // program's ticks through.
    std::function<void()> whileMenu;

    // --- what happened ---
    std::vector<std::string> calls;
    std::vector<std::pair<std::size_t, std::size_t>> redrawn;  // RedrawRows(first, last)
    struct ShownMenu {
        std::vector<MenuItem> items;
        std::optional<Point> at;
    };
    std::vector<ShownMenu> menus;

    // The player clicks row: it alone selected, and the focus row.
    void Click(std::size_t row);

    void Show(bool activate) override;
    void Hide() override;
    bool IsShown() override;
    void SetRowCount(std::size_t count) override;
    void RedrawRows(std::size_t first, std::size_t last) override;
    std::size_t TopRow() override;
    std::size_t RowsPerPage() override;
    std::vector<std::size_t> SelectedRows() override;
    void SetSelectedRows(const std::vector<std::size_t>& rows,
                         std::optional<std::size_t> focusRow) override;
    void SelectAll() override;
    std::optional<std::size_t> FocusedRow() override;
    void SetSortMark(std::optional<std::size_t> column, bool descending) override;
    bool CopyText(const std::u16string& text) override;
    std::optional<std::size_t> ShowMenu(const std::vector<MenuItem>& items,
                                        std::optional<Point> at) override;
};

}  // namespace kibbo::test
