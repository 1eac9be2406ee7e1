// A plain model of what the table watcher counts, for the fuzz targets to
// check the program against: lines end at CR and LF, words end at blanks,
// only the lines whose first word is "Dealer:" from their first character on
// count, four announcements in them set the street, their second word is the
// name and their third, less its closing full stops, the action, and every
// player has twenty counters that stop at 32767. Written for clarity, not speed. A model may
// start from a table of players already counted (shared, never changed): the
// players it counts then go into a table of its own, over that one.
//
// The hands, in the model's words: every table has a hand of its own, none
// before the table's first dealer's line that holds "** Dealing down cards
// **"; each such line begins a new one, in which no one has taken part.
// Every action line of a player in the table is numbered, one after another
// over all tables, and makes that table the player's last; while a hand is
// going at its table, the first such line of a player in it adds one to
// their hands, the first "calls", "bets" or "raises" under "preflop" one to
// their VPIP hands, the first "bets" or "raises" there one to their PFR
// hands. These three stop at 4,294,967,295.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "stats/Players.h"

namespace kibbo::fuzz {

// Counters by street (preflop, flop, turn, river) and action (folds, checks,
// calls, raises, bets): street * 5 + action.
using Counts = std::array<int, 20>;

inline Counts CountsOf(const PlayerStats& r) {
    return {r.PreflopFolds, r.PreflopChecks, r.PreflopCalls, r.PreflopRaises, r.PreflopBets,
            r.FlopFolds,    r.FlopChecks,    r.FlopCalls,    r.FlopRaises,    r.FlopBets,
            r.TurnFolds,    r.TurnChecks,    r.TurnCalls,    r.TurnRaises,    r.TurnBets,
            r.RiverFolds,   r.RiverChecks,   r.RiverCalls,   r.RiverRaises,   r.RiverBets};
}

// A player's hands, VPIP and PFR hands, the number of their last table (0:
// at none) and of their last action line.
struct HandTotals {
    std::uint64_t hands = 0, vpip = 0, pfr = 0;
    int lastTable = 0;
    std::uint64_t lastAction = 0;
    bool operator==(const HandTotals&) const = default;
};

inline HandTotals HandTotalsOf(const PlayerStats& r) {
    return {r.Hands, r.VpipHands, r.PfrHands, r.LastTable, r.LastAction};
}

// One table as the model follows it: its street, its number and its hand.
struct ModelTable {
    std::u16string street;
    int number = 1;
    bool handGoing = false;  // a hand has begun since the table began
    // In the hand going: who took part, who called, bet or raised before the
    // flop, who bet or raised then.
    std::unordered_set<std::u16string> tookPart, putIn, raised;
};

class ChatModel {
public:
    using Table = std::unordered_map<std::u16string, Counts>;
    using HandTable = std::unordered_map<std::u16string, HandTotals>;
    static constexpr std::uint64_t kMaxHands = 4294967295u;
    static constexpr int kMaxCount = 32767;
    static constexpr std::size_t kMaxPlayers = 32766;  // record 0 is the placeholder
    static constexpr std::size_t kMaxWords = 32767;    // words are numbered in 16 bits

    ChatModel() = default;
    // A model whose table starts as start, which must outlive it.
    explicit ChatModel(const Table& start) : start_(&start) {}
    // The same, with the players' hand totals in startHands (which must
    // outlive it too) and the action lines numbered up to startSequence.
    ChatModel(const Table& start, const HandTable& startHands, std::uint64_t startSequence)
        : start_(&start), startHands_(&startHands), sequence_(startSequence) {}

    // Lines of more words than this are taken whole (the parser's word limit,
    // lowered through its test seam).
    void SetWordLimit(std::size_t maxWords) { maxWords_ = maxWords; }
    // The most players the table holds (the table's record limit, lowered
    // through its test seam, less the placeholder).
    void SetPlayerLimit(std::size_t maxPlayers) { maxPlayers_ = maxPlayers; }

    const std::u16string& Street() const { return own_.street; }
    // Whether a hand is going at the model's own table.
    bool HandGoing() const { return own_.handGoing; }
    // The number of the last action line counted.
    std::uint64_t Sequence() const { return sequence_; }
    // A player's hand totals; all zero for a player of the table never
    // counted since the start.
    HandTotals HandsOf(const std::u16string& name) const {
        auto it = hands_.find(name);
        if (it != hands_.end()) return it->second;
        auto old = startHands_->find(name);
        return old == startHands_->end() ? HandTotals{} : old->second;
    }
    // Number of players in the table.
    std::size_t Size() const { return start_->size() + added_; }
    // A player's counts, or nullptr when the player is not in the table.
    const Counts* Find(const std::u16string& name) const {
        auto it = players_.find(name);
        if (it != players_.end()) return &it->second;
        auto old = start_->find(name);
        return old == start_->end() ? nullptr : &old->second;
    }
    // Calls visit(name) for each player, until it returns false.
    template <typename Visit>
    void ForEachName(Visit visit) const {
        for (const auto& [name, counts] : players_) {
            if (!visit(name)) return;
        }
        for (const auto& [name, counts] : *start_) {
            if (!players_.count(name) && !visit(name)) return;
        }
    }
    // Players added or counted since the last call, by name.
    std::unordered_set<std::u16string> TakeTouched() { return std::exchange(touched_, {}); }

    // Parses a slice of another table, under that table's own street; its
    // counters only, not the hands.
    void ParseAtTable(std::u16string_view slice, std::u16string& street) {
        ModelTable table;
        std::swap(table.street, street);
        at_ = &table;
        countHands_ = false;
        ParseLines(slice);
        countHands_ = true;
        at_ = nullptr;
        std::swap(table.street, street);
    }

    // Parses a slice of another table, with its street and its hand.
    void ParseAtTable(std::u16string_view slice, ModelTable& table) {
        at_ = &table;
        ParseLines(slice);
        at_ = nullptr;
    }

    // Parses a slice of the model's own table, numbered 1.
    void Parse(std::u16string_view slice) { ParseLines(slice); }

    // The same slice, times times over.
    void ParseRepeated(std::u16string_view slice, std::size_t times) {
        for (std::size_t i = 0; i < times; ++i) Parse(slice);
    }

private:
    void ParseLines(std::u16string_view slice) {
        std::size_t start = 0;
        for (std::size_t i = 0; i <= slice.size(); ++i) {
            if (i == slice.size() || slice[i] == u'\r' || slice[i] == u'\n') {
                if (i > start) ParseLine(slice.substr(start, i - start));
                start = i + 1;
            }
        }
    }

    // The counts of a player in the table, moved into the model's own table
    // to be changed; nullptr when the player is not in the table.
    Counts* Modify(const std::u16string& name) {
        auto it = players_.find(name);
        if (it != players_.end()) return &it->second;
        auto old = start_->find(name);
        if (old == start_->end()) return nullptr;
        return &players_.emplace(name, old->second).first->second;
    }

    void ParseLine(std::u16string_view line) {
        // The line's first three words, where each starts, and how many words
        // it has. Where the splitter's counter would pass the word limit (one
        // word more, or two blanks after the last word it numbers), the line
        // stays whole, as its one word: then it is nobody's line.
        std::u16string_view words[3];
        std::size_t firstAt = 0;
        std::size_t wordCount = 0;
        bool inWord = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char16_t c = line[i];
            if (c == u' ') {
                if (inWord && wordCount == maxWords_ && line.size() - i >= 2) return;
                inWord = false;
            } else {
                if (!inWord) {
                    ++wordCount;
                    if (wordCount == 1) firstAt = i;
                }
                inWord = true;
                if (wordCount <= 3) {
                    std::u16string_view& word = words[wordCount - 1];
                    word = line.substr(i - word.size(), word.size() + 1);
                }
            }
        }
        // The dealer's line: "Dealer:" its first word, at the line's start.
        if (wordCount == 0 || firstAt != 0 || words[0] != u"Dealer:") return;

        ModelTable& table = at_ != nullptr ? *at_ : own_;
        std::u16string& street = table.street;
        if (line.find(u"** Dealing down cards **") != line.npos) {
            street = u"preflop";
            // A new hand at this table.
            table.handGoing = true;
            table.tookPart.clear();
            table.putIn.clear();
            table.raised.clear();
        }
        if (line.find(u"** Dealing Flop **") != line.npos) street = u"flop";
        if (line.find(u"** Dealing River **") != line.npos) street = u"river";
        if (line.find(u"** Dealing Turn **") != line.npos) street = u"turn";
        if (wordCount < 3) return;

        std::u16string_view actionWord = words[2];
        while (!actionWord.empty() && actionWord.back() == u'.') actionWord.remove_suffix(1);
        static const std::u16string kActions[] = {u"folds",  u"checks", u"calls",
                                                  u"raises", u"bets",   u"posts"};
        int action = -1;
        for (int a = 0; a < 6; ++a) {
            if (actionWord == kActions[a]) action = a;
        }
        if (action < 0) return;

        const std::u16string name(words[1]);
        Counts* counts = Modify(name);
        if (counts == nullptr) {
            if (Size() >= maxPlayers_) return;  // the table is full
            counts = &players_.emplace(name, Counts{}).first->second;
            ++added_;
        }
        touched_.insert(name);
        static const std::u16string kStreets[] = {u"preflop", u"flop", u"turn", u"river"};
        for (int s = 0; s < 4; ++s) {
            if (street == kStreets[s] && action < 5) {
                int& count = (*counts)[static_cast<std::size_t>(s * 5 + action)];
                if (count < kMaxCount) ++count;
            }
        }
        if (countHands_) CountHands(table, name, actionWord);
    }

    void CountHands(ModelTable& table, const std::u16string& name, std::u16string_view action) {
        auto it = hands_.find(name);
        if (it == hands_.end()) it = hands_.emplace(name, HandsOf(name)).first;
        HandTotals& totals = it->second;
        totals.lastAction = ++sequence_;
        totals.lastTable = table.number;
        if (!table.handGoing) return;
        auto oneMore = [](std::uint64_t& total) {
            if (total < kMaxHands) ++total;
        };
        if (table.tookPart.insert(name).second) oneMore(totals.hands);
        if (table.street != u"preflop") return;
        const bool raises = action == u"bets" || action == u"raises";
        if ((raises || action == u"calls") && table.putIn.insert(name).second) {
            oneMore(totals.vpip);
        }
        if (raises && table.raised.insert(name).second) oneMore(totals.pfr);
    }

    static const Table& Empty() {
        static const Table empty;
        return empty;
    }
    static const HandTable& NoHands() {
        static const HandTable empty;
        return empty;
    }

    const Table* start_ = &Empty();
    const HandTable* startHands_ = &NoHands();
    std::size_t maxWords_ = kMaxWords;
    std::size_t maxPlayers_ = kMaxPlayers;
    ModelTable own_;            // the table that Parse reads, numbered 1
    ModelTable* at_ = nullptr;  // the table of the slice being read, when not own_
    bool countHands_ = true;    // false: the counters alone (ParseAtTable with a street)
    std::uint64_t sequence_ = 0;
    HandTable hands_;        // hand totals counted here
    Table players_;          // players counted here: added, or changed from start_
    std::size_t added_ = 0;  // players in players_ that start_ does not hold
    std::unordered_set<std::u16string> touched_;
};

// The player table holds the placeholder and exactly the model's players,
// with the model's counts, none of them below 0 or above 32767, and with
// `hands` also the model's hand totals, last tables and last actions, and
// the model's last action number. A table of
// more than everyoneUpTo players is checked where the model counted since the
// last check (the players counted there included, so a count that went to
// the wrong record shows); a count that went to a player whom the model did
// not count shows when a later check looks at everyone.
inline void CheckTable(const Players& players, ChatModel& model, std::size_t everyoneUpTo = 256,
                       bool hands = false) {
    FUZZ_CHECK(players.UpperBound() >= 0, "the placeholder record is gone");
    FUZZ_CHECK(static_cast<std::size_t>(players.UpperBound()) == model.Size(),
               "the table does not hold one record per player seen");
    const PlayerStats& placeholder = players.Record(0);
    FUZZ_CHECK(placeholder.Name.empty() && CountsOf(placeholder) == Counts{},
               "the placeholder record changed");
    auto check = [&](const std::u16string& name) {
        const int number = players.Find(name);
        FUZZ_CHECK(number >= 1, "a player seen acting has no record");
        const Counts counts = CountsOf(players.Record(number));
        for (int c : counts) {
            FUZZ_CHECK(c >= 0 && c <= ChatModel::kMaxCount, "a counter left 0..32767");
        }
        FUZZ_CHECK(counts == *model.Find(name),
                   "a player's counters differ from the actions counted");
        if (!hands) return;
        const HandTotals got = HandTotalsOf(players.Record(number));
        const HandTotals want = model.HandsOf(name);
        FUZZ_CHECK(got.hands == want.hands,
                   "a player's hands differ from the hands they took part in");
        FUZZ_CHECK(got.vpip == want.vpip, "a player's VPIP hands differ from the model's");
        FUZZ_CHECK(got.pfr == want.pfr, "a player's PFR hands differ from the model's");
        FUZZ_CHECK(got.lastTable == want.lastTable,
                   "a player's last table is not where they acted last");
        FUZZ_CHECK(got.lastAction == want.lastAction,
                   "a player's last action number is not that of their last action line");
    };
    if (hands) {
        FUZZ_CHECK(players.LastAction() == model.Sequence(),
                   "the last action number is not the number of action lines counted");
        const HandTotals placeholder = HandTotalsOf(players.Record(0));
        FUZZ_CHECK(placeholder == model.HandsOf(u""), "the placeholder's hands changed");
    }
    const std::unordered_set<std::u16string> touched = model.TakeTouched();
    for (const std::u16string& name : touched) check(name);
    if (model.Size() <= everyoneUpTo) {
        model.ForEachName([&](const std::u16string& name) {
            if (!touched.count(name)) check(name);
            return true;
        });
    }
}

// The five-line preflop summary of these counts, each line ended by
// lineEnd: a line feed as Kibbo makes it, CR LF as it stands in an edit
// control's text.
inline std::u16string SummaryOf(const Counts& c, std::u16string_view lineEnd = u"\n") {
    std::u16string summary;
    summary.reserve(128);  // built in place: the targets make many of these
    auto line = [&](std::u16string_view label, int count) {
        summary += label;
        for (char digit : std::to_string(count)) summary += static_cast<char16_t>(digit);
        summary += lineEnd;
    };
    line(u"preflop folds      ", c[0]);
    line(u"preflop checks ", c[1]);
    line(u"preflop calls      ", c[2]);
    line(u"preflop bets       ", c[4]);
    line(u"preflop raises   ", c[3]);
    return summary;
}

// Whether text has the summary's shape: five lines, each its label, a count of
// 0 to 32767 in decimal without leading zeros, and a line feed.
inline bool HasSummaryFormat(std::u16string_view text) {
    static constexpr std::u16string_view kLabels[] = {u"preflop folds      ", u"preflop checks ",
                                                      u"preflop calls      ",
                                                      u"preflop bets       ", u"preflop raises   "};
    std::size_t at = 0;
    for (std::u16string_view label : kLabels) {
        if (text.substr(at, label.size()) != label) return false;
        at += label.size();
        const std::size_t digitsStart = at;
        long value = 0;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && at - digitsStart < 6) {
            value = value * 10 + (text[at] - u'0');
            ++at;
        }
        const std::size_t digits = at - digitsStart;
        if (digits == 0 || (digits > 1 && text[digitsStart] == u'0') || value > 32767) return false;
        if (at >= text.size() || text[at] != u'\n') return false;
        ++at;
    }
    return at == text.size();
}

}  // namespace kibbo::fuzz
