#include "PlayersModel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "FuzzSupport.h"

namespace kibbo::fuzz::frm {
namespace {

constexpr std::u16string_view kTitles[kPlayersColumns] = {u"Player", u"Table", u"Hands", u"VPIP",
                                                          u"PFR",    u"AF",    u"Folds", u"Checks",
                                                          u"Calls",  u"Bets",  u"Raises"};
enum Column : std::size_t {
    kPlayer,
    kTable,
    kHands,
    kVpip,
    kPfr,
    kAf,
    kFolds,
    kChecks,
    kCalls,
    kBets,
    kRaises
};

// A–Z and the Latin-1 capitals (U+00C0 to U+00DE but the sign U+00D7) as
// their small letters.
char16_t Folded(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    return c;
}

template <typename T>
int Compare(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// part / whole against part2 / whole2, exactly (whole and whole2 above 0).
int CompareShares(std::uint64_t part, std::uint64_t whole, std::uint64_t part2,
                  std::uint64_t whole2) {
    return Compare(part * whole2, part2 * whole);
}

// A share of the hands: no hands below every share, 0 % among them.
int CompareRates(std::uint32_t part, std::uint32_t hands, std::uint32_t part2,
                 std::uint32_t hands2) {
    if (hands == 0 || hands2 == 0) return Compare(hands != 0, hands2 != 0);
    return CompareShares(part, hands, part2, hands2);
}

std::uint64_t BetsAndRaisesAfterFlop(const PlayerStats& p) {
    return std::uint64_t(p.FlopBets) + p.FlopRaises + p.TurnBets + p.TurnRaises + p.RiverBets +
           p.RiverRaises;
}
std::uint64_t CallsAfterFlop(const PlayerStats& p) {
    return std::uint64_t(p.FlopCalls) + p.TurnCalls + p.RiverCalls;
}

// The aggression's kind: 0 no rate ("–"), 1 a ratio, 2 bets without calls ("∞").
int AggressionKind(const PlayerStats& p) {
    if (CallsAfterFlop(p) > 0) return 1;
    return BetsAndRaisesAfterFlop(p) > 0 ? 2 : 0;
}

int CompareNames(const std::u16string& a, const std::u16string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (const int c = Compare(Folded(a[i]), Folded(b[i]))) return c;
    }
    if (const int c = Compare(a.size(), b.size())) return c;
    return Compare(a, b);
}

// a against b by a column's value alone.
int CompareBy(const PlayerStats& a, const PlayerStats& b, std::size_t column) {
    switch (column) {
        case kPlayer:
            return CompareNames(a.Name, b.Name);
        case kTable:
            return Compare(a.LastTable, b.LastTable);
        case kHands:
            return Compare(a.Hands, b.Hands);
        case kVpip:
            return CompareRates(a.VpipHands, a.Hands, b.VpipHands, b.Hands);
        case kPfr:
            return CompareRates(a.PfrHands, a.Hands, b.PfrHands, b.Hands);
        case kAf:
            if (const int c = Compare(AggressionKind(a), AggressionKind(b))) return c;
            if (AggressionKind(a) != 1) return 0;
            return CompareShares(BetsAndRaisesAfterFlop(a), CallsAfterFlop(a),
                                 BetsAndRaisesAfterFlop(b), CallsAfterFlop(b));
        case kFolds:
            return Compare(a.PreflopFolds, b.PreflopFolds);
        case kChecks:
            return Compare(a.PreflopChecks, b.PreflopChecks);
        case kCalls:
            return Compare(a.PreflopCalls, b.PreflopCalls);
        case kBets:
            return Compare(a.PreflopBets, b.PreflopBets);
        case kRaises:
            return Compare(a.PreflopRaises, b.PreflopRaises);
    }
    return 0;
}

std::u16string Number(std::uint64_t n) { return Widen(std::to_string(n)); }

// part of hands as a whole percentage, halves up; "–" without hands.
std::u16string Percent(std::uint32_t part, std::uint32_t hands) {
    if (hands == 0) return u"\u2013";
    const std::uint64_t h = hands;
    return Number((200 * std::uint64_t(part) + h) / (2 * h)) + u"%";
}

// Bets and raises to calls after the flop, to one decimal, halves up.
std::u16string Aggression(const PlayerStats& p) {
    const std::uint64_t bets = BetsAndRaisesAfterFlop(p), calls = CallsAfterFlop(p);
    if (calls == 0) return bets == 0 ? u"\u2013" : u"\u221E";
    const std::uint64_t tenths = (20 * bets + calls) / (2 * calls);
    return Number(tenths / 10) + u"." + Number(tenths % 10);
}

}  // namespace

bool StartsDescending(std::size_t column) { return column != kPlayer && column != kTable; }

bool RowBefore(const PlayerStats& a, const PlayerStats& b, std::optional<std::size_t> column,
               bool descending) {
    const PlayerStats& first = descending ? b : a;
    const PlayerStats& second = descending ? a : b;
    const int c = column ? CompareBy(first, second, *column) : 0;
    return c < 0 || (c == 0 && first.LastAction > second.LastAction);
}

std::u16string CellOf(const PlayerStats& p, std::size_t column) {
    switch (column) {
        case kPlayer:
            return p.Name;
        case kTable:
            return p.LastTable == 0 ? u"" : Number(p.LastTable);
        case kHands:
            return Number(p.Hands);
        case kVpip:
            return Percent(p.VpipHands, p.Hands);
        case kPfr:
            return Percent(p.PfrHands, p.Hands);
        case kAf:
            return Aggression(p);
        case kFolds:
            return Number(static_cast<std::uint64_t>(p.PreflopFolds));
        case kChecks:
            return Number(static_cast<std::uint64_t>(p.PreflopChecks));
        case kCalls:
            return Number(static_cast<std::uint64_t>(p.PreflopCalls));
        case kBets:
            return Number(static_cast<std::uint64_t>(p.PreflopBets));
        case kRaises:
            return Number(static_cast<std::uint64_t>(p.PreflopRaises));
    }
    return u"";
}

std::u16string CopiedTextOf(const std::vector<const PlayerStats*>& rows) {
    std::u16string text;
    for (std::size_t c = 0; c < kPlayersColumns; ++c) {
        text += kTitles[c];
        text += c + 1 < kPlayersColumns ? u"\t" : u"\r\n";
    }
    for (const PlayerStats* p : rows) {
        std::u16string name = p->Name;
        for (char16_t& ch : name) {
            if (ch == u'\t' || ch == u'\r' || ch == u'\n') ch = u' ';
        }
        text += name;
        for (std::size_t c = 1; c < kPlayersColumns; ++c) text += u"\t" + CellOf(*p, c);
        text += u"\r\n";
    }
    return text;
}

bool NameBegins(std::u16string_view name, std::u16string_view prefix) {
    if (prefix.size() > name.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Folded(name[i]) != Folded(prefix[i])) return false;
    }
    return true;
}

// ---------------------------------------------------------------- the window's state

void PlayersModel::HeaderClicked(std::size_t column) {
    if (column >= kPlayersColumns) return;  // no such header: nothing changes
    descending_ = column_ == column ? !descending_ : StartsDescending(column);
    column_ = column;
}

const PlayerStats& PlayersModel::RecordAtRow(std::size_t row) const {
    return form_.Players().Record(form_.PlayersRecordAt(row));
}

std::u16string PlayersModel::OrderName() const {
    if (!column_) return u"the last to act first";
    return std::u16string(kTitles[*column_]) + (descending_ ? u" descending" : u" ascending");
}

PlayersModel::Before PlayersModel::Take() const {
    // The fake's fields alone, none of its calls, which it records.
    Before b;
    b.shown = shown_;
    const std::size_t rows = std::min(list_.rows, form_.PlayersRows());
    b.all = rows > 0 && list_.selected.size() >= list_.rows;
    for (std::size_t row : list_.selected) {
        if (row < rows) b.selected.insert(form_.PlayersRecordAt(row));
    }
    if (list_.focus && *list_.focus < rows) b.focus = form_.PlayersRecordAt(*list_.focus);
    // The cells are what a shown list has drawn; hidden, it draws nothing.
    for (std::size_t row = 0; shown_ && row < rows; ++row) {
        std::vector<std::u16string> cells;
        for (std::size_t c = 0; c < kPlayersColumns; ++c)
            cells.push_back(form_.PlayersCell(row, c));
        b.cells.push_back(std::move(cells));
    }
    b.top = list_.top;
    b.redrawn = list_.redrawn.size();
    b.calls = list_.calls.size();
    return b;
}

void PlayersModel::CheckAfter(const Before& before, bool selectAll) const {
    Check();
    if (!shown_) return;
    const std::size_t rows = list_.rows;
    if (before.all || selectAll) {
        FUZZ_CHECK(list_.selected.size() == rows,
                   "every row was selected (or Select all chosen), and not every row is now");
    } else {
        std::set<int> now;
        for (std::size_t row : list_.selected) now.insert(form_.PlayersRecordAt(row));
        if (now != before.selected) {
            std::fprintf(stderr, "records selected before: ");
            for (int r : before.selected) std::fprintf(stderr, "%d ", r);
            std::fprintf(stderr, "\nrecords selected after: ");
            for (int r : now) std::fprintf(stderr, "%d ", r);
            std::fprintf(stderr, "\n");
        }
        FUZZ_CHECK(now == before.selected,
                   "the players selected before the step are not those selected after it");
    }
    if (before.focus) {
        FUZZ_CHECK(list_.focus && *list_.focus < rows &&
                       form_.PlayersRecordAt(*list_.focus) == *before.focus,
                   "the focus row is not on the player it was on before the step");
    } else {
        FUZZ_CHECK(!list_.focus, "a focus row came with the step, though none was before it");
    }
    // A shown list draws again only what it is told to: every row in view
    // whose cells the step changed must be.
    if (!before.shown) return;
    const std::size_t end = std::min(rows, list_.top + list_.rowsPerPage);
    for (std::size_t row = list_.top; row < end; ++row) {
        std::vector<std::u16string> cells;
        for (std::size_t c = 0; c < kPlayersColumns; ++c)
            cells.push_back(form_.PlayersCell(row, c));
        if (row < before.cells.size() && before.cells[row] == cells) continue;
        bool drawn = false;
        for (std::size_t i = before.redrawn; i < list_.redrawn.size(); ++i) {
            drawn = drawn || (list_.redrawn[i].first <= row && row <= list_.redrawn[i].second);
        }
        if (!drawn) {
            std::fprintf(stderr, "row %zu (in view from %zu, %zu a page) was '%s', is '%s'\n", row,
                         list_.top, list_.rowsPerPage,
                         row < before.cells.size() ? Show(before.cells[row][0]).c_str() : "none",
                         Show(cells[0]).c_str());
        }
        FUZZ_CHECK(drawn, "a row in view whose cells changed was not drawn again");
    }
}

void PlayersModel::CheckTick(const Before& before) const {
    if (!before.shown) {
        if (list_.calls.size() != before.calls) {
            std::fprintf(stderr, "the first call: %s\n", list_.calls[before.calls].c_str());
        }
        FUZZ_CHECK(list_.calls.size() == before.calls,
                   "the hidden players window had a call at a tick");
        Check();
        return;
    }
    FUZZ_CHECK(list_.top == before.top, "a tick moved the players list's top row");
    CheckAfter(before, false);
}

void PlayersModel::Check() const {
    FUZZ_CHECK(list_.shown == shown_,
               "the players window is shown otherwise than it was opened "
               "and closed");
    if (!shown_) return;
    const Players& players = form_.Players();
    const auto counted = static_cast<std::size_t>(players.UpperBound());
    if (list_.rows != counted || form_.PlayersRows() != counted) {
        std::fprintf(stderr, "counted players %zu, the list's rows %zu, the window's %zu\n",
                     counted, list_.rows, form_.PlayersRows());
    }
    FUZZ_CHECK(list_.rows == counted && form_.PlayersRows() == counted,
               "the players list's rows are not one a counted player");
    std::vector<bool> seen(counted + 1);
    for (std::size_t row = 0; row < counted; ++row) {
        const int record = form_.PlayersRecordAt(row);
        FUZZ_CHECK(record >= 1 && static_cast<std::size_t>(record) <= counted,
                   "a row of the players list is the placeholder, or no record");
        FUZZ_CHECK(!seen[static_cast<std::size_t>(record)],
                   "a player is on two rows of the players list");
        seen[static_cast<std::size_t>(record)] = true;
    }
    for (std::size_t row = 0; row + 1 < counted; ++row) {
        const PlayerStats& a = RecordAtRow(row);
        const PlayerStats& b = RecordAtRow(row + 1);
        if (!RowBefore(a, b, column_, descending_)) {
            std::fprintf(stderr,
                         "by %s: row %zu '%s' (last action %llu) before row %zu '%s' (%llu)\n",
                         Show(OrderName()).c_str(), row, Show(a.Name).c_str(),
                         static_cast<unsigned long long>(a.LastAction), row + 1,
                         Show(b.Name).c_str(), static_cast<unsigned long long>(b.LastAction));
        }
        FUZZ_CHECK(RowBefore(a, b, column_, descending_),
                   "two rows of the players list are out of the order chosen");
    }
    for (std::size_t row = 0; row < counted; ++row) {
        const PlayerStats& p = RecordAtRow(row);
        for (std::size_t c = 0; c < kPlayersColumns; ++c) {
            const std::u16string shown = form_.PlayersCell(row, c), expected = CellOf(p, c);
            if (shown != expected) {
                std::fprintf(stderr, "row %zu (%s), column %s: '%s', the rules say '%s'\n", row,
                             Show(p.Name).c_str(), Show(kTitles[c]).c_str(), Show(shown).c_str(),
                             Show(expected).c_str());
            }
            FUZZ_CHECK(shown == expected, "a cell of the players list differs from its record's");
        }
        FUZZ_CHECK(form_.PlayersCell(row, kPlayersColumns).empty(),
                   "a cell past the last column is not empty");
    }
    FUZZ_CHECK(form_.PlayersCell(counted, 0).empty(), "a cell past the last row is not empty");
    const std::optional<std::pair<std::size_t, bool>> mark =
        column_ ? std::optional{std::pair{*column_, descending_}} : std::nullopt;
    FUZZ_CHECK(list_.sortMark == mark, "the header's sort mark is not on the order chosen");
}

void PlayersModel::CheckCopied(const std::optional<std::u16string>& clipboardBefore) const {
    if (list_.selected.empty()) {
        FUZZ_CHECK(list_.clipboard == clipboardBefore,
                   "a copy without a selected row changed the clipboard");
        return;
    }
    std::vector<const PlayerStats*> rows;
    for (std::size_t row : list_.selected) rows.push_back(&RecordAtRow(row));  // top down
    const std::u16string expected = CopiedTextOf(rows);
    if (list_.clipboard != expected) {
        std::fprintf(stderr, "copied:\n%s\nthe rules say:\n%s\n",
                     list_.clipboard ? Show(*list_.clipboard).c_str() : "(nothing)",
                     Show(expected).c_str());
    }
    FUZZ_CHECK(list_.clipboard == expected,
               "the copied text is not the header and the selected rows' cells");
}

std::optional<std::size_t> PlayersModel::FindRow(std::u16string_view prefix, std::size_t start,
                                                 bool wrap) const {
    const std::size_t rows = list_.rows;
    for (std::size_t row = start; row < rows; ++row) {
        if (NameBegins(RecordAtRow(row).Name, prefix)) return row;
    }
    if (!wrap) return std::nullopt;
    for (std::size_t row = 0; row < std::min(start, rows); ++row) {
        if (NameBegins(RecordAtRow(row).Name, prefix)) return row;
    }
    return std::nullopt;
}

void PlayersModel::CheckMenu(const std::vector<MenuItem>& items, bool noneSelected) const {
    constexpr std::size_t kFirstSort = 3;
    FUZZ_CHECK(items.size() == kFirstSort + kPlayersColumns && items[0].text.starts_with(u"Copy") &&
                   items[1].text.starts_with(u"Select all") && items[2].separator,
               "the list's menu is not Copy, Select all, a separator and the sort items");
    FUZZ_CHECK(items[0].greyed == noneSelected, "Copy is greyed otherwise than no row is selected");
    for (std::size_t c = 0; c < kPlayersColumns; ++c) {
        const MenuItem& item = items[kFirstSort + c];
        FUZZ_CHECK(item.text == u"Sort by " + std::u16string(kTitles[c]),
                   "a sort item does not name its column");
        FUZZ_CHECK(item.checked == (column_ == c),
                   "a sort item is checked otherwise than on the column sorted by");
    }
}

}  // namespace kibbo::fuzz::frm
