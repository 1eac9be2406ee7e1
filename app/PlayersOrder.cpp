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

// The value a column sorts a player by, as a fraction num / den: whole
// numbers over 1; VPIP and PFR their hands over all hands, 0 / 0 for none;
// AF the bets and raises over the calls after the flop, 0 / 0 for no rate and
// n / 0 for bets without calls. Ranks: 0 / 0 lowest, then the fractions by
// their exact value, then n / 0.
PlayersOrder::SortKey KeyOf(std::optional<PlayersColumn> column, const PlayerStats& p) {
    PlayersOrder::SortKey key;
    key.last = p.LastAction;
    const auto whole = [&key](std::uint32_t value) {
        key.num = value;
        key.den = 1;
    };
    const auto share = [&key](std::uint32_t part, std::uint32_t hands) {
        key.num = hands == 0 ? 0 : part;
        key.den = hands;
    };
    if (!column) return key;
    switch (*column) {
        case PlayersColumn::Player:
            break;  // by name
        case PlayersColumn::Table:
            whole(p.LastTable);
            break;
        case PlayersColumn::Hands:
            whole(p.Hands);
            break;
        case PlayersColumn::Vpip:
            share(p.VpipHands, p.Hands);
            break;
        case PlayersColumn::Pfr:
            share(p.PfrHands, p.Hands);
            break;
        case PlayersColumn::Af:
            // At most 6 x 32767 and 3 x 32767.
            key.num = static_cast<std::uint32_t>(PostflopBetsAndRaises(p));
            key.den = static_cast<std::uint32_t>(PostflopCalls(p));
            break;
        case PlayersColumn::Folds:
            whole(static_cast<std::uint32_t>(p.PreflopFolds));
            break;
        case PlayersColumn::Checks:
            whole(static_cast<std::uint32_t>(p.PreflopChecks));
            break;
        case PlayersColumn::Calls:
            whole(static_cast<std::uint32_t>(p.PreflopCalls));
            break;
        case PlayersColumn::Bets:
            whole(static_cast<std::uint32_t>(p.PreflopBets));
            break;
        case PlayersColumn::Raises:
            whole(static_cast<std::uint32_t>(p.PreflopRaises));
            break;
    }
    return key;
}

int CompareValues(const PlayersOrder::SortKey& a, const PlayersOrder::SortKey& b) {
    const auto rank = [](const PlayersOrder::SortKey& k) {
        return k.den != 0 ? 1 : (k.num == 0 ? 0 : 2);
    };
    const int rankA = rank(a), rankB = rank(b);
    if (rankA != rankB || rankA != 1) return Compare(rankA, rankB);
    // Each product below 2^64.
    return Compare(std::uint64_t{a.num} * b.den, std::uint64_t{b.num} * a.den);
}

// Whether record x goes above record y: the column's order, then the last to
// act first, then (for records that never acted) the lower number; all of it
// reversed when descending. Reads the keys alone, and the names by name.
class Above {
public:
    Above(const Players& players, const std::vector<PlayersOrder::SortKey>& keys,
          std::optional<PlayersColumn> column, bool descending)
        : players_(players),
          keys_(keys),
          byName_(column == PlayersColumn::Player),
          descending_(descending) {}
    bool operator()(int x, int y) const {
        const PlayersOrder::SortKey& a = keys_[static_cast<std::size_t>(x)];
        const PlayersOrder::SortKey& b = keys_[static_cast<std::size_t>(y)];
        int c = byName_ ? CompareNames(players_.Record(x).Name, players_.Record(y).Name)
                        : CompareValues(a, b);
        if (c == 0) c = Compare(b.last, a.last);
        if (c == 0) c = Compare(x, y);
        return descending_ ? c > 0 : c < 0;
    }

private:
    const Players& players_;
    const std::vector<PlayersOrder::SortKey>& keys_;
    bool byName_;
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
    keys_.resize(rows_.size() + 1);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i] = static_cast<int>(i) + 1;
        keys_[i + 1] = KeyOf(column_, players.Record(rows_[i]));
    }
    std::sort(rows_.begin(), rows_.end(), Above(players, keys_, column_, descending_));
    seen_ = players.LastAction();
}

void PlayersOrder::Follow(std::vector<int> records) {
    followed_ = std::move(records);
    followedRows_.clear();
}

std::optional<RowRange> PlayersOrder::Update(const Players& players) {
    followedRows_.assign(followed_.size(), std::nullopt);
    if (players.LastAction() == seen_) {
        for (std::size_t f = 0; f < followed_.size(); ++f) followedRows_[f] = RowOf(followed_[f]);
        followed_.clear();
        return std::nullopt;
    }
    const std::size_t oldSize = rows_.size();
    if (players.LastAction() < seen_ || static_cast<std::size_t>(players.UpperBound()) < oldSize) {
        SortBy(column_, descending_, players);
        for (std::size_t f = 0; f < followed_.size(); ++f) followedRows_[f] = RowOf(followed_[f]);
        followed_.clear();
        if (rows_.empty() && oldSize == 0) return std::nullopt;
        return RowRange{0, std::max(rows_.size(), oldSize) - 1};
    }
    changed_.clear();
    players.ForEachChangedSince(seen_, [this](int record) { changed_.push_back(record); });
    seen_ = players.LastAction();
    if (changed_.empty()) {
        for (std::size_t f = 0; f < followed_.size(); ++f) followedRows_[f] = RowOf(followed_[f]);
        followed_.clear();
        return std::nullopt;
    }

    // Which rows move: every changed player's, but by name only a new
    // player's (names never change, and no two are equal, so a player who
    // acted keeps their place among the others).
    const bool byName = column_ == PlayersColumn::Player;
    marks_.resize(static_cast<std::size_t>(players.UpperBound()) + 1);
    keys_.resize(marks_.size());
    moving_.clear();
    for (int record : changed_) {
        keys_[static_cast<std::size_t>(record)] = KeyOf(column_, players.Record(record));
        const bool isNew = static_cast<std::size_t>(record) > oldSize;
        if (!byName || isNew) {
            marks_[static_cast<std::size_t>(record)] |= kMoves;
            moving_.push_back(record);
        } else {
            marks_[static_cast<std::size_t>(record)] |= kStays;
        }
    }
    for (int record : followed_) {
        if (record > 0 && static_cast<std::size_t>(record) < marks_.size())
            marks_[static_cast<std::size_t>(record)] |= kFollowed;
    }

    found_.clear();
    RowRange range;
    if (!column_) {
        range = MoveLastActors(oldSize);
    } else {
        // One pass over the rows: the moving ones out, and where the others of
        // note stand among those that stay (`kept`).
        std::size_t kept = 0, first = oldSize, last = 0;
        stayAt_.clear();
        for (std::size_t i = 0; i < oldSize; ++i) {
            const int record = rows_[i];
            const std::uint8_t mark = marks_[static_cast<std::size_t>(record)];
            if (mark != 0) {
                if ((mark & (kMoves | kStays)) != 0) {
                    first = std::min(first, i);
                    last = std::max(last, i);
                }
                if ((mark & kMoves) != 0) continue;
                stayAt_.push_back({record, kept});
            }
            rows_[kept++] = record;
        }
        const std::size_t removed = oldSize - kept;

        // The others are still in order, their keys being their own records'.
        // Each moving player goes in at its place, found by binary search: from
        // the last one up, the rows below each place move down by the players
        // that go in above them, a block at a time.
        const Above above(players, keys_, column_, descending_);
        std::sort(moving_.begin(), moving_.end(), above);
        const std::size_t added = moving_.size();
        places_.resize(added);
        rows_.resize(kept + added);
        std::size_t end = kept;            // the unmoved rows end here
        std::size_t write = kept + added;  // the moved ones start here
        for (std::size_t i = added; i-- > 0;) {
            const auto place = static_cast<std::size_t>(
                std::lower_bound(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(end),
                                 moving_[i], above) -
                rows_.begin());
            std::move_backward(rows_.begin() + static_cast<std::ptrdiff_t>(place),
                               rows_.begin() + static_cast<std::ptrdiff_t>(end),
                               rows_.begin() + static_cast<std::ptrdiff_t>(write));
            write -= end - place;
            rows_[--write] = moving_[i];
            places_[i] = place;
            first = std::min(first, write);
            last = std::max(last, write);
            end = place;
        }

        // Where the rows of note stand now: a row that stayed moved down by the
        // players that went in at or above its place among the staying.
        const auto finalRow = [this](std::size_t keptAt) {
            return keptAt +
                   static_cast<std::size_t>(
                       std::upper_bound(places_.begin(), places_.end(), keptAt) - places_.begin());
        };
        const auto noteFollowed = [this](int record, std::size_t row) {
            found_.emplace_back(record, row);
        };
        for (const Stay& stay : stayAt_) {
            const std::uint8_t mark = marks_[static_cast<std::size_t>(stay.record)];
            const std::size_t row = finalRow(stay.keptAt);
            if ((mark & kStays) != 0) last = std::max(last, row);
            if ((mark & kFollowed) != 0) noteFollowed(stay.record, row);
        }
        if (!followed_.empty()) {
            for (std::size_t i = 0; i < added; ++i) {
                if ((marks_[static_cast<std::size_t>(moving_[i])] & kFollowed) != 0)
                    noteFollowed(moving_[i], places_[i] + i);
            }
        }
        // Above the first row out, in or changed, nothing moved; below the last,
        // nothing either, unless rows came in that were not there before.
        range.first = first;
        range.last = added == removed ? last : rows_.size() - 1;
    }
    std::sort(found_.begin(), found_.end());
    for (std::size_t f = 0; f < followed_.size(); ++f) {
        const auto at = std::lower_bound(found_.begin(), found_.end(),
                                         std::make_pair(followed_[f], std::size_t{0}));
        if (at != found_.end() && at->first == followed_[f]) followedRows_[f] = at->second;
    }
    for (int record : changed_) marks_[static_cast<std::size_t>(record)] = 0;
    for (int record : followed_) {
        if (record > 0 && static_cast<std::size_t>(record) < marks_.size())
            marks_[static_cast<std::size_t>(record)] = 0;
    }
    followed_.clear();
    return range;
}

RowRange PlayersOrder::MoveLastActors(std::size_t oldSize) {
    // By the last to act first, those who acted since go above all the
    // others, in the order they come from the player table; descending, below
    // all, the other way round. The others keep their order: one pass over
    // the rows takes the movers out and moves the others to their new rows.
    const std::size_t added = changed_.size();
    std::size_t removed = 0;
    for (int record : changed_) removed += static_cast<std::size_t>(record) <= oldSize;
    const std::size_t size = oldSize - removed + added;
    std::size_t first = oldSize, last = 0;
    RowRange range;
    if (!descending_) {
        rows_.resize(size);
        std::size_t write = size;  // from the bottom up; never above the row read
        for (std::size_t i = oldSize; i-- > 0;) {
            const int record = rows_[i];
            const std::uint8_t mark = marks_[static_cast<std::size_t>(record)];
            if ((mark & kMoves) != 0) {
                first = std::min(first, i);
                last = std::max(last, i);
                continue;
            }
            rows_[--write] = record;
            if ((mark & kFollowed) != 0) found_.emplace_back(record, write);
        }
        for (std::size_t j = 0; j < added; ++j) {
            rows_[j] = changed_[j];
            if ((marks_[static_cast<std::size_t>(changed_[j])] & kFollowed) != 0)
                found_.emplace_back(changed_[j], j);
        }
        range.first = 0;
        range.last = added == removed ? std::max(last, added - 1) : size - 1;
        return range;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < oldSize; ++i) {
        const int record = rows_[i];
        const std::uint8_t mark = marks_[static_cast<std::size_t>(record)];
        if ((mark & kMoves) != 0) {
            first = std::min(first, i);
            continue;
        }
        if ((mark & kFollowed) != 0) found_.emplace_back(record, kept);
        rows_[kept++] = record;
    }
    rows_.resize(size);
    for (std::size_t j = 0; j < added; ++j) {
        const int record = changed_[added - 1 - j];
        rows_[kept + j] = record;
        if ((marks_[static_cast<std::size_t>(record)] & kFollowed) != 0)
            found_.emplace_back(record, kept + j);
    }
    range.first = std::min(first, kept);
    range.last = size - 1;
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
