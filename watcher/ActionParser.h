// The action-line parser: follows the street from the dealer's announcements
// and passes the dealer's action lines of a chat slice on for counting.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace kibbo {

// Receives one call per action line and one per hand's start, in line order.
// A table's sink forwards these to the player table and the table's hand,
// reading the street current at the time of the call.
class ActionSink {
public:
    virtual ~ActionSink() = default;
    virtual void RecordAction(std::u16string_view sName, std::u16string_view sAction) = 0;
    // A dealer's line announced the down cards: a new hand at the table.
    // Called before the line's own action, if it has one.
    virtual void HandStarted() = 0;
};

// Splits the slice into lines at CR and LF. Only the dealer's lines count: a
// line whose first word (words split at blanks) is "Dealer:", from the line's
// first character on. Anything else in the chat is a player's, and players
// can write whatever they like, the dealer's words too. In a dealer's line,
// each of the four announcements that the line holds sets sStreet (tested in
// the order down cards, flop, river, turn), the down cards calling
// sink.HandStarted() too, and when its third word, less
// the full stops it ends in, is an action word, sink.RecordAction(second
// word, that action word) is called. A line past the word limit (below) is
// one word, and so no dealer's line.
void ParseActionLines(std::u16string_view slice, std::u16string& sStreet, ActionSink& sink);

// The words of one line (a text without CR or LF), as the parser reads them:
// the longest runs of characters other than blank, in order. A line of
// 32,767 words or more with more than one character after the end of its
// 32,767th word is taken whole, as its one word. Stores the first words into
// out (as many as fit) and returns how many it stored.
std::size_t LineWords(std::u16string_view line, std::span<std::u16string_view> out);

// Test seams: the two above with another highest word number than the 16-bit
// counter's 32767 (wordLimit >= 1), so that a fuzz target reaches the limit
// with short lines.
std::size_t LineWordsWithWordLimitForTesting(std::u16string_view line,
                                             std::span<std::u16string_view> out,
                                             std::size_t wordLimit);
void ParseActionLinesWithWordLimitForTesting(std::u16string_view slice, std::u16string& sStreet,
                                             ActionSink& sink, std::size_t wordLimit);

}  // namespace kibbo
