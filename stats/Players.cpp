/*
 * Keeps the action counters in records_, with slots_ as a hash index from name to record number.
 * RecordAction and Find both hash the name and search with Probe. For a new name RecordAction
 * appends a record, then either indexes it with Place or rebuilds the whole index at double size.
 * Records are not removed or reordered here, so a record number stays valid as the table grows,
 * while a reference to a record may not.
 */
#include "stats/Players.h"

#include <functional>
#include <utility>

namespace kibbo {
namespace {

using Counter = std::int16_t PlayerStats::*;

constexpr std::int16_t kCounterMax = 32767;

// Rows: preflop, flop, turn, river. Columns: folds, checks, calls, raises, bets.
constexpr Counter kCounters[4][5] = {
    {&PlayerStats::PreflopFolds, &PlayerStats::PreflopChecks, &PlayerStats::PreflopCalls,
     &PlayerStats::PreflopRaises, &PlayerStats::PreflopBets},
    {&PlayerStats::FlopFolds, &PlayerStats::FlopChecks, &PlayerStats::FlopCalls,
     &PlayerStats::FlopRaises, &PlayerStats::FlopBets},
    {&PlayerStats::TurnFolds, &PlayerStats::TurnChecks, &PlayerStats::TurnCalls,
     &PlayerStats::TurnRaises, &PlayerStats::TurnBets},
    {&PlayerStats::RiverFolds, &PlayerStats::RiverChecks, &PlayerStats::RiverCalls,
     &PlayerStats::RiverRaises, &PlayerStats::RiverBets},
};

int StreetRow(std::u16string_view street) {
    if (street == u"preflop") return 0;
    if (street == u"flop") return 1;
    if (street == u"turn") return 2;
    if (street == u"river") return 3;
    return -1;
}

// "posts" and every word outside the five counted ones count nothing.
int ActionColumn(std::u16string_view action) {
    if (action == u"folds") return 0;
    if (action == u"checks") return 1;
    if (action == u"calls") return 2;
    if (action == u"raises") return 3;
    if (action == u"bets") return 4;
    return -1;
}

std::size_t HashOf(std::u16string_view name) { return std::hash<std::u16string_view>{}(name); }

// The hash bits that a slot keeps (the index uses the low ones).
std::uint32_t TagOf(std::size_t hash) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
}

}  // namespace

// Indexing the placeholder makes the empty name resolve to record 0, so an action with an empty
// sName counts there and adds no record.
Players::Players() : records_(1), slots_(16) { Place(HashOf(u""), 0); }

Players Players::WithRecordLimitForTesting(int maxRecords) {
    Players players;
    players.maxRecords_ = maxRecords;
    return players;
}

// The loop ends because at least half of the slots are empty. The mask replaces a modulo, which
// needs the power-of-two size: with 16 slots, index 15 steps on to 0.
std::size_t Players::Probe(std::u16string_view name, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t tag = TagOf(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.record < 0) return i;
        if (slot.tag == tag && records_[static_cast<std::size_t>(slot.record)].Name == name) {
            return i;
        }
    }
}

// Does not compare names, so the name must be absent from the index and an empty slot must exist.
void Players::Place(std::size_t hash, int record) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].record >= 0) i = (i + 1) & mask;
    slots_[i] = Slot{TagOf(hash), record};
}

void Players::RecordAction(std::u16string_view sName, std::u16string_view sAction,
                           std::u16string_view sStreet) {
    const std::size_t hash = HashOf(sName);
    int number = slots_[Probe(sName, hash)].record;
    if (number < 0) {
        // The limit includes record 0, so a limit of 3 leaves room for two players. Players
        // already in the table go on counting when it is full.
        if (records_.size() >= static_cast<std::size_t>(maxRecords_)) return;  // table full
        number = static_cast<int>(records_.size());
        PlayerStats added;
        added.Name = std::u16string(sName);
        records_.push_back(std::move(added));
        // The ninth record gives 18 > 16 and doubles the index to 32 slots. The rebuild already
        // places the new record, hence the else.
        if (records_.size() * 2 > slots_.size()) {
            slots_.assign(slots_.size() * 2, Slot{});
            for (std::size_t r = 0; r < records_.size(); ++r) {
                Place(HashOf(records_[r].Name), static_cast<int>(r));
            }
        } else {
            Place(hash, number);
        }
    }
    const int row = StreetRow(sStreet);
    const int column = ActionColumn(sAction);
    // Tested after the insertion, so a player whose action or street counts nothing still gets a
    // record.
    if (row < 0 || column < 0) return;
    std::int16_t& counter = records_[static_cast<std::size_t>(number)].*kCounters[row][column];
    if (counter < kCounterMax) ++counter;
}

int Players::Find(std::u16string_view name) const {
    return slots_[Probe(name, HashOf(name))].record;
}

}  // namespace kibbo
