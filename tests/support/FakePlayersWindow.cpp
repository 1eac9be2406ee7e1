#include "support/FakePlayersWindow.h"

namespace kibbo::test {

void FakePlayersWindow::Click(std::size_t row) {
    selected = {row};
    focus = row;
}

void FakePlayersWindow::Show(bool activate) {
    calls.push_back("Show");
    shown = true;
    activated = activate;
}

void FakePlayersWindow::Hide() {
    calls.push_back("Hide");
    shown = false;
    activated = false;
}

bool FakePlayersWindow::IsShown() {
    calls.push_back("IsShown");
    return shown;
}

void FakePlayersWindow::SetRowCount(std::size_t count) {
    calls.push_back("SetRowCount");
    rows = count;
    selected.erase(selected.lower_bound(count), selected.end());
    if (focus && *focus >= count) focus.reset();
    if (top >= count) top = count == 0 ? 0 : count - 1;
}

void FakePlayersWindow::RedrawRows(std::size_t first, std::size_t last) {
    calls.push_back("RedrawRows");
    redrawn.emplace_back(first, last);
}

std::size_t FakePlayersWindow::TopRow() {
    calls.push_back("TopRow");
    return top;
}

std::size_t FakePlayersWindow::RowsPerPage() {
    calls.push_back("RowsPerPage");
    return rowsPerPage;
}

std::vector<std::size_t> FakePlayersWindow::SelectedRows() {
    calls.push_back("SelectedRows");
    return {selected.begin(), selected.end()};
}

void FakePlayersWindow::SetSelectedRows(const std::vector<std::size_t>& rowsIn,
                                        std::optional<std::size_t> focusRow) {
    calls.push_back("SetSelectedRows");
    selected.clear();
    for (std::size_t row : rowsIn) {
        if (row < rows) selected.insert(row);
    }
    focus = focusRow && *focusRow < rows ? focusRow : std::nullopt;
}

void FakePlayersWindow::SelectAll() {
    calls.push_back("SelectAll");
    selected.clear();
    for (std::size_t row = 0; row < rows; ++row) selected.insert(selected.end(), row);
}

std::optional<std::size_t> FakePlayersWindow::FocusedRow() {
    calls.push_back("FocusedRow");
    return focus;
}

void FakePlayersWindow::SetSortMark(std::optional<std::size_t> column, bool descending) {
    calls.push_back("SetSortMark");
    if (column) {
        sortMark = std::make_pair(*column, descending);
    } else {
        sortMark.reset();
    }
}

bool FakePlayersWindow::CopyText(const std::u16string& text) {
    calls.push_back("CopyText");
    if (!clipboardAvailable) return false;
    clipboard = text;
    return true;
}

std::optional<std::size_t> FakePlayersWindow::ShowMenu(const std::vector<MenuItem>& items,
                                                       std::optional<Point> at) {
    calls.push_back("ShowMenu");
    menus.push_back({items, at});
    if (whileMenu) whileMenu();
    if (menuChoices.empty()) return std::nullopt;
    const std::optional<std::size_t> choice = menuChoices.front();
    menuChoices.erase(menuChoices.begin());
    return choice;
}

}  // namespace kibbo::test
