#include "app/PlayersOrder.h"

#include <algorithm>
#include <string_view>

#include "app/PlayersCells.h"
#include "stats/Rates.h"

namespace kibbo {
namespace {

// -1, 0, 1 as a is below, equal to or above b.
template <class T>
int Compare(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareNames(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (const int c = Compare(FoldedLetter(a[i]), FoldedLetter(b[i])); c != 0) return c;
    }
    if (const int c = Compare(a.size(), b.size()); c != 0) return c;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// part / hands against part2 / hands2, exactly; no hands below every share.
int CompareShares(std::uint64_t part, std::uint64_t hands, std::uint64_t part2,
                  std::uint64_t hands2) {
    if (hands == 0 || hands2 == 0) return Compare(hands != 0, hands2 != 0);
    return Compare(part * hands2, part2 * hands);  // each below 2^64
}

// The aggression's order: no rate, then the ratios, then bets without calls.
int CompareAggression(const PlayerStats& a, const PlayerStats& b) {
    const std::uint64_t betsA = PostflopBetsAndRaises(a), callsA = PostflopCalls(a);
    const std::uint64_t betsB = PostflopBetsAndRaises(b), callsB = PostflopCalls(b);
    const auto rank = [](std::uint64_t bets, std::uint64_t calls) {
        return calls != 0 ? 1 : (bets == 0 ? 0 : 2);
    };
    const int rankA = rank(betsA, callsA), rankB = rank(betsB, callsB);
    if (rankA != rankB || rankA != 1) return Compare(rankA, rankB);
    return Compare(betsA * callsB, betsB * callsA);
}

int CompareBy(PlayersColumn column, const PlayerStats& a, const PlayerStats& b) {
    switch (column) {
        case PlayersColumn::Player:
            return CompareNames(a.Name, b.Name);
        case PlayersColumn::Table:
            return Compare(a.LastTable, b.LastTable);
        case PlayersColumn::Hands:
            return Compare(a.Hands, b.Hands);
        case PlayersColumn::Vpip:
            return CompareShares(a.VpipHands, a.Hands, b.VpipHands, b.Hands);
        case PlayersColumn::Pfr:
            return CompareShares(a.PfrHands, a.Hands, b.PfrHands, b.Hands);
        case PlayersColumn::Af:
            return CompareAggression(a, b);
        case PlayersColumn::Folds:
            return Compare(a.PreflopFolds, b.PreflopFolds);
        case PlayersColumn::Checks:
            return Compare(a.PreflopChecks, b.PreflopChecks);
        case PlayersColumn::Calls:
            return Compare(a.PreflopCalls, b.PreflopCalls);
        case PlayersColumn::Bets:
            return Compare(a.PreflopBets, b.PreflopBets);
        case PlayersColumn::Raises:
            return Compare(a.PreflopRaises, b.PreflopRaises);
    }
    return 0;
}

// Whether record x goes above record y: the column's order, then the last to
// act first, then (for records that never acted) the lower number; all of it
// reversed when descending.
class Above {
public:
    Above(const Players& players, std::optional<PlayersColumn> column, bool descending)
        : players_(players), column_(column), descending_(descending) {}
    bool operator()(int x, int y) const {
        const PlayerStats& a = players_.Record(x);
        const PlayerStats& b = players_.Record(y);
        int c = column_ ? CompareBy(*column_, a, b) : 0;
        if (c == 0) c = Compare(b.LastAction, a.LastAction);
        if (c == 0) c = Compare(x, y);
        return descending_ ? c > 0 : c < 0;
    }

private:
    const Players& players_;
    std::optional<PlayersColumn> column_;
    bool descending_;
};

}  // namespace

char16_t FoldedLetter(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7') return static_cast<char16_t>(c + 32);
    return c;
}

void PlayersOrder::SortBy(std::optional<PlayersColumn> column, bool descending,
                          const Players& players) {
    column_ = column;
    descending_ = descending;
    rows_.resize(static_cast<std::size_t>(players.UpperBound()));
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i] = static_cast<int>(i) + 1;
    std::sort(rows_.begin(), rows_.end(), Above(players, column_, descending_));
    seen_ = players.LastAction();
}

std::optional<RowRange> PlayersOrder::Update(const Players& players) {
    if (players.LastAction() == seen_) return std::nullopt;
    const std::size_t oldSize = rows_.size();
    if (players.LastAction() < seen_ || static_cast<std::size_t>(players.UpperBound()) < oldSize) {
        SortBy(column_, descending_, players);
        if (rows_.empty() && oldSize == 0) return std::nullopt;
        return RowRange{0, std::max(rows_.size(), oldSize) - 1};
    }
    changed_.clear();
    players.ForEachChangedSince(seen_, [this](int record) { changed_.push_back(record); });
    seen_ = players.LastAction();
    if (changed_.empty()) return std::nullopt;

    // Out of the rows, in one pass: the changed players that were in them.
    marks_.resize(static_cast<std::size_t>(players.UpperBound()) + 1);
    for (int record : changed_) marks_[static_cast<std::size_t>(record)] = 1;
    std::size_t kept = 0, firstOut = oldSize, lastOut = 0;
    for (std::size_t i = 0; i < oldSize; ++i) {
        const int record = rows_[i];
        if (marks_[static_cast<std::size_t>(record)] != 0) {
            firstOut = std::min(firstOut, i);
            lastOut = i;
            continue;
        }
        rows_[kept++] = record;
    }
    for (int record : changed_) marks_[static_cast<std::size_t>(record)] = 0;
    const std::size_t removed = oldSize - kept;

    // The others are still in order, their keys being their own records'.
    // Each changed player goes in at its place, found by binary search: from
    // the last one up, the rows below each place move down by the players
    // that go in above them, a block at a time.
    const Above above(players, column_, descending_);
    std::sort(changed_.begin(), changed_.end(), above);
    const std::size_t added = changed_.size();
    rows_.resize(kept + added);
    std::size_t end = kept;            // the unmoved rows end here
    std::size_t write = kept + added;  // the moved ones start here
    std::size_t firstIn = 0, lastIn = 0;
    for (std::size_t i = added; i-- > 0;) {
        const auto place = static_cast<std::size_t>(
            std::lower_bound(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(end),
                             changed_[i], above) -
            rows_.begin());
        std::move_backward(rows_.begin() + static_cast<std::ptrdiff_t>(place),
                           rows_.begin() + static_cast<std::ptrdiff_t>(end),
                           rows_.begin() + static_cast<std::ptrdiff_t>(write));
        write -= end - place;
        rows_[--write] = changed_[i];
        if (i + 1 == added) lastIn = write;
        firstIn = write;
        end = place;
    }

    // Above the first row out or in, nothing moved; below the last, nothing
    // either, unless rows came in that were not there before.
    RowRange range;
    range.first = std::min(firstIn, firstOut);
    range.last = added == removed ? std::max(lastIn, removed > 0 ? lastOut : 0) : rows_.size() - 1;
    return range;
}

std::vector<std::size_t> PlayersOrder::RowsOf(const std::vector<int>& records) const {
    std::vector<std::size_t> rows;
    if (records.empty()) return rows;
    std::size_t upper = 0;
    for (int record : records) {
        if (record > 0) upper = std::max(upper, static_cast<std::size_t>(record));
    }
    if (marks_.size() <= upper) marks_.resize(upper + 1);
    for (int record : records) {
        if (record > 0) marks_[static_cast<std::size_t>(record)] = 1;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const auto record = static_cast<std::size_t>(rows_[i]);
        if (record < marks_.size() && marks_[record] != 0) rows.push_back(i);
    }
    for (int record : records) {
        if (record > 0) marks_[static_cast<std::size_t>(record)] = 0;
    }
    return rows;
}

std::optional<std::size_t> PlayersOrder::RowOf(int record) const {
    const auto it = std::find(rows_.begin(), rows_.end(), record);
    if (it == rows_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - rows_.begin());
}

}  // namespace kibbo
