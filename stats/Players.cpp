#include "stats/Players.h"

#include <functional>
#include <utility>

namespace kibbo {
namespace {

using Counter = std::int16_t PlayerStats::*;

constexpr std::int16_t kCounterMax = 32767;
constexpr std::uint32_t kHandsMax = 4294967295u;

void CountOneMore(std::uint32_t& total) {
    if (total < kHandsMax) ++total;
}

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

// Views of a known length: compared with a literal, a view would measure it
// first, character by character, at every call.
constexpr std::u16string_view kStreets[4] = {u"preflop", u"flop", u"turn", u"river"};
constexpr std::u16string_view kActions[5] = {u"folds", u"checks", u"calls", u"raises", u"bets"};

int StreetRow(std::u16string_view street) {
    for (int row = 0; row < 4; ++row) {
        if (street == kStreets[row]) return row;
    }
    return -1;
}

// "posts" and every word outside the five counted ones count nothing.
int ActionColumn(std::u16string_view action) {
    for (int column = 0; column < 5; ++column) {
        if (action == kActions[column]) return column;
    }
    return -1;
}

std::size_t HashOf(std::u16string_view name) { return std::hash<std::u16string_view>{}(name); }

// The hash bits that a slot keeps (the index uses the low ones).
std::uint32_t TagOf(std::size_t hash) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
}

}  // namespace

Players::Players() : records_(1), slots_(16), newer_(1, -1), older_(1, -1) {
    Place(HashOf(u""), 0);
}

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

int Players::RecordAction(std::u16string_view sName, std::u16string_view sAction,
                          std::u16string_view sStreet, std::uint8_t table) {
    const std::size_t hash = HashOf(sName);
    int number = slots_[Probe(sName, hash)].record;
    if (number < 0) {
        if (records_.size() >= static_cast<std::size_t>(maxRecords_)) return -1;  // table full
        number = static_cast<int>(records_.size());
        PlayerStats added;
        added.Name = std::u16string(sName);
        records_.push_back(std::move(added));
        newer_.push_back(-1);
        older_.push_back(-1);
        if (records_.size() * 2 > slots_.size()) {
            slots_.assign(slots_.size() * 2, Slot{});
            for (std::size_t r = 0; r < records_.size(); ++r) {
                Place(HashOf(records_[r].Name), static_cast<int>(r));
            }
        } else {
            Place(hash, number);
        }
    }
    PlayerStats& record = records_[static_cast<std::size_t>(number)];
    record.LastTable = table;
    record.LastAction = ++lastAction_;
    if (number != newest_ && number != 0) MoveToFront(number);
    const int row = StreetRow(sStreet);
    const int column = ActionColumn(sAction);
    if (row < 0 || column < 0) return number;
    std::int16_t& counter = record.*kCounters[row][column];
    if (counter < kCounterMax) ++counter;
    return number;
}

void Players::MoveToFront(int number) {
    const auto n = static_cast<std::size_t>(number);
    const std::int32_t newer = newer_[n], older = older_[n];
    // Out of its place, if it had one (a record new to the list has none:
    // no newer record and none older, and it is not the newest).
    if (newer >= 0) older_[static_cast<std::size_t>(newer)] = older;
    if (older >= 0) newer_[static_cast<std::size_t>(older)] = newer;
    newer_[n] = -1;
    older_[n] = newest_;
    if (newest_ >= 0) newer_[static_cast<std::size_t>(newest_)] = number;
    newest_ = number;
}

void Players::CountHand(int number, HandNews news) {
    if (news.bits == 0) return;
    PlayerStats& record = records_.at(static_cast<std::size_t>(number));
    if (news.TookPart()) CountOneMore(record.Hands);
    if (news.Vpip()) CountOneMore(record.VpipHands);
    if (news.Pfr()) CountOneMore(record.PfrHands);
}

void Players::SetHandsForTesting(int number, std::uint32_t hands, std::uint32_t vpipHands,
                                 std::uint32_t pfrHands) {
    PlayerStats& record = records_.at(static_cast<std::size_t>(number));
    record.Hands = hands;
    record.VpipHands = vpipHands;
    record.PfrHands = pfrHands;
}

int Players::Find(std::u16string_view name) const {
    return slots_[Probe(name, HashOf(name))].record;
}

}  // namespace kibbo
