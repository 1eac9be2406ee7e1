#include "app/PlayersOrder.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "app/PlayersCells.h"

namespace kibbo {
namespace {

// Sorts items by code(item), keeping the order of items with equal codes:
// a radix sort, a byte at a time from the lowest (skipping the bytes that
// all codes share), whose cost does not depend on guessing a comparison's
// outcome as a comparison sort's does.
template <class T, class Code>
void StableSortByCode(std::vector<T>& items, std::vector<T>& scratch, Code code) {
    scratch.resize(items.size());
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::size_t, 256> count{};
        for (const T& item : items) ++count[(code(item) >> shift) & 0xFF];
        if (std::find(count.begin(), count.end(), items.size()) != count.end()) continue;
        std::size_t sum = 0;
        for (std::size_t& c : count) sum += std::exchange(c, sum);
        for (const T& item : items) scratch[count[(code(item) >> shift) & 0xFF]++] = item;
        items.swap(scratch);
    }
}

}  // namespace

// ---------------------------------------------------------------- comparing players

bool PlayersOrder::ByName() const { return column_ == PlayersColumn::Player; }

bool PlayersOrder::Above(const PlayersKey& a, int x, const PlayersKey& b, int y) const {
    const QuickOrder order =
        descending_ ? QuickOrderOf(b.sort, a.sort) : QuickOrderOf(a.sort, b.sort);
    if (order.decided) [[likely]]
        return order.above;
    const int c = CompareKeys(
        a.sort, x, b.sort, y, [&]() -> const PlayersKey& { return a; },
        [&]() -> const PlayersKey& { return b; });
    return descending_ ? c > 0 : c < 0;
}

bool PlayersOrder::AboveByName(int x, int y, const Players& players) const {
    const PlayerStats& a = players.Record(x);
    const PlayerStats& b = players.Record(y);
    int c = CompareNames(a.Name, b.Name);
    // Never for two players, whose names differ; the order stays total.
    if (c == 0)
        c = static_cast<int>(a.LastAction < b.LastAction) -
            static_cast<int>(a.LastAction > b.LastAction);
    if (c == 0) c = static_cast<int>(x > y) - static_cast<int>(x < y);
    return descending_ ? c > 0 : c < 0;
}

// ---------------------------------------------------------------- sorting whole

void PlayersOrder::SortBy(std::optional<PlayersColumn> column, bool descending,
                          const Players& players) {
    column_ = column;
    descending_ = descending;
    rows_.resize(static_cast<std::size_t>(players.UpperBound()));
    std::iota(rows_.begin(), rows_.end(), 1);
    if (ByName()) {
        std::sort(rows_.begin(), rows_.end(),
                  [&](int x, int y) { return AboveByName(x, y, players); });
        keys_.clear();
        rowCodes_.clear();
        IndexRows(0);
    } else {
        keys_.resize(rows_.size() + 1);
        for (int record : rows_) {
            keys_[static_cast<std::size_t>(record)] = PlayersKeyOf(column_, players.Record(record));
        }
        std::sort(rows_.begin(), rows_.end(), [this](int x, int y) {
            return Above(keys_[static_cast<std::size_t>(x)], x, keys_[static_cast<std::size_t>(y)],
                         y);
        });
        // By a number only: the last to act first needs no codes.
        rowCodes_.resize(column_ ? rows_.size() : 0);
        for (std::size_t i = 0; i < rowCodes_.size(); ++i)
            rowCodes_[i] = keys_[static_cast<std::size_t>(rows_[i])].sort.code;
    }
    seen_ = players.LastAction();
}

void PlayersOrder::Follow(std::vector<int> records) {
    followed_ = std::move(records);
    followedRows_.clear();
}

// ---------------------------------------------------------------- updating

std::optional<RowRange> PlayersOrder::Update(const Players& players) {
    followedRows_.assign(followed_.size(), std::nullopt);
    const auto findFollowedOneByOne = [this] {
        for (std::size_t f = 0; f < followed_.size(); ++f) followedRows_[f] = RowOf(followed_[f]);
        followed_.clear();
    };
    if (players.LastAction() == seen_) {
        findFollowedOneByOne();
        return std::nullopt;
    }
    const std::size_t oldSize = rows_.size();
    if (players.LastAction() < seen_ || static_cast<std::size_t>(players.UpperBound()) < oldSize) {
        SortBy(column_, descending_, players);
        findFollowedOneByOne();
        if (rows_.empty() && oldSize == 0) return std::nullopt;
        return RowRange{0, std::max(rows_.size(), oldSize) - 1};
    }
    changed_.clear();
    players.ForEachChangedSince(seen_, [this](int record) { changed_.push_back(record); });
    seen_ = players.LastAction();
    if (changed_.empty()) {
        findFollowedOneByOne();
        return std::nullopt;
    }
    if (ByName()) {
        // The index gives every row of note without a pass.
        const RowRange range = UpdateByName(players);
        findFollowedOneByOne();
        return range;
    }

    // Every changed player moves; by a number, with its new key (by the
    // last to act first, where they go needs none).
    marks_.resize(static_cast<std::size_t>(players.UpperBound()) + 1);
    for (int record : changed_) marks_[static_cast<std::size_t>(record)] |= kMoves;
    movers_.clear();
    if (column_) {
        keys_.resize(marks_.size());
        for (int record : changed_)
            movers_.push_back({PlayersKeyOf(column_, players.Record(record)), record});
    }
    for (int record : followed_) {
        if (record > 0 && static_cast<std::size_t>(record) < marks_.size())
            marks_[static_cast<std::size_t>(record)] |= kFollowed;
    }
    found_.clear();
    const RowRange range = column_ ? MoveByKeys(oldSize) : MoveLastActors(oldSize);
    for (const Mover& mover : movers_) keys_[static_cast<std::size_t>(mover.record)] = mover.key;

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

RowRange PlayersOrder::UpdateByName(const Players& players) {
    // Names never change, and no two are equal, so a player who acted keeps
    // their place among the others: only new players come in.
    const std::size_t oldSize = rows_.size();
    movers_.clear();
    for (int record : changed_) {
        if (static_cast<std::size_t>(record) > oldSize) movers_.push_back({PlayersKey{}, record});
    }
    if (!movers_.empty()) {
        std::sort(movers_.begin(), movers_.end(), [&](const Mover& a, const Mover& b) {
            return AboveByName(a.record, b.record, players);
        });
        places_.resize(movers_.size());
        auto from = rows_.begin();
        for (std::size_t i = 0; i < movers_.size(); ++i) {
            from = std::partition_point(from, rows_.end(), [&](int row) {
                return AboveByName(row, movers_[i].record, players);
            });
            places_[i] = static_cast<std::size_t>(from - rows_.begin());
        }
        InsertMovers(oldSize);
        IndexRows(places_.front());
    }
    RowRange range{rows_.size(), 0};
    for (int record : changed_) {
        const std::size_t row = rowOf_[static_cast<std::size_t>(record)];
        range.first = std::min(range.first, row);
        range.last = std::max(range.last, row);
    }
    // Below the last row that changed, nothing moved, unless rows came in.
    if (!movers_.empty()) range.last = rows_.size() - 1;
    return range;
}

RowRange PlayersOrder::MoveByKeys(std::size_t oldSize) {
    // One pass over the rows: the moving ones out, and where the followed
    // among those that stay stand (`kept`).
    // (Through plain pointers, which the stores cannot be taken to change.)
    std::size_t kept = 0, first = oldSize, last = 0;
    stayAt_.clear();
    int* const rows = rows_.data();
    std::uint64_t* const codes = rowCodes_.data();
    const std::uint8_t* const marks = marks_.data();
    for (std::size_t i = 0; i < oldSize; ++i) {
        const int record = rows[i];
        const std::uint8_t mark = marks[static_cast<std::size_t>(record)];
        if (mark != 0) [[unlikely]] {
            if ((mark & kMoves) != 0) {
                first = std::min(first, i);
                last = std::max(last, i);
                continue;
            }
            stayAt_.push_back({record, kept});
        }
        codes[kept] = codes[i];
        rows[kept++] = record;
    }
    const std::size_t removed = oldSize - kept;

    // The others are still in order, their keys being their own records'.
    SortMovers();
    PlaceMovers(kept);
    InsertMovers(kept);
    const std::size_t added = movers_.size();
    first = std::min(first, places_.front());
    last = std::max(last, places_.back() + added - 1);

    // Where the followed rows stand now: a row that stayed moved down by the
    // players that went in at or above its place among the staying.
    for (const Stay& stay : stayAt_) {
        const auto above = std::upper_bound(places_.begin(), places_.end(), stay.keptAt);
        found_.emplace_back(stay.record,
                            stay.keptAt + static_cast<std::size_t>(above - places_.begin()));
    }
    if (!followed_.empty()) {
        for (std::size_t i = 0; i < added; ++i) {
            if ((marks_[static_cast<std::size_t>(movers_[i].record)] & kFollowed) != 0)
                found_.emplace_back(movers_[i].record, places_[i] + i);
        }
    }
    // Above the first row out or in, nothing moved; below the last, nothing
    // either, unless rows came in that were not there before.
    return RowRange{first, added == removed ? last : rows_.size() - 1};
}

void PlayersOrder::SortMovers() {
    // They come from the player table the last to act first, which is their
    // order among equal values: sorted by the code alone, keeping that,
    // except among equal codes that may stand for different values, which
    // the whole comparison sorts. Descending, all the other way round.
    StableSortByCode(movers_, moversScratch_, [](const Mover& m) { return m.key.sort.code; });
    const auto ascending = [](const Mover& a, const Mover& b) {
        return CompareKeys(
                   a.key.sort, a.record, b.key.sort, b.record,
                   [&]() -> const PlayersKey& { return a.key; },
                   [&]() -> const PlayersKey& { return b.key; }) < 0;
    };
    auto run =
        std::lower_bound(movers_.begin(), movers_.end(), kInexactCode,
                         [](const Mover& m, std::uint64_t code) { return m.key.sort.code < code; });
    while (run != movers_.end()) {
        const auto end = std::find_if(run, movers_.end(), [&](const Mover& m) {
            return m.key.sort.code != run->key.sort.code;
        });
        std::stable_sort(run, end, ascending);
        run = end;
    }
    if (descending_) std::reverse(movers_.begin(), movers_.end());
}

void PlayersOrder::PlaceMovers(std::size_t kept) {
    // One walk down the rows that stayed, as the movers' places come in
    // their order: a block of rows at a time while the block's last row goes
    // above the mover, then row by row. It reads the rows' codes in order,
    // rather than a binary search's many reads all over the order.
    //
    // A mover acted after every player who stayed, so among equal values it
    // goes above them all, descending below: the codes alone tell a place,
    // but among equal codes that may stand for different values.
    constexpr std::size_t kBlock = 16;
    places_.resize(movers_.size());
    std::size_t at = 0;  // the rows above `at` all go above the mover
    for (std::size_t i = 0; i < movers_.size(); ++i) {
        const Mover& mover = movers_[i];
        const std::uint64_t code = mover.key.sort.code;
        const auto rowAbove = [&](std::size_t row) {
            const std::uint64_t rowCode = rowCodes_[row];
            if (rowCode != code) return descending_ ? rowCode > code : rowCode < code;
            if (code < kInexactCode) return descending_;
            const int x = rows_[row];
            return Above(keys_[static_cast<std::size_t>(x)], x, mover.key, mover.record);
        };
        while (at + kBlock <= kept && rowAbove(at + kBlock - 1)) at += kBlock;
        const std::size_t end = std::min(kept, at + kBlock - 1);
        while (at < end && rowAbove(at)) ++at;
        places_[i] = at;
    }
}

void PlayersOrder::InsertMovers(std::size_t kept) {
    // From the last mover up: the rows below its place move down by the
    // players that go in above them, then it goes in.
    const bool coded = !ByName();  // by a number
    const std::size_t added = movers_.size();
    rows_.resize(kept + added);
    if (coded) rowCodes_.resize(rows_.size());
    std::size_t end = kept;            // the unmoved rows end here
    std::size_t write = kept + added;  // the moved ones start here
    for (std::size_t i = added; i-- > 0;) {
        const auto from = static_cast<std::ptrdiff_t>(places_[i]),
                   to = static_cast<std::ptrdiff_t>(end), at = static_cast<std::ptrdiff_t>(write);
        std::move_backward(rows_.begin() + from, rows_.begin() + to, rows_.begin() + at);
        if (coded)
            std::move_backward(rowCodes_.begin() + from, rowCodes_.begin() + to,
                               rowCodes_.begin() + at);
        write -= end - places_[i];
        --write;
        rows_[write] = movers_[i].record;
        if (coded) rowCodes_[write] = movers_[i].key.sort.code;
        end = places_[i];
    }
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
    int* const rows = rows_.data();
    const std::uint8_t* const marks = marks_.data();
    for (std::size_t i = 0; i < oldSize; ++i) {
        const int record = rows[i];
        const std::uint8_t mark = marks[static_cast<std::size_t>(record)];
        if ((mark & kMoves) != 0) [[unlikely]] {
            first = std::min(first, i);
            continue;
        }
        if ((mark & kFollowed) != 0) [[unlikely]]
            found_.emplace_back(record, kept);
        rows[kept++] = record;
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

void PlayersOrder::IndexRows(std::size_t from) {
    rowOf_.resize(rows_.size() + 1);
    for (std::size_t i = from; i < rows_.size(); ++i)
        rowOf_[static_cast<std::size_t>(rows_[i])] = i;
}

// ---------------------------------------------------------------- finding rows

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
    // The order holds records 1 to Size(), each once.
    if (record < 1 || static_cast<std::size_t>(record) > rows_.size()) return std::nullopt;
    if (ByName()) return rowOf_[static_cast<std::size_t>(record)];
    const auto it = std::find(rows_.begin(), rows_.end(), record);
    if (it == rows_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - rows_.begin());
}

}  // namespace kibbo
