// What the players window must show, worked out from the dealer's lines that
// the watched tables' chats showed, independently of Kibbo: each player's
// hands, VPIP and PFR hands, aggression after the flop, preflop counts and
// the table of their last action, the order by who acted last, and the text
// that the window copies. Plain C++: it builds and runs anywhere.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace e2e {

// One player as the players window shows them.
struct PlayerRow {
    std::wstring name;
    int table = 0;  // the watched table of the last action line, 1 to 12
    std::uint32_t hands = 0, vpipHands = 0, pfrHands = 0;
    int postflopBetsAndRaises = 0, postflopCalls = 0;  // flop, turn and river together
    std::array<int, 5> preflop{};  // folds, checks, calls, bets, raises: the window's order
    std::uint64_t lastAction = 0;  // 1 for the first action line counted
};

// The counting, from the rules alone:
// - a line is the dealer's when its first word, from its first character on,
//   is "Dealer:"; only the dealer's lines count. Words end at blanks;
// - each of "** Dealing down cards **", "** Dealing Flop **", "** Dealing
//   River **", "** Dealing Turn **" in a dealer's line sets the table's
//   street (preflop, flop, river, turn; tested in that order, so a line that
//   holds several leaves the last), and the down cards start the table's
//   next hand;
// - the second word is the player, full stops and all; the third, less the
//   full stops it ends in, the action: folds, checks, calls, bets, raises or
//   posts. Any of them is the player's last action, at that table;
// - a player takes part in a table's hand from their first action line in
//   it; calls, bets or raises under preflop make it a VPIP hand, bets or
//   raises there a PFR hand, each once a hand. Lines before a table's first
//   down cards count in no hand;
// - the preflop counters count the five actions under preflop; after the
//   flop, bets and raises against calls give the aggression.
class PlayersModel {
public:
    // The lines that table `table` dealt, in their order, counted after
    // everything counted before (at any table).
    void Count(int table, const std::vector<std::wstring>& lines);

    // Every player counted, the last to act first.
    std::vector<PlayerRow> ByLastAction() const;
    // The player of that name; nullopt when never counted.
    std::optional<PlayerRow> Find(const std::wstring& name) const;

private:
    struct TableState {
        std::wstring street;
        bool inHand = false;
        std::set<std::wstring> tookPart, vpip, pfr;  // in the hand in progress
    };
    std::map<int, TableState> tables_;
    std::map<std::wstring, PlayerRow> players_;
    std::uint64_t actions_ = 0;
};

// The window's columns, left to right, as its header and its copy's first
// line name them.
inline const std::array<std::wstring, 11> kPlayersColumns = {
    L"Player", L"Table",  L"Hands", L"VPIP", L"PFR",   L"AF",
    L"Folds",  L"Checks", L"Calls", L"Bets", L"Raises"};

// part of hands as a whole percentage, halves up ("25%"); "–" (U+2013) while
// hands is 0.
std::wstring PercentText(std::uint32_t part, std::uint32_t hands);
// betsAndRaises / calls to one decimal, halves up ("2.3"); "–" when both are
// 0, "∞" (U+221E) without calls.
std::wstring AggressionText(int betsAndRaises, int calls);
// The row's cells, in the columns' order.
std::array<std::wstring, 11> RowCells(const PlayerRow& row);
// What the window copies for these rows: the header line, then a line a
// row, cells tab-separated, every line ending in CR LF.
std::wstring CopiedText(const std::vector<PlayerRow>& rows);
// Whether a's VPIP share of their hands is above b's (exactly, not as
// rounded); a player of no hands stands below every share, 0 % included.
bool VpipAbove(const PlayerRow& a, const PlayerRow& b);

// A text cut into its lines at CR LF (a lone LF ends a line too); the empty
// piece after a last line end is not a line.
std::vector<std::wstring> LinesOf(const std::wstring& text);
// The text with every CR LF made LF.
std::wstring WithLf(const std::wstring& text);

}  // namespace e2e
