// The player table: one PlayerStats record per player seen acting, with
// counters per street and action, the hands the player took part in, where
// and when they acted last, and record 0 a placeholder with the empty name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kibbo {

struct PlayerStats {
    std::u16string Name;
    std::int16_t PreflopFolds = 0, PreflopChecks = 0, PreflopCalls = 0, PreflopRaises = 0,
                 PreflopBets = 0;
    std::int16_t FlopFolds = 0, FlopChecks = 0, FlopCalls = 0, FlopRaises = 0, FlopBets = 0;
    std::int16_t TurnFolds = 0, TurnChecks = 0, TurnCalls = 0, TurnRaises = 0, TurnBets = 0;
    std::int16_t RiverFolds = 0, RiverChecks = 0, RiverCalls = 0, RiverRaises = 0, RiverBets = 0;
    // The hands the player took part in, at every table together; of them,
    // those in which they called, bet or raised before the flop (VPIP), and
    // those in which they bet or raised before it (PFR). Each stops at
    // 4,294,967,295.
    std::uint32_t Hands = 0, VpipHands = 0, PfrHands = 0;
    // The number (1 to 12) of the watched table of the player's last action;
    // 0 for an action counted at no table.
    std::uint8_t LastTable = 0;
    // The sequence number of the player's last action (see
    // Players::LastAction). Every change to a record comes with an action of
    // its player, so this is also the record's version: a record whose
    // LastAction is above the player table's LastAction() at some moment has
    // changed since.
    std::uint64_t LastAction = 0;
};

// What one action adds to its player's hands (Players::CountHand), as bits:
// the hand is one more they took part in, one more VPIP hand, one more PFR
// hand. (One byte, so that it comes back from a call in a register.)
struct HandNews {
    static constexpr std::uint8_t kTookPart = 1, kVpip = 2, kPfr = 4;
    std::uint8_t bits = 0;
    bool TookPart() const { return (bits & kTookPart) != 0; }
    bool Vpip() const { return (bits & kVpip) != 0; }
    bool Pfr() const { return (bits & kPfr) != 0; }
};

class Players {
public:
    // Highest record number a table can hold (records 0..32766).
    static constexpr int kMaxRecords = 32767;

    Players();  // the placeholder record 0 alone

    // Test seam: a table that holds records 0..maxRecords - 1 only (2 <=
    // maxRecords <= kMaxRecords), so that a fuzz target fills it with a few
    // players.
    static Players WithRecordLimitForTesting(int maxRecords);

    // Adds sName if new (unless the table is full), then counts sAction under
    // sStreet, and makes it the player's last action, at table `table` (1 to
    // 12; 0: at none) with the next sequence number. Counters stop at 32767.
    // Returns the player's record number; -1 when the table is full and
    // sName new, which changes nothing.
    int RecordAction(std::u16string_view sName, std::u16string_view sAction,
                     std::u16string_view sStreet, std::uint8_t table = 0);

    // Adds news to the hands of the player of record `number`.
    void CountHand(int number, HandNews news);

    // The sequence number of the last action counted: the first is 1, 0
    // before any. 64 bits, so that it never runs out.
    std::uint64_t LastAction() const { return lastAction_; }

    // Calls f(number) for every record whose player acted after the action
    // numbered `since` (LastAction() at some earlier moment), the last to act
    // first, at a cost that grows with those records alone.
    template <class F>
    void ForEachChangedSince(std::uint64_t since, F&& f) const;

    // Test seam: sets the hand totals of record `number`, so that a test
    // reaches their limit without four billion hands.
    void SetHandsForTesting(int number, std::uint32_t hands, std::uint32_t vpipHands,
                            std::uint32_t pfrHands);

    // Number of the first record whose name equals name exactly, or -1.
    int Find(std::u16string_view name) const;

    int UpperBound() const { return static_cast<int>(records_.size()) - 1; }
    const PlayerStats& Record(int number) const {
        return records_.at(static_cast<std::size_t>(number));
    }

private:
    // Index from name to record number: open addressing with linear probing
    // over a power-of-two array kept at most half full. A slot holds part of
    // the name's hash, so that most probes settle without reading a name.
    struct Slot {
        std::uint32_t tag = 0;
        std::int32_t record = -1;  // -1: empty
    };
    // The slot that holds name, or the empty slot where it would go.
    std::size_t Probe(std::u16string_view name, std::size_t hash) const;
    // Puts record into the first empty slot from hash on.
    void Place(std::size_t hash, int record);

    // Makes record `number` the newest in the recency list.
    void MoveToFront(int number);

    std::vector<PlayerStats> records_;
    std::vector<Slot> slots_;
    // The recency list: every record whose player acted, the last to act
    // first, linked by record number (-1 ends it either way); the
    // placeholder record 0 is never in it. By record, like records_.
    std::vector<std::int32_t> newer_, older_;
    std::int32_t newest_ = -1;
    int maxRecords_ = kMaxRecords;
    std::uint64_t lastAction_ = 0;
};

template <class F>
void Players::ForEachChangedSince(std::uint64_t since, F&& f) const {
    for (std::int32_t r = newest_; r > 0; r = older_[static_cast<std::size_t>(r)]) {
        if (records_[static_cast<std::size_t>(r)].LastAction <= since) return;
        f(static_cast<int>(r));
    }
}

// The five-line preflop summary of a player. Drops the last character of
// theName (the caller's copy changes), then summarises the first record with
// that name; empty when there is none. Throws Error 5 for an empty theName.
std::u16string GetStatString(const Players& players, std::u16string& theName);

}  // namespace kibbo
