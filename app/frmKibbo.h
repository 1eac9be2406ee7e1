// The program's one window: start-up, pair entry and the once-a-second tick.
// Its handlers hold the logic; the platform layer only translates window
// messages into calls of these handlers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/NotesMenu.h"
#include "app/RankingMenu.h"
#include "app/TablesMenu.h"
#include "notes/QuietNotes.h"
#include "platform/Desktop.h"
#include "platform/NotesTyping.h"
#include "platform/OtherWindows.h"
#include "platform/OwnWindow.h"
#include "platform/QuietWriting.h"
#include "platform/StartUp.h"
#include "ranking/HandRanking.h"
#include "stats/Players.h"
#include "text/TokenList.h"
#include "watcher/ChatSlice.h"
#include "watcher/TableWatch.h"

namespace kibbo {

class frmKibbo {
public:
    frmKibbo(Desktop desktop, TextBox& txtPair, TextBox& txtSuited, TextBox& txtUnSuited);

    // Window events.
    void Form_Load();      // before the window is first shown
    void Form_Activate();  // once, when the window is first shown
    void Form_GotFocus();
    // The window is going: closed by the player, or by the program's own end.
    // A tick that runs meanwhile stops at once: no further notes window is
    // activated or typed into, and nothing more is read.
    void Form_Unload();
    // The right-click menu of rankings, at the screen point ptAt, or at the
    // window when opened from the keyboard (Shift+F10, the menu key).
    void Form_ContextMenu(std::optional<Point> ptAt);
    // An item of that menu chosen: loads its ranking into a new list and uses
    // it only when it loaded; the pair in the box is looked up again.
    void mnuRanking_Click(std::int16_t Index);
    // "Watch another table": the pointer is followed again until it rests on
    // a chat that no watched table has; chosen while looking, it stops looking.
    void mnuWatchAnother_Click();
    // "Stop watching the other tables": only the first table stays.
    void mnuStopOthers_Click();
    // "Fill notes quietly": switches between writing the summaries into the
    // notes boxes without the keyboard and typing them as keystrokes; the
    // next tick follows the new choice.
    void mnuQuietNotes_Click();

    // Control events.
    void txtPair_Change();
    void txtPair_GotFocus();
    void Command2_Click(std::int16_t Index);
    void Timer1_Timer();  // every 1000 ms

    // The whole text of another program's window, as long as its length
    // query said: a text that shrank before the copy comes back as that
    // text, its NUL and blanks. nullopt when that window's program did not
    // answer in time.
    std::optional<std::u16string> fWindowText(WindowHandle hWnd);
    // The five-line preflop summary; drops the last character of theName.
    std::u16string GetStatString(std::u16string& theName);

    // Whether the window has been unloaded (the program ends).
    bool IsUnloaded() const { return unloaded_; }

    // The tables watched, the first one first; only the first TableCount()
    // are in use. A table stays when its chat goes: it is idle then. The
    // first table is the one found by the pointer at start: its watch point,
    // the length and the front and end of its chat seen (lLastLen,
    // chatSeen), its newest slice and its street (sNewText, sStreet).
    std::size_t TableCount() const { return nTables_; }
    const TableWatch& Table(std::size_t i) const { return tables_.at(i); }
    TableWatch& Table(std::size_t i) { return tables_.at(i); }
    // Test seam: every table keeps `kept` characters of its chat's front and
    // end instead of kSeenKept (SeenChat::WithKeptForTesting).
    void SetSeenKeptForTesting(std::size_t kept);

    // State, kept for the life of the window.
    TokenList colHands;
    kibbo::Players Players;
    // The first table's watch point is fixed: it no longer follows the pointer.
    bool bLocked = false;
    std::u16string sFirstRank;
    // Looking for one more table at the pointer, which ptLook follows.
    bool bLooking = false;
    Point ptLook{};
    std::u16string sRankingPath;  // the ranking file in use
    std::u16string sOwnRanking;   // the file --ranking named; empty when none
    RankingMenu mnuRanking;       // the menu's rankings as last shown
    TablesMenu mnuTables;         // and its items for the tables
    NotesMenu mnuNotes;           // and its item for the notes
    // Notes windows are filled quietly: no window is activated and no key is
    // typed (notes/QuietNotes.h); otherwise each is activated and typed into.
    bool bQuietNotes = false;
    const QuietNotes& Quiet() const { return quiet_; }

private:
    void ShowLookup();  // the results for the pair now in the pair box
    // The tick's capture of every watched table, then the look for one more.
    void CaptureTables();
    // The window that table i reads this tick; 0 when it reads none.
    WindowHandle ChatWindowOf(std::size_t i);
    // Whether a watched table other than table i reads hWnd.
    bool ReadByAnother(std::size_t i, WindowHandle hWnd) const;
    void LookForTable();
    // The tick's notes pass, the one way or the other.
    void FillNotes();
    // The text of a window as it copies it, at most the length that it
    // reported first (put in *reported when given); nullopt when it did not
    // answer in time. The capture takes it as it is.
    std::optional<std::u16string> ReadText(WindowHandle hWnd, std::int32_t* reported = nullptr);
    // The copy alone, of a text whose length was reported as `reported`.
    std::optional<std::u16string> CopyText(WindowHandle hWnd, std::int32_t reported);
    // The one way the program ends itself: the window goes, with this exit code.
    void EndProgram(int exitCode);
    // The program's own menu and message boxes. Ticks run inside them; while
    // one is open, the keyboard is its own: no notes window is brought to the
    // front or typed into, though the chats are still read.
    std::optional<std::size_t> ShowOwnMenu(const std::vector<MenuItem>& items,
                                           std::optional<Point> at);
    void ShowOwnBox(const std::u16string& text);
    int ownModal_ = 0;  // of them open now

    QuietNotes quiet_;
    std::array<TableWatch, kMaxTables> tables_{};
    std::size_t nTables_ = 1;
    std::size_t seenKept_ = kSeenKept;

    Desktop desktop_;
    TextBox& txtPair_;
    TextBox& txtSuited_;
    TextBox& txtUnSuited_;
    bool unloaded_ = false;
};

}  // namespace kibbo
