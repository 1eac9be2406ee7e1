// The capture of one table's chat: the point it is watched at, what of its
// chat has been seen, and the street its dealer last announced. Every table
// that Kibbo watches has one of these; all of them count into one player
// table, each under its own street.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "stats/Players.h"
#include "watcher/ChatEnd.h"
#include "watcher/ChatSlice.h"

namespace kibbo {

// The most tables watched at once.
inline constexpr std::size_t kMaxTables = 12;

// Whether a window's text is a chat: it holds the dealer's marker, exactly.
bool HoldsDealerMarker(std::u16string_view text);

struct TableWatch {
    Point ptWatch{};            // where the table's chat is looked for
    WindowHandle hChat = 0;     // the chat window read last; 0 before the first
    std::int32_t lLastLen = 0;  // characters of the chat seen; 0: idle, no chat tracked
    SeenChat chatSeen;          // the front and the end of the chat text seen
    std::u16string sNewText;    // the newest slice
    std::u16string sStreet;     // this table's street; empty before its first announcement
    ChatMark mark;              // where the next look at a long chat's end starts
    // Looks of a long chat taken from its end, and read whole.
    std::int64_t looksAtEnd = 0;
    std::int64_t wholeReads = 0;

    // No chat read: nothing is tracked, and a chat that comes back starts
    // with the first-sighting rule. The street and the chat read last stay.
    void Idle();

    // One tick's capture on the text read from window hWnd. A text without
    // "Dealer:" makes the table idle and returns false. A chat other than the
    // one read last (another table's chat slid under the point, a chat found
    // again after the one read last had gone) is a first sighting with an
    // empty street: its length and what it holds say nothing of the lines
    // seen of the other. Otherwise the text is taken (a first sighting counts
    // it as seen) and what is new is parsed, every action counted into
    // players under this table's street; returns true.
    bool Capture(WindowHandle hWnd, std::u16string_view text, Players& players);

    // Where a look at the end of a chat of `length` characters must start
    // reading for CaptureEnd to decide as Capture would: the seen end's last
    // `recheck` characters are read again, and checked.
    std::int32_t EndReadFrom(WindowHandle hWnd, std::int32_t length, std::int32_t recheck) const;
    // Where the look after this one will start, if this one takes the chat
    // up to `length`.
    std::int32_t NextEndReadFrom(std::int32_t length, std::int32_t recheck) const;
    // The same capture as Capture on the whole text of `length` characters,
    // from what a look at its end read. false when these do not settle what
    // the whole text would give (its front changed, it got shorter, the seen
    // end is not where it was, no "Dealer:" in what was read): nothing has
    // changed then, and the whole text must be read. The characters of the
    // seen end before the part read again are taken as they were seen.
    bool CaptureEnd(WindowHandle hWnd, const ChatEnd& end, std::int32_t length, Players& players);

private:
    void Parse(std::u16string slice, Players& players);
};

}  // namespace kibbo
