// The capture of one table's chat: the point it is watched at, what of its
// chat has been seen, the street its dealer last announced and the hand in
// progress there. Every table that Kibbo watches has one of these; all of
// them count into one player table, each under its own street and in its own
// hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Desktop.h"
#include "stats/Players.h"
#include "stats/TableHand.h"
#include "watcher/ChatSlice.h"

namespace kibbo {

// The most tables watched at once.
inline constexpr std::size_t kMaxTables = 12;

// Whether a window's text is a chat: it holds the dealer's marker, exactly.
bool HoldsDealerMarker(std::u16string_view text);

class TableWatch {
public:
    TableWatch() = default;
    // A table whose chat is looked for at ptWatch, keeping `seenKept`
    // characters of its chat's front and end (kSeenKept by default).
    explicit TableWatch(Point ptWatch, std::size_t seenKept = kSeenKept);

    // Until its point is fixed the table's chat is looked for under the
    // pointer: the point follows it.
    void FollowPointer(Point pt);
    // The point is fixed for good: from the first tick that found a chat
    // there, or from the start for a table added at a chat.
    void FixPoint() { bLocked_ = true; }

    // No chat read: nothing is tracked, and a chat that comes back starts
    // with the first-sighting rule. The street, the hand and the chat read
    // last stay.
    void Idle();

    // One tick's capture on the text read from window hWnd, for the table
    // numbered `number` (1 to 12). A text without "Dealer:" makes the table
    // idle and returns false. A chat other than the one read last (another
    // table's chat slid under the point, a chat found again after the one
    // read last had gone) is a first sighting with an empty street: its
    // length and what it holds say nothing of the lines seen of the other.
    // Otherwise the text is taken (a first sighting counts it as seen) and
    // what is new is parsed, every action counted into players under this
    // table's street and in its hand, and the point is fixed; returns true.
    //
    // A hand counts from the line that starts it, "** Dealing down cards **",
    // on: its lines are the hand's until the next such line. Where the table
    // cannot tell which lines came between two looks, a first sighting (the
    // text is taken as seen, unread) or a look that finds nothing of the
    // text seen before (the chat dropped every line seen, perhaps unread
    // ones too, or was cleared and filled again), the hand in progress ends
    // there: what follows counts in no hand up to the next hand's start, as
    // the lines of a hand already under way when the table was found do, so
    // that the lines of a hand whose start went unread never count in the
    // hand before it.
    bool Capture(WindowHandle hWnd, std::u16string_view text, Players& players,
                 std::uint8_t number);

    Point ptWatch() const { return ptWatch_; }
    bool bLocked() const { return bLocked_; }            // the point is fixed
    WindowHandle hChat() const { return hChat_; }        // the chat read last; 0 before the first
    std::int32_t lLastLen() const { return lLastLen_; }  // characters seen; 0: idle
    const std::u16string& sNewText() const { return sNewText_; }  // the newest slice
    const std::u16string& sStreet() const {
        return sStreet_;
    }                                                // empty before the first announcement
    const TableHand& Hand() const { return hand_; }  // the hand in progress

private:
    void Parse(std::u16string slice, Players& players, std::uint8_t number);

    Point ptWatch_{};
    bool bLocked_ = false;
    WindowHandle hChat_ = 0;
    std::int32_t lLastLen_ = 0;
    SeenChat chatSeen_;  // the front and the end of the chat text seen
    std::u16string sNewText_;
    std::u16string sStreet_;
    TableHand hand_;
};

}  // namespace kibbo
