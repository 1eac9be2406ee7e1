// The order of the players window's rows: the record numbers of every
// counted player (never the placeholder record 0), by what the player chose
// to sort by, kept up to date from the player table at each tick at a cost
// that grows with the players who changed, not with all players.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/PlayersSortKey.h"
#include "stats/Players.h"

namespace kibbo {

// The rows that an update touched: first to last, both included.
struct RowRange {
    std::size_t first = 0;
    std::size_t last = 0;
};

class PlayersOrder {
public:
    // What the rows are sorted by: a column, or (nullopt) the player who
    // acted last first. Every order is total: players equal by the column
    // follow each other by the last to act first, so the order never depends
    // on how it was reached. descending reverses the whole order.
    //
    // By column: Player by name with the letters' case aside (A to Z and the
    // Latin-1 capitals taken as their small letters), then exactly; Table by
    // its number; Hands and the preflop counts by their value; VPIP and PFR
    // by their exact share of the hands, a player of no hands below 0 %; AF
    // by its exact ratio, no rate ("–") lowest and bets without calls ("∞")
    // highest.
    void SortBy(std::optional<PlayersColumn> column, bool descending, const Players& players);
    std::optional<PlayersColumn> Column() const { return column_; }
    bool Descending() const { return descending_; }

    // Brings the order up to date with players: players counted for the
    // first time come in, players whose records changed since the last
    // update (or SortBy) move to their place, and the others keep theirs
    // relative to each other. The rows touched, nullopt when nothing changed.
    // A table of fewer records or actions than the order has seen (one
    // emptied since) is sorted again whole.
    std::optional<RowRange> Update(const Players& players);
    // Records whose rows the next Update finds on its way (the players
    // selected, and the focus row's), at no cost of its own: FollowedRows()
    // then gives their rows after it, by the same index (nullopt for a
    // record not in the order).
    void Follow(std::vector<int> records);
    const std::vector<std::optional<std::size_t>>& FollowedRows() const { return followedRows_; }
    // Whether Update would find nothing to do: no action counted since.
    bool UpToDate(const Players& players) const { return players.LastAction() == seen_; }

    std::size_t Size() const { return rows_.size(); }
    int RecordAt(std::size_t row) const { return rows_.at(row); }
    // The rows of the given records, from the top down; records not in the
    // order are left out.
    std::vector<std::size_t> RowsOf(const std::vector<int>& records) const;
    // The row of one record; nullopt when it is not in the order.
    std::optional<std::size_t> RowOf(int record) const;

private:
    bool ByName() const;
    // Whether the player of record x, key a, goes above that of record y,
    // key b (sorted by the last to act first or a number), or of record y by
    // name.
    bool Above(const PlayersKey& a, int x, const PlayersKey& b, int y) const;
    bool AboveByName(int x, int y, const Players& players) const;

    // Update's ways, once the records that changed are known: by name only
    // new players come in, and the index gives every row of note; by the
    // last to act first and by a number, every changed player moves, and one
    // pass over the rows takes them out and finds the followed among the
    // others. Each gives the rows touched.
    RowRange UpdateByName(const Players& players);
    RowRange MoveLastActors(std::size_t oldSize);
    RowRange MoveByKeys(std::size_t oldSize);
    // Puts movers_ (in the order of the last to act first) in their new
    // order, sorted by a number.
    void SortMovers();
    // Where each of movers_ (in their order) goes among the first `kept`
    // rows, sorted by a number: places_.
    void PlaceMovers(std::size_t kept);
    // Puts movers_ in at places_ among the first `kept` rows, the rows below
    // each place moving down by the players that go in above them, a block
    // at a time.
    void InsertMovers(std::size_t kept);
    // Sets rowOf_ for the rows from `from` down.
    void IndexRows(std::size_t from);

    std::vector<int> rows_;  // record numbers, top row first
    // By record: the keys as of the last update, sorted by a number (by the
    // last to act first, only SortBy's): every comparison reads these
    // instead of the records, which are many times larger.
    std::vector<PlayersKey> keys_;
    // Sorted by a number: the code of each row's player, by row, so that
    // finding where players go reads contiguous memory.
    std::vector<std::uint64_t> rowCodes_;
    // By name, by record: its row. Rows move only when new players come in,
    // so this costs little to keep.
    std::vector<std::size_t> rowOf_;
    // Update's scratch: a byte per record, kMoves for the records it moves,
    // kFollowed for the followed (RowsOf's: set for those it looks for); 0
    // between calls.
    static constexpr std::uint8_t kMoves = 1, kFollowed = 2;
    mutable std::vector<std::uint8_t> marks_;
    std::vector<int> changed_;
    struct Mover {
        PlayersKey key;  // its new key (not by name)
        int record = 0;
    };
    std::vector<Mover> movers_;  // the players Update moves, in their new order
    std::vector<Mover> moversScratch_;
    struct Stay {
        int record;
        std::size_t keptAt;  // its index among the rows that stayed
    };
    std::vector<Stay> stayAt_;         // the followed among them
    std::vector<std::size_t> places_;  // by mover: its place among those
    std::vector<int> followed_;
    std::vector<std::pair<int, std::size_t>> found_;  // followed record, its row
    std::vector<std::optional<std::size_t>> followedRows_;
    std::optional<PlayersColumn> column_;
    bool descending_ = false;
    std::uint64_t seen_ = 0;  // Players::LastAction() at the last update
};

}  // namespace kibbo
