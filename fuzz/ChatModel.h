// A plain model of what the table watcher counts, for the fuzz targets to
// check the program against: lines end at CR and LF, words end at blanks,
// only the lines whose first word is "Dealer:" from their first character on
// count, four announcements in them set the street, their second word is the
// name and their third, less its closing full stops, the action, and every
// player has twenty counters that stop at 32767. Written for clarity, not speed. A model may
// start from a table of players already counted (shared, never changed): the
// players it counts then go into a table of its own, over that one.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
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

class ChatModel {
public:
    using Table = std::unordered_map<std::u16string, Counts>;
    static constexpr int kMaxCount = 32767;
    static constexpr std::size_t kMaxPlayers = 32766;  // record 0 is the placeholder
    static constexpr std::size_t kMaxWords = 32767;    // words are numbered in 16 bits

    ChatModel() = default;
    // A model whose table starts as start, which must outlive it.
    explicit ChatModel(const Table& start) : start_(&start) {}

    // Lines of more words than this are taken whole (the parser's word limit,
    // lowered through its test seam).
    void SetWordLimit(std::size_t maxWords) { maxWords_ = maxWords; }
    // The most players the table holds (the table's record limit, lowered
    // through its test seam, less the placeholder).
    void SetPlayerLimit(std::size_t maxPlayers) { maxPlayers_ = maxPlayers; }

    const std::u16string& Street() const { return street_; }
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

    // Parses a slice of another table, under that table's own street.
    void ParseAtTable(std::u16string_view slice, std::u16string& street) {
        std::swap(street_, street);
        Parse(slice);
        std::swap(street_, street);
    }

    void Parse(std::u16string_view slice) {
        std::size_t start = 0;
        for (std::size_t i = 0; i <= slice.size(); ++i) {
            if (i == slice.size() || slice[i] == u'\r' || slice[i] == u'\n') {
                if (i > start) ParseLine(slice.substr(start, i - start));
                start = i + 1;
            }
        }
    }

    // The same slice, times times over. After the first pass every pass starts
    // on the same street and adds the same counts, so the model adds those
    // counts once, multiplied, instead of parsing the slice again and again.
    void ParseRepeated(std::u16string_view slice, std::size_t times) {
        if (times == 0) return;
        Parse(slice);
        if (times == 1) return;
        ChatModel pass;
        pass.street_ = street_;
        pass.maxWords_ = maxWords_;
        pass.Parse(slice);
        street_ = pass.street_;
        for (const auto& [name, added] : pass.players_) {
            Counts* counts = Modify(name);
            if (counts == nullptr) continue;  // the table was full at the first pass
            touched_.insert(name);
            for (std::size_t c = 0; c < added.size(); ++c) {
                const long total = (*counts)[c] + static_cast<long>(times - 1) * added[c];
                (*counts)[c] = static_cast<int>(std::min<long>(total, kMaxCount));
            }
        }
    }

private:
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

        if (line.find(u"** Dealing down cards **") != line.npos) street_ = u"preflop";
        if (line.find(u"** Dealing Flop **") != line.npos) street_ = u"flop";
        if (line.find(u"** Dealing River **") != line.npos) street_ = u"river";
        if (line.find(u"** Dealing Turn **") != line.npos) street_ = u"turn";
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
            if (street_ == kStreets[s] && action < 5) {
                int& count = (*counts)[static_cast<std::size_t>(s * 5 + action)];
                if (count < kMaxCount) ++count;
            }
        }
    }

    static const Table& Empty() {
        static const Table empty;
        return empty;
    }

    const Table* start_ = &Empty();
    std::size_t maxWords_ = kMaxWords;
    std::size_t maxPlayers_ = kMaxPlayers;
    std::u16string street_;
    Table players_;          // players counted here: added, or changed from start_
    std::size_t added_ = 0;  // players in players_ that start_ does not hold
    std::unordered_set<std::u16string> touched_;
};

// The player table holds the placeholder and exactly the model's players,
// with the model's counts, none of them below 0 or above 32767. A table of
// more than everyoneUpTo players is checked where the model counted since the
// last check (the players counted there included, so a count that went to
// the wrong record shows); a count that went to a player whom the model did
// not count shows when a later check looks at everyone.
inline void CheckTable(const Players& players, ChatModel& model, std::size_t everyoneUpTo = 256) {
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
    };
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
