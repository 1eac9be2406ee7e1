// The program's one window: start-up, pair entry, the right-click menu and
// the once-a-second tick. Its handlers hold the logic, each a short dispatch
// into the unit that does the job (app/PairEntry, app/FormMenu,
// watcher/WatchedTables, notes/NotesPass); the platform layer only
// translates window messages into calls of these handlers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/FormMenu.h"
#include "app/PairEntry.h"
#include "app/frmPlayers.h"
#include "notes/NotesPass.h"
#include "platform/Desktop.h"
#include "platform/OwnWindow.h"
#include "ranking/HandRanking.h"
#include "stats/Players.h"
#include "watcher/WatchedTables.h"

namespace kibbo {

class frmKibbo {
public:
    // The player table is the caller's; the window counts into it and
    // empties it when it loads.
    frmKibbo(Desktop desktop, Players& players, TextBox& txtPair, TextBox& txtSuited,
             TextBox& txtUnSuited);

    // Window events.
    void Form_Load();      // before the window is first shown
    void Form_Activate();  // once, when the window is first shown
    void Form_GotFocus();
    // The window is going: closed by the player, or by the program's own end.
    // A tick that runs meanwhile stops at once: no further notes window is
    // activated or typed into, and nothing more is read.
    void Form_Unload();
    // The right-click menu, at the screen point ptAt, or at the window when
    // opened from the keyboard (Shift+F10, the menu key).
    void Form_ContextMenu(std::optional<Point> ptAt);
    // An item of the rankings chosen: loads its ranking into a new list and
    // uses it only when it loaded; the pair in the box is looked up again.
    void mnuRanking_Click(std::int16_t Index);
    // "Watch another table": the pointer is followed again until it rests on
    // a chat that no watched table has; chosen while looking, it stops looking.
    void mnuWatchAnother_Click();
    // "Stop watching the other tables": only the first table stays.
    void mnuStopOthers_Click();
    // "Type notes with the keyboard": switches between typing the summaries
    // into the notes windows brought to the front and writing them into the
    // notes boxes without the keyboard; the next tick follows the new choice.
    void mnuTypedNotes_Click();
    // "Players…": the players window opened, in front, with the keyboard.
    void mnuPlayers_Click();

    // Control events.
    // The notice "Not filled: N" clicked: a box names the notes windows that
    // the quiet way leaves alone (as the last tick saw them, of those still
    // open with that title), and says what can fill them.
    void lblNotFilled_Click();
    void txtPair_Change();
    void txtPair_GotFocus();
    void Command2_Click(std::int16_t Index);
    // Every 1000 ms. Its last step shows what it counted in the players
    // window, when that is open.
    void Timer1_Timer();

    // The whole text of another program's window, as long as its length
    // query said: a text that shrank before the copy comes back as that
    // text, its NUL and blanks. nullopt when that window's program did not
    // answer in time. The tick reads every chat with it.
    std::optional<std::u16string> fWindowText(WindowHandle hWnd);
    // The five-line preflop summary; drops the last character of theName.
    std::u16string GetStatString(std::u16string& theName);

    // What the window shows and holds, for its platform layer and the tests.
    bool IsUnloaded() const { return unloaded_; }
    const PairEntry& Pair() const { return pair_; }
    const WatchedTables& Tables() const { return tables_; }
    const NotesPass& Notes() const { return notes_; }
    const FormMenu& Menu() const { return menu_; }  // as last shown
    // The players window's handlers, for its platform layer.
    frmPlayers& PlayersForm() { return playersForm_; }
    const frmPlayers& PlayersForm() const { return playersForm_; }

    // Test seam: every table keeps `kept` characters of its chat's front and
    // end instead of kSeenKept.
    void SetSeenKeptForTesting(std::size_t kept) { tables_.SetSeenKeptForTesting(kept); }

private:
    // The one way the program ends itself: the window goes, with this exit code.
    void EndProgram(int exitCode);
    // The program's own menu and message boxes. Ticks run inside them; while
    // one is open, the keyboard is its own: no notes window is brought to the
    // front or typed into, though the chats are still read.
    std::optional<std::size_t> ShowOwnMenu(const std::vector<MenuItem>& items,
                                           std::optional<Point> at);
    void ShowOwnBox(const std::u16string& text);

    Desktop desktop_;
    Players& players_;
    PairEntry pair_;
    FormMenu menu_;
    WatchedTables tables_;
    NotesPass notes_;
    frmPlayers playersForm_;
    bool playersAtStart_ = false;  // --players: the players window opens at start
    int ownModal_ = 0;             // of the program's own menus and boxes open now
    bool unloaded_ = false;
};

}  // namespace kibbo
