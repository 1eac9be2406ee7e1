#include "app/frmPlayers.h"

#include <algorithm>
#include <numeric>

namespace kibbo {
namespace {

constexpr std::uint16_t kKeyA = 0x41, kKeyC = 0x43, kKeyEscape = 0x1B;

// The menu's items before the sort items: Copy, Select all, a separator.
constexpr std::size_t kMenuCopy = 0, kMenuSelectAll = 1, kMenuFirstSort = 3;

// The direction a column starts in at its first click: names and tables
// from A and 1 up, every number from the highest down.
bool StartsDescending(PlayersColumn column) {
    return column != PlayersColumn::Player && column != PlayersColumn::Table;
}

bool BeginsWith(std::u16string_view name, std::u16string_view prefix) {
    if (name.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (FoldedLetter(name[i]) != FoldedLetter(prefix[i])) return false;
    }
    return true;
}

// Sets a flag for as long as it lives.
class Raised {
public:
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    ~Raised() { flag_ = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& flag_;
};

}  // namespace

frmPlayers::frmPlayers(PlayersWindow& window, const Players& players)
    : window_(window), players_(players) {}

// ---------------------------------------------------------------- showing and hiding

void frmPlayers::Form_Show(bool activate) {
    if (shown_) {
        Refresh();
        window_.Show(activate);
        return;
    }
    // Hidden, the order stood still while the counts went on: it is made
    // again whole, and the rows the list kept selected are found by the
    // players they showed.
    Sort(order_.Column(), order_.Descending());
    shown_ = true;
    window_.Show(activate);
}

void frmPlayers::Form_QueryUnload() {
    window_.Hide();
    shown_ = false;
}

// ---------------------------------------------------------------- the tick

void frmPlayers::Refresh() {
    if (!shown_ || order_.UpToDate(players_)) return;
    const Selection selection = TakeSelection();
    // The update finds the selected players' rows on its way.
    std::vector<int> followed;
    if (!selection.all) followed = selection.records;
    if (selection.focus) followed.push_back(*selection.focus);
    order_.Follow(std::move(followed));
    const std::size_t before = order_.Size();
    const std::optional<RowRange> touched = order_.Update(players_);
    if (!touched) return;
    if (order_.Size() != before) window_.SetRowCount(order_.Size());
    if (selection.any) {
        const std::vector<std::optional<std::size_t>>& found = order_.FollowedRows();
        std::vector<std::size_t> rows;
        if (selection.all) {
            rows.resize(order_.Size());
            std::iota(rows.begin(), rows.end(), std::size_t{0});
        } else {
            rows.reserve(selection.records.size());
            for (std::size_t i = 0; i < selection.records.size(); ++i) {
                if (found[i]) rows.push_back(*found[i]);
            }
            std::sort(rows.begin(), rows.end());
        }
        window_.SetSelectedRows(rows, selection.focus ? found.back() : std::nullopt);
    }
    RedrawInView(touched->first, touched->last);
}

// ---------------------------------------------------------------- sorting

void frmPlayers::Sort(std::optional<PlayersColumn> column, bool descending) {
    const Selection selection = TakeSelection();
    const std::size_t before = order_.Size();
    order_.SortBy(column, descending, players_);
    if (order_.Size() != before || !shown_) window_.SetRowCount(order_.Size());
    PutSelection(selection);
    if (column) {
        window_.SetSortMark(static_cast<std::size_t>(*column), descending);
    } else {
        window_.SetSortMark(std::nullopt, false);
    }
    if (order_.Size() > 0) RedrawInView(0, order_.Size() - 1);
}

void frmPlayers::lvwPlayers_ColumnClick(std::size_t column) {
    if (column >= kPlayersColumns) return;
    const auto clicked = static_cast<PlayersColumn>(column);
    const bool descending =
        order_.Column() == clicked ? !order_.Descending() : StartsDescending(clicked);
    Sort(clicked, descending);
}

std::optional<std::size_t> frmPlayers::SortColumn() const {
    if (!order_.Column()) return std::nullopt;
    return static_cast<std::size_t>(*order_.Column());
}

bool frmPlayers::SortDescending() const { return order_.Descending(); }

// ---------------------------------------------------------------- selection and drawing

frmPlayers::Selection frmPlayers::TakeSelection() {
    Selection selection;
    if (order_.Size() == 0) return selection;  // no row to select yet
    const std::vector<std::size_t> rows = window_.SelectedRows();
    const std::optional<std::size_t> focus = window_.FocusedRow();
    selection.any = !rows.empty() || focus.has_value();
    selection.all = !rows.empty() && rows.size() >= order_.Size();
    if (!selection.all) selection.records = RecordsAt(rows);
    if (focus && *focus < order_.Size()) selection.focus = order_.RecordAt(*focus);
    return selection;
}

void frmPlayers::PutSelection(const Selection& selection) {
    if (!selection.any) return;
    std::vector<std::size_t> rows;
    if (selection.all) {
        rows.resize(order_.Size());
        std::iota(rows.begin(), rows.end(), std::size_t{0});
    } else {
        rows = order_.RowsOf(selection.records);
    }
    const std::optional<std::size_t> focus =
        selection.focus ? order_.RowOf(*selection.focus) : std::nullopt;
    window_.SetSelectedRows(rows, focus);
}

void frmPlayers::RedrawInView(std::size_t first, std::size_t last) {
    if (order_.Size() == 0) return;
    const std::size_t top = window_.TopRow();
    // The page's rows and the one that shows in part below them.
    const std::size_t bottom = top + window_.RowsPerPage();
    const std::size_t from = std::max(first, top);
    const std::size_t to = std::min({last, bottom, order_.Size() - 1});
    if (from <= to) window_.RedrawRows(from, to);
}

// ---------------------------------------------------------------- the list

std::u16string frmPlayers::lvwPlayers_CellText(std::size_t row, std::size_t column) const {
    if (row >= order_.Size()) return {};
    return PlayersCellText(players_.Record(order_.RecordAt(row)), column);
}

std::optional<std::size_t> frmPlayers::lvwPlayers_FindItem(std::u16string_view prefix,
                                                           std::size_t start, bool wrap) const {
    const std::size_t rows = order_.Size();
    if (rows == 0) return std::nullopt;
    if (start >= rows) {
        if (!wrap) return std::nullopt;
        start = 0;
    }
    const std::size_t count = wrap ? rows : rows - start;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t row = (start + k) % rows;
        if (BeginsWith(players_.Record(order_.RecordAt(row)).Name, prefix)) return row;
    }
    return std::nullopt;
}

bool frmPlayers::lvwPlayers_KeyDown(std::uint16_t virtualKey, bool ctrl) {
    if (ctrl && virtualKey == kKeyC) {
        mnuCopy_Click();
        return true;
    }
    if (ctrl && virtualKey == kKeyA) {
        window_.SelectAll();
        return true;
    }
    if (!ctrl && virtualKey == kKeyEscape) {
        Form_QueryUnload();
        return true;
    }
    return false;
}

void frmPlayers::lvwPlayers_ContextMenu(std::optional<Point> at) {
    std::vector<MenuItem> items(kMenuFirstSort);
    items[kMenuCopy].text = u"Copy\tCtrl+C";
    items[kMenuCopy].accessKey = 0;
    items[kMenuCopy].greyed = window_.SelectedRows().empty();
    items[kMenuSelectAll].text = u"Select all\tCtrl+A";
    items[kMenuSelectAll].accessKey = items[kMenuSelectAll].text.find(u'a');
    items[kMenuFirstSort - 1].separator = true;
    for (std::size_t c = 0; c < kPlayersColumns; ++c) {
        MenuItem item;
        item.text = u"Sort by " + std::u16string(PlayersColumnTitle(c));
        item.checked = SortColumn() == c;
        items.push_back(std::move(item));
    }
    std::optional<std::size_t> chosen;
    {
        const Raised open(menuOpen_);
        chosen = window_.ShowMenu(items, at);
    }
    if (!chosen || *chosen >= items.size() || items[*chosen].greyed) return;
    if (*chosen == kMenuCopy) {
        mnuCopy_Click();
    } else if (*chosen == kMenuSelectAll) {
        window_.SelectAll();
    } else if (*chosen >= kMenuFirstSort) {
        lvwPlayers_ColumnClick(*chosen - kMenuFirstSort);
    }
}

// ---------------------------------------------------------------- copying

void frmPlayers::mnuCopy_Click() {
    const std::vector<std::size_t> rows = window_.SelectedRows();
    if (rows.empty()) return;  // the clipboard keeps what it holds
    window_.CopyText(PlayersCopiedText(players_, RecordsAt(rows)));
}

std::u16string frmPlayers::CopiedText() const {
    return PlayersCopiedText(players_, RecordsAt(window_.SelectedRows()));
}

std::vector<int> frmPlayers::RecordsAt(const std::vector<std::size_t>& rows) const {
    std::vector<int> records;
    records.reserve(rows.size());
    for (std::size_t row : rows) {
        if (row < order_.Size()) records.push_back(order_.RecordAt(row));
    }
    return records;
}

int frmPlayers::RecordAt(std::size_t row) const { return order_.RecordAt(row); }

std::size_t frmPlayers::Rows() const { return order_.Size(); }

}  // namespace kibbo
