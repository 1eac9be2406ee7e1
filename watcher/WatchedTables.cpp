#include "watcher/WatchedTables.h"

namespace kibbo {
namespace {

// The text as the window copied it: a copy cut short ends in its NUL and the
// blanks after it, which go.
std::u16string_view AsCopied(const std::u16string& text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == u' ') --end;
    if (end > 0 && text[end - 1] == u'\0') return std::u16string_view(text).substr(0, end - 1);
    return text;
}

std::uint8_t NumberOf(std::size_t i) { return static_cast<std::uint8_t>(i + 1); }

}  // namespace

void WatchedTables::FollowPointer(OtherWindows& windows) {
    if (!tables_[0].bLocked()) {
        if (const std::optional<Point> pt = windows.CursorPos()) tables_[0].FollowPointer(*pt);
    }
    if (looking_) {
        if (const std::optional<Point> pt = windows.CursorPos()) ptLook_ = *pt;
    }
}

void WatchedTables::Capture(OtherWindows& windows, const TextReader& read, Players& players,
                            const Closed& closed) {
    for (std::size_t i = 0; i < count_; ++i) {
        if (closed()) return;
        // 3.-4. The text of the table's chat window. A window that did not
        // answer in time is not a window without "Dealer:": that table is
        // skipped and keeps its state, so that the lines appended meanwhile
        // are taken at the next tick that gets an answer. The other tables
        // are read all the same.
        const WindowHandle hWnd = ChatWindowOf(windows, i);
        const std::optional<std::u16string> text = read(hWnd);
        if (!text) continue;
        // 5.-10. Without "Dealer:" nothing is tracked; with it, the new text
        // is parsed under this table's street, and the point stays.
        // Tables are numbered from 1 by their place (the order Kibbo found them in).
        tables_[i].Capture(hWnd, AsCopied(*text), players, NumberOf(i));
    }
    if (looking_ && !closed()) LookForTable(windows, read, players);
}

WindowHandle WatchedTables::ChatWindowOf(OtherWindows& windows, std::size_t i) {
    const TableWatch& table = tables_[i];
    if (count_ == 1) return windows.WindowFromPoint(table.ptWatch());
    if (table.hChat() != 0 && windows.WindowExists(table.hChat())) return table.hChat();
    const WindowHandle hWnd = windows.WindowFromPoint(table.ptWatch());
    return ReadByAnother(i, hWnd) ? 0 : hWnd;
}

bool WatchedTables::ReadByAnother(std::size_t i, WindowHandle hWnd) const {
    if (hWnd == 0) return false;
    for (std::size_t j = 0; j < count_; ++j) {
        if (j != i && tables_[j].hChat() == hWnd) return true;
    }
    return false;
}

void WatchedTables::LookForTable(OtherWindows& windows, const TextReader& read, Players& players) {
    if (count_ >= kMaxTables) {
        looking_ = false;
        return;
    }
    // The window under the pointer, unless a table reads it already: a table
    // pointed at twice is watched once.
    const WindowHandle hWnd = windows.WindowFromPoint(ptLook_);
    if (hWnd == 0 || ReadByAnother(count_, hWnd)) return;
    const std::optional<std::u16string> text = read(hWnd);
    if (!text || !HoldsDealerMarker(AsCopied(*text))) return;
    // A further table: its point is fixed here, and what its chat holds now
    // counts as seen.
    TableWatch& table = tables_[count_];
    table = TableWatch(ptLook_, seenKept_);
    table.FixPoint();
    table.Capture(hWnd, AsCopied(*text), players, NumberOf(count_));
    ++count_;
    looking_ = false;
}

void WatchedTables::WatchAnother(OtherWindows& windows) {
    if (looking_) {
        looking_ = false;
        return;
    }
    // Until the first table is found the pointer is followed for it anyway.
    if (!FirstLocked() || count_ >= kMaxTables) return;
    looking_ = true;
    if (const std::optional<Point> pt = windows.CursorPos()) ptLook_ = *pt;
}

void WatchedTables::StopOthers() {
    for (std::size_t i = 1; i < count_; ++i) tables_[i] = TableWatch{};
    // The first table goes back to the window at its point.
    count_ = 1;
    looking_ = false;
}

void WatchedTables::SetSeenKeptForTesting(std::size_t kept) {
    seenKept_ = kept;
    for (TableWatch& table : tables_) {
        const bool locked = table.bLocked();
        table = TableWatch(table.ptWatch(), kept);
        if (locked) table.FixPoint();
    }
}

}  // namespace kibbo
