// The tables Kibbo watches, the first one first, and the look for one more:
// every tick each table's chat is read and captured, into one player table.
//
// One table reads the window at its point, whatever lies there. Several
// tables are cascaded and overlapped by the player, and raised by the client
// when one must act: each reads the chat it locked on for as long as that
// window exists, wherever it is and whatever covers it. Only a table whose
// chat has gone looks at its point again, and a chat that another table
// reads is not read twice: that table stays idle.
//
// A table's number (1 to 12), the one the player table keeps as a player's
// last table, is its place here plus one: the first table is 1 and each
// table added takes the next number, in the order Kibbo locked on them. No
// table leaves a gap: only "Stop watching the other tables" ends tables, all
// but the first, and the next table added is 2 again. A player's last table
// is the number that the table had when the player acted, which after that
// may belong to a table found later.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/OtherWindows.h"
#include "stats/Players.h"
#include "watcher/TableWatch.h"

namespace kibbo {

class WatchedTables {
public:
    // A window's whole text as the program's window reads it (its length,
    // then a copy of that many characters; a text that shrank meanwhile comes
    // back as that text, a NUL and blanks); nullopt when the window's program
    // did not answer in time.
    using TextReader = std::function<std::optional<std::u16string>(WindowHandle)>;
    // Whether the program's window has gone: the tick stops at once.
    using Closed = std::function<bool()>;

    // Step 1 of a tick: until the first table has found its chat its point
    // follows the pointer; so does the point of a table looked for.
    void FollowPointer(OtherWindows& windows);
    // Every table's chat, then the look for one more table.
    void Capture(OtherWindows& windows, const TextReader& read, Players& players,
                 const Closed& closed);

    // "Watch another table": from now on the pointer is followed until it
    // rests on a chat that no table reads; while looking, it stops looking.
    // Nothing happens before the first table has found its chat, or with
    // every table in use.
    void WatchAnother(OtherWindows& windows);
    // "Stop watching the other tables": only the first table stays.
    void StopOthers();

    std::size_t Count() const { return count_; }
    const TableWatch& Table(std::size_t i) const { return tables_.at(i); }
    bool Looking() const { return looking_; }
    // Whether the first table has found its chat (its point is fixed).
    bool FirstLocked() const { return tables_[0].bLocked(); }

    // Test seam: every table keeps `kept` characters of its chat's front and
    // end instead of kSeenKept, so that short chats meet the limits.
    void SetSeenKeptForTesting(std::size_t kept);

private:
    // The window that table i reads this tick; 0 when it reads none.
    WindowHandle ChatWindowOf(OtherWindows& windows, std::size_t i);
    // Whether a watched table other than table i reads hWnd.
    bool ReadByAnother(std::size_t i, WindowHandle hWnd) const;
    void LookForTable(OtherWindows& windows, const TextReader& read, Players& players);

    std::array<TableWatch, kMaxTables> tables_{};
    std::size_t count_ = 1;
    bool looking_ = false;
    Point ptLook_{};  // where one more table is looked for
    std::size_t seenKept_ = kSeenKept;
};

}  // namespace kibbo
