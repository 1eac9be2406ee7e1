#include "app/frmKibbo.h"

#include <variant>

#include "app/NotFilledNotice.h"
#include "app/StartOptions.h"
#include "platform/NotesTyping.h"
#include "platform/OtherWindows.h"
#include "platform/QuietWriting.h"
#include "platform/StartUp.h"

namespace kibbo {
namespace {

// Counts one of the program's own menus or boxes open while it is shown.
class OwnModal {
public:
    explicit OwnModal(int& open) : open_(open) { ++open_; }
    ~OwnModal() { --open_; }
    OwnModal(const OwnModal&) = delete;
    OwnModal& operator=(const OwnModal&) = delete;

private:
    int& open_;
};

}  // namespace

frmKibbo::frmKibbo(Desktop desktop, Players& players, TextBox& txtPair, TextBox& txtSuited,
                   TextBox& txtUnSuited)
    : desktop_(desktop),
      players_(players),
      pair_(txtPair, txtSuited, txtUnSuited),
      playersForm_(desktop.playersWindow, players) {}

// ---------------------------------------------------------------- start-up

void frmKibbo::Form_Load() {
    // Options that are not understood, and the help, end the program before
    // anything starts.
    const std::variant<StartOptions, UsageError> parsed =
        ParseStartOptions(desktop_.startUp.CommandLineArguments());
    if (const UsageError* error = std::get_if<UsageError>(&parsed)) {
        ShowOwnBox(UsageMessage(*error));
        EndProgram(kExitUsage);
        return;
    }
    const StartOptions& options = std::get<StartOptions>(parsed);
    if (options.help) {
        ShowOwnBox(UsageText());
        EndProgram(kExitHelp);
        return;
    }
    notes_.SetQuiet(!options.typedNotes);
    playersAtStart_ = options.players;

    desktop_.window.MakeTopmost();
    // Bottom edge on the bottom edge of the whole screen (task bar or not),
    // left edge on the screen's left edge.
    const std::int32_t top =
        desktop_.window.ScreenHeightTwips() - desktop_.window.WindowOuterHeightTwips();
    desktop_.window.MoveWindow(0, top);
    // On failure the loader has shown its message and ended the program (a
    // failure, for a script or a launcher that started it); the load still
    // runs to its end.
    TokenList colHands;
    bool loaded = false;
    if (options.opponents > 0) {
        menu_.SetRanking(OpponentsRankingPath(desktop_.startUp.ProgramFolder(), options.opponents));
        loaded = LoadHandRanking(colHands, desktop_.startUp, desktop_.window, menu_.RankingPath());
    } else if (!options.rankingFile.empty()) {
        const std::u16string path = desktop_.startUp.FullPath(options.rankingFile);
        menu_.SetRanking(path, path);
        loaded = LoadHandRanking(colHands, desktop_.startUp, desktop_.window, path);
    } else {
        menu_.SetRanking(BesideRankingPath(desktop_.startUp.ProgramFolder()));
        loaded = LoadHandRanking(colHands, desktop_.startUp, desktop_.window);
    }
    if (!loaded) Form_Unload();  // where ending the program did not already unload the window
    pair_.UseRanking(std::move(colHands));
    players_ = Players();
}

void frmKibbo::Form_Activate() {
    // Asked for at start, the players window is shown beside the main
    // window without the keyboard: the pair box keeps it, so that the first
    // pair can be typed at once.
    if (playersAtStart_) playersForm_.Form_Show(false);
    pair_.Activate();
}

void frmKibbo::Form_GotFocus() { pair_.Selected(); }

void frmKibbo::Form_Unload() { unloaded_ = true; }

void frmKibbo::EndProgram(int exitCode) {
    desktop_.window.EndProgram(exitCode);
    Form_Unload();  // where ending the program did not already unload the window
}

// ---------------------------------------------------------------- own menu and boxes

std::optional<std::size_t> frmKibbo::ShowOwnMenu(const std::vector<MenuItem>& items,
                                                 std::optional<Point> at) {
    const OwnModal open(ownModal_);
    return desktop_.window.ShowMenu(items, at);
}

void frmKibbo::ShowOwnBox(const std::u16string& text) {
    const OwnModal open(ownModal_);
    desktop_.window.MessageBox(text);
}

// ---------------------------------------------------------------- the menu

void frmKibbo::Form_ContextMenu(std::optional<Point> ptAt) {
    const std::vector<MenuItem> items = menu_.Build(
        desktop_.startUp.ProgramFolder(),
        [this](const std::u16string& path) { return desktop_.startUp.FileExists(path); },
        tables_.FirstLocked() ? tables_.Count() : 0, tables_.Looking(), notes_.Quiet());
    const std::optional<std::size_t> chosen = ShowOwnMenu(items, ptAt);
    if (!chosen) return;
    const MenuChoice choice = menu_.Choice(*chosen);
    switch (choice.kind) {
        case MenuChoice::Kind::Ranking:
            mnuRanking_Click(choice.rankingIndex);
            break;
        case MenuChoice::Kind::WatchAnother:
            mnuWatchAnother_Click();
            break;
        case MenuChoice::Kind::StopOthers:
            mnuStopOthers_Click();
            break;
        case MenuChoice::Kind::TypedNotes:
            mnuTypedNotes_Click();
            break;
        case MenuChoice::Kind::Players:
            mnuPlayers_Click();
            break;
        case MenuChoice::Kind::None:
            break;
    }
}

void frmKibbo::mnuWatchAnother_Click() { tables_.WatchAnother(desktop_.others); }

void frmKibbo::mnuStopOthers_Click() { tables_.StopOthers(); }

void frmKibbo::mnuTypedNotes_Click() { notes_.SetQuiet(!notes_.Quiet()); }

void frmKibbo::mnuPlayers_Click() { playersForm_.Form_Show(true); }

void frmKibbo::mnuRanking_Click(std::int16_t Index) {
    const std::u16string path = menu_.RankingFileAt(Index);
    if (path.empty()) return;  // the separator
    // Into a list of its own: a file that fails leaves the ranking in use as it
    // was. Ending the program here, as start-up does, would lose the counts.
    TokenList loaded;
    if (const std::optional<std::u16string> failure =
            ReadHandRanking(loaded, desktop_.startUp, path)) {
        ShowOwnBox(u"This ranking could not be loaded:\n" + path + u"\n\n" + *failure +
                   u"\n\nKibbo goes on with the ranking it had.");
        return;
    }
    pair_.UseRanking(std::move(loaded));
    menu_.UseRanking(path);
    pair_.ShowLookup();
}

// ---------------------------------------------------------------- the notice

void frmKibbo::lblNotFilled_Click() {
    // As the last tick saw them, of those still open with that title: one
    // closed since is not named.
    std::vector<std::u16string> titles;
    for (const UnfilledWindow& w : notes_.QuietState().Unfilled()) {
        const std::u16string now = NotesTitleString(desktop_.others, w.window);
        if (now.compare(0, w.title.size() + 1, w.title + u'\0') == 0) titles.push_back(w.title);
    }
    if (titles.empty()) return;  // all gone since: the next tick hides the notice
    ShowOwnBox(NotFilledMessage(titles));
}

// ---------------------------------------------------------------- pair entry

void frmKibbo::txtPair_Change() { pair_.Changed(); }

void frmKibbo::txtPair_GotFocus() { pair_.Selected(); }

void frmKibbo::Command2_Click(std::int16_t Index) { pair_.RankClicked(Index); }

// ---------------------------------------------------------------- the tick

void frmKibbo::Timer1_Timer() {
    // A timer message that came before the window went runs nothing.
    if (unloaded_) return;
    const auto closed = [this] { return unloaded_; };
    // 1. Until a chat window has been found, the watch point follows the
    //    pointer; so does the point of a table looked for.
    tables_.FollowPointer(desktop_.others);
    // 2. The notes filler, on every tick and before the capture, whether or not
    //    a chat window is found.
    //    Typed, the window in front before comes back to the front; Kibbo's
    //    own gives its pair box the focus back.
    const WindowHandle back = notes_.Fill(
        desktop_.others, desktop_.typing, desktop_.quiet,
        [this](std::u16string& theName) { return GetStatString(theName); },
        [this] { return ownModal_ != 0 || playersForm_.MenuOpen(); }, closed);
    if (unloaded_) return;
    if (back != 0 && back == desktop_.window.Handle()) pair_.FocusBack();
    //    The notes windows that the quiet way leaves alone, told.
    desktop_.window.SetNotice(NotFilledNotice(notes_.QuietState().Unfilled().size()));
    // 3.-10. Every table's chat, then the look for one more table.
    tables_.Capture(
        desktop_.others, [this](WindowHandle hWnd) { return fWindowText(hWnd); }, players_, closed);
    // 11. What was counted, in the players window. A tick that ended above
    //     counted nothing: the capture is where the counts come from, and a
    //     window gone ends the program.
    if (unloaded_) return;
    playersForm_.Refresh();
}

std::optional<std::u16string> frmKibbo::fWindowText(WindowHandle hWnd) {
    const std::optional<std::int32_t> asked = desktop_.others.WindowTextLength(hWnd);
    if (!asked) return std::nullopt;
    const std::int32_t length = *asked > 0 ? *asked : 0;
    std::optional<std::u16string> text = desktop_.others.WindowText(hWnd, length);
    if (!text) return std::nullopt;
    // The reported length sets the cut, as a buffer of that many blanks and
    // a NUL would: a text that shrank after the length query comes back as
    // that text, its NUL and blanks.
    const auto cut = static_cast<std::size_t>(length);
    if (text->size() > cut) text->resize(cut);
    if (text->size() < cut) {
        text->push_back(u'\0');
        text->resize(cut, u' ');
    }
    return text;
}

std::u16string frmKibbo::GetStatString(std::u16string& theName) {
    return kibbo::GetStatString(players_, theName);
}

}  // namespace kibbo
