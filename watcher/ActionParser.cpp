#include "watcher/ActionParser.h"

#include <array>

namespace kibbo {
namespace {

// Word numbers are 16-bit: the highest word a line can number.
constexpr std::size_t kMaxWords = 32767;

// The first word of every line of the dealer's.
constexpr std::u16string_view kDealerWord = u"Dealer:";

constexpr std::u16string_view kAnnouncementMark = u"** Dealing ";

struct Announcement {
    std::u16string_view text;
    std::u16string_view street;
    bool startsHand;
};

// Tested in this order: a line holding several leaves the street of the last.
constexpr std::array<Announcement, 4> kAnnouncements = {{
    {u"** Dealing down cards **", u"preflop", true},
    {u"** Dealing Flop **", u"flop", false},
    {u"** Dealing River **", u"river", false},
    {u"** Dealing Turn **", u"turn", false},
}};

constexpr std::array<std::u16string_view, 6> kActionWords = {u"folds",  u"checks", u"calls",
                                                             u"raises", u"posts",  u"bets"};

bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }
bool IsWordBreak(char16_t c) { return c == u' '; }

bool IsActionWord(std::u16string_view word) {
    for (std::u16string_view action : kActionWords) {
        if (word == action) return true;
    }
    return false;
}

// Whether the word list cannot number the line's words: that happens once a
// piece after the maxWords-th word (the 32,767th) would need the next number,
// i.e. when more than its one closing delimiter follows that word.
bool TooManyWords(std::u16string_view line, std::size_t maxWords) {
    // maxWords one-character words with single breaks, plus two characters after.
    if (line.size() < 2 * maxWords + 1) return false;
    const std::size_t n = line.size();
    std::size_t i = 0;
    std::size_t words = 0;
    while (i < n) {
        while (i < n && IsWordBreak(line[i])) ++i;
        if (i == n) break;
        while (i < n && !IsWordBreak(line[i])) ++i;
        if (++words == maxWords) return n - i > 1;
    }
    return false;
}

std::size_t LineWordsUpTo(std::u16string_view line, std::span<std::u16string_view> out,
                          std::size_t maxWords) {
    if (out.empty()) return 0;
    if (TooManyWords(line, maxWords)) {
        out[0] = line;
        return 1;
    }
    const std::size_t n = line.size();
    std::size_t stored = 0;
    std::size_t i = 0;
    while (i < n && stored < out.size()) {
        while (i < n && IsWordBreak(line[i])) ++i;
        if (i == n) break;
        const std::size_t start = i;
        while (i < n && !IsWordBreak(line[i])) ++i;
        out[stored++] = line.substr(start, i - start);
    }
    return stored;
}

// Whether the line starts with the dealer's word, a whole word. A line that
// starts with a blank is a player's imitation: the dealer's lines start at
// the line's start.
bool StartsAsDealerLine(std::u16string_view line) {
    return line.starts_with(kDealerWord) &&
           (line.size() == kDealerWord.size() || IsWordBreak(line[kDealerWord.size()]));
}

// The action word without the full stops it ends in: clients that close
// their lines with a full stop write "Bob checks.".
std::u16string_view WithoutClosingFullStops(std::u16string_view word) {
    while (!word.empty() && word.back() == u'.') word.remove_suffix(1);
    return word;
}

void ParseLine(std::u16string_view line, std::u16string& sStreet, ActionSink& sink,
               std::size_t maxWords) {
    // The first test every line meets, and all that a player's line costs.
    if (!StartsAsDealerLine(line)) return;
    std::array<std::u16string_view, 3> words;
    const std::size_t count = LineWordsUpTo(line, words, maxWords);
    // Past the word limit the whole line is its one word, not "Dealer:".
    if (words[0] != kDealerWord) return;
    // Every announcement starts with the mark, so most lines need one search only.
    if (line.find(kAnnouncementMark) != std::u16string_view::npos) {
        for (const Announcement& a : kAnnouncements) {
            if (line.find(a.text) == std::u16string_view::npos) continue;
            sStreet.assign(a.street);
            if (a.startsHand) sink.HandStarted();
        }
    }
    if (count < words.size()) return;
    // The name is the second word as the client wrote it, its full stops
    // kept ("J.R", "Mr.Pink"), also one at its end: a client that lets names
    // hold full stops may let one end in a full stop, and "Bob." is then a
    // player of his own, whose notes window is "Notes for Bob.". Only the
    // action word loses its closing full stops, as no action word ends in one.
    const std::u16string_view action = WithoutClosingFullStops(words[2]);
    if (IsActionWord(action)) sink.RecordAction(words[1], action);
}

}  // namespace

std::size_t LineWords(std::u16string_view line, std::span<std::u16string_view> out) {
    return LineWordsUpTo(line, out, kMaxWords);
}

void ParseActionLines(std::u16string_view slice, std::u16string& sStreet, ActionSink& sink) {
    ParseActionLinesWithWordLimitForTesting(slice, sStreet, sink, kMaxWords);
}

std::size_t LineWordsWithWordLimitForTesting(std::u16string_view line,
                                             std::span<std::u16string_view> out,
                                             std::size_t wordLimit) {
    return LineWordsUpTo(line, out, wordLimit);
}

void ParseActionLinesWithWordLimitForTesting(std::u16string_view slice, std::u16string& sStreet,
                                             ActionSink& sink, std::size_t wordLimit) {
    const std::size_t n = slice.size();
    std::size_t i = 0;
    while (i < n) {
        while (i < n && IsLineEnd(slice[i])) ++i;
        if (i == n) break;
        const std::size_t start = i;
        while (i < n && !IsLineEnd(slice[i])) ++i;
        ParseLine(slice.substr(start, i - start), sStreet, sink, wordLimit);
    }
}

}  // namespace kibbo
