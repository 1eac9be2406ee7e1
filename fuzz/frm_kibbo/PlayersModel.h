// The players window of the frm_kibbo target as its rules say it must be
// (the guide, "The players window"; app/PlayersOrder.h, app/PlayersCells.h),
// written from them alone: the order of the rows, the text of every cell and
// of a copy, what type-to-find lands on; and the window's state as the
// player's steps set it (shown or hidden, the order chosen), with the checks
// of what the program shows against it. The list is the fake's
// (FakePlayersWindow): its rows, selection, focus row, top row and page.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Product.h"
#include "stats/Players.h"
#include "support/FakePlayersWindow.h"

namespace kibbo::fuzz::frm {

inline constexpr std::size_t kPlayersColumns = 11;

// The rules, each from its documented text.
// Whether the first click on a column sorts it highest first: every column
// but Player and Table.
bool StartsDescending(std::size_t column);
// Whether a's row comes before b's in the order by column (nullopt: the
// last to act first), descending or not.
bool RowBefore(const PlayerStats& a, const PlayerStats& b, std::optional<std::size_t> column,
               bool descending);
// The text of p's cell in a column, as the list draws it.
std::u16string CellOf(const PlayerStats& p, std::size_t column);
// What Copy puts on the clipboard for these rows, top down.
std::u16string CopiedTextOf(const std::vector<const PlayerStats*>& rows);
// Whether name begins with prefix, the letters' case aside.
bool NameBegins(std::u16string_view name, std::u16string_view prefix);

class PlayersModel {
public:
    PlayersModel(const Product& form, test::FakePlayersWindow& list) : form_(form), list_(list) {}

    bool Shown() const { return shown_; }
    void Opened() { shown_ = true; }
    void Closed() { shown_ = false; }
    // A header clicked (or a menu's sort item chosen): the order it asks for.
    void HeaderClicked(std::size_t column);

    // What the list shows before a step of the program's that may move its
    // rows (a tick, a sort, the window shown, its menu): the selected
    // players, the focus row's, the cells, the top row and the calls so far.
    struct Before {
        bool shown = false;
        bool all = false;  // every row selected
        std::set<int> selected;
        std::optional<int> focus;
        std::vector<std::vector<std::u16string>> cells;  // by row
        std::size_t top = 0;
        std::size_t redrawn = 0, calls = 0;  // the fake's records so far
    };
    Before Take() const;
    // After such a step: the same players selected (every row, when every row
    // was or Select all was chosen), the focus row on the same player, every
    // row in view whose cells changed drawn again; and the list as Check().
    void CheckAfter(const Before& before, bool selectAll) const;
    // After a tick: as CheckAfter, the top row where it was; hidden, the
    // window had no call.
    void CheckTick(const Before& before) const;
    // The list while shown: a row for every counted player, each once, in
    // the order chosen, every cell the rules' text; the header's sort mark.
    void Check() const;
    // After a copy: the selected rows' text, or the clipboard unchanged while
    // no row is selected.
    void CheckCopied(const std::optional<std::u16string>& clipboardBefore) const;
    // Type-to-find: the first row from start on, going round to the top when
    // wrap, whose player's name begins with prefix; nullopt when none does.
    std::optional<std::size_t> FindRow(std::u16string_view prefix, std::size_t start,
                                       bool wrap) const;
    // The sort items of the list's menu, and Copy greyed without a selection.
    void CheckMenu(const std::vector<MenuItem>& items, bool noneSelected) const;

private:
    const PlayerStats& RecordAtRow(std::size_t row) const;
    std::u16string OrderName() const;

    const Product& form_;
    test::FakePlayersWindow& list_;
    bool shown_ = false;
    std::optional<std::size_t> column_;  // nullopt: the last to act first
    bool descending_ = false;
};

}  // namespace kibbo::fuzz::frm
