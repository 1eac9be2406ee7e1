// What Kibbo must show, worked out independently of Kibbo: the percentiles of
// a pair from 169.txt, the summaries it types, and scripted hands with the
// preflop counts they imply.
#pragma once

#include <windows.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// What kibbo.exe must show for a pair, worked out from the 169.txt it reads:
// entries cut at commas and line ends (CR or CR LF), empty ones skipped; the
// last of positions 1..169 that matches wins; percentile (170 - p) * 100 / 169.
struct Ranking {
    std::vector<std::string> entries;

    bool Load(const std::wstring& path);  // false unless it holds 169 entries or more
    // The unsuited and the suited percentile, "" where the pair has none.
    std::pair<std::wstring, std::wstring> Lookup(const std::string& pair) const;
};

struct Counts {
    int folds = 0, checks = 0, calls = 0, bets = 0, raises = 0;  // in the summary's order
    std::array<int, 5> Arr() const { return {folds, checks, calls, bets, raises}; }
    bool operator==(const Counts&) const = default;
};

inline const std::array<std::wstring, 5> kLabels = {L"preflop folds      ", L"preflop checks ",
                                                    L"preflop calls      ", L"preflop bets       ",
                                                    L"preflop raises   "};

// A notes window's text read back as the summaries typed into it. The text may
// end inside a summary that is still being typed.
struct Parsed {
    std::vector<Counts> full;
    bool ok = true;
    size_t errorAt = 0;
};

inline const std::array<std::wstring, 6> kPlayers = {L"Ann",   L"Boris", L"Chen",
                                                     L"Dagny", L"Emeka", L"Farah"};

// Hands written as a poker client's chat lines, with the preflop counts that
// they imply kept as they are written (the line generator knows each action;
// it does not read its own lines back).
struct Script {
    std::vector<std::vector<std::wstring>> hands;
    std::vector<std::map<std::wstring, Counts>> after;  // counts after each hand

    std::wstring Text() const {
        std::wstring t;
        for (auto& h : hands) {
            for (auto& l : h) t += l + L"\n";
            t += L"\n";
        }
        return t;
    }
    const std::map<std::wstring, Counts>& Final() const { return after.back(); }
};

// The summary Kibbo types for these counts.
std::wstring Summary(const Counts& c);
Parsed ParseNotes(const std::wstring& raw, bool mayStartInside = false);
// True when every count of a is at most the one of b.
bool AtMost(const Counts& a, const Counts& b);
// True when the text is nothing but summaries whose counts only rise, up to
// `final`, and the last `repeats` of them are `final` itself.
bool HoldsSummaries(const std::wstring& text, const Counts& final, size_t repeats,
                    bool mayStartInside, std::string* why);
// True when the text ends in `times` copies of the summary of c, typed on
// ticks in a row, whatever came before them.
bool EndsInSummary(const std::wstring& text, const Counts& c, size_t times);
Script MakeScript(unsigned seed, int handCount);

// The preflop counts of a chat's lines as Kibbo must count them, worked out
// from the lines alone: a line is the dealer's when its first word, at the
// line's start, is "Dealer:", and only the dealer's lines count; each of the
// four announcements in one sets the street (down cards, flop, river, turn,
// in that order); its second word (words end at blanks) is the player, full
// stops and all, and its third, less the full stops it ends in, the action.
// With everyone, every line is read as if the dealer wrote it: what the
// players' lines in the dealer's words would do to the counts.
std::map<std::wstring, Counts> CountsOfLines(const std::vector<std::wstring>& lines,
                                             bool everyone = false);
// a and b give every player the same counts, a player missing from one
// standing for no counts.
bool SameCounts(const std::map<std::wstring, Counts>& a, const std::map<std::wstring, Counts>& b);

// The demo table's --log read back. Each dealt line is a row "street<TAB>
// player<TAB>action<TAB>line" (the first three empty where the line is no
// action or came from a script), each WM_GETTEXT of the chat a row "read<TAB>
// ...".
struct TableLog {
    std::vector<std::wstring> lines;        // every dealt line, in order
    std::map<std::wstring, Counts> counts;  // preflop counts, as the generator meant them
    int actions = 0;                        // preflop actions among the lines
    int reads = 0;                          // reads of the chat
    int mostLinesBetweenReads = 0;  // dealt between two reads, before the first or after the last
};
// False when the file cannot be read.
bool ReadTableLog(const std::wstring& path, TableLog* log);

}  // namespace e2e
