#include "app/frmKibbo.h"

#include <algorithm>
#include <array>
#include <variant>

#include "app/StartOptions.h"
#include "notes/NotesEnumProc.h"

namespace kibbo {
namespace {

// Rank character of each button of the Command2 array, by index.
constexpr std::array<char16_t, 13> kRankOfButton = {u'2', u'3', u'4', u'5', u'6', u'7', u'8',
                                                    u'9', u'T', u'J', u'Q', u'K', u'A'};

// Upper case for the letters a pair can be typed with and for the Latin-1
// letters; every other character stays as it is.
std::u16string UpperCase(std::u16string text) {
    for (char16_t& c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7)) {
            c = static_cast<char16_t>(c - 0x20);
        } else if (c == 0x00FF) {
            c = 0x0178;
        }
    }
    return text;
}

}  // namespace

frmKibbo::frmKibbo(Desktop desktop, TextBox& txtPair, TextBox& txtSuited, TextBox& txtUnSuited)
    : desktop_(desktop), txtPair_(txtPair), txtSuited_(txtSuited), txtUnSuited_(txtUnSuited) {}

// ---------------------------------------------------------------- start-up

void frmKibbo::Form_Load() {
    // Options that are not understood end the program before anything starts.
    const std::variant<StartOptions, UsageError> parsed =
        ParseStartOptions(desktop_.startUp.CommandLineArguments());
    if (const UsageError* error = std::get_if<UsageError>(&parsed)) {
        ShowOwnBox(UsageMessage(*error));
        EndProgram(kExitUsage);
        return;
    }
    const StartOptions& options = std::get<StartOptions>(parsed);
    bQuietNotes = options.quietNotes;

    desktop_.window.MakeTopmost();
    // Bottom edge on the bottom edge of the whole screen (task bar or not),
    // left edge on the screen's left edge.
    const std::int32_t top =
        desktop_.window.ScreenHeightTwips() - desktop_.window.WindowOuterHeightTwips();
    desktop_.window.MoveWindow(0, top);
    // On failure the loader has shown its message and ended the program (a
    // failure, for a script or a launcher that started it); the load still
    // runs to its end.
    bool loaded = false;
    if (options.opponents > 0) {
        sRankingPath = OpponentsRankingPath(desktop_.startUp.ProgramFolder(), options.opponents);
        loaded = LoadHandRanking(colHands, desktop_.startUp, desktop_.window, sRankingPath);
    } else if (!options.rankingFile.empty()) {
        sRankingPath = desktop_.startUp.FullPath(options.rankingFile);
        sOwnRanking = sRankingPath;
        loaded = LoadHandRanking(colHands, desktop_.startUp, desktop_.window, sRankingPath);
    } else {
        sRankingPath = BesideRankingPath(desktop_.startUp.ProgramFolder());
        loaded = LoadHandRanking(colHands, desktop_.startUp, desktop_.window);
    }
    if (!loaded) Form_Unload();  // where ending the program did not already unload the window
    Players = kibbo::Players();
}

void frmKibbo::Form_Activate() {
    if (txtPair_.Text().empty()) return;
    txtPair_.SetFocus();
    txtPair_.SelectAll();
}

void frmKibbo::Form_GotFocus() {
    if (!txtPair_.Text().empty()) txtPair_.SelectAll();
}

void frmKibbo::Form_Unload() { unloaded_ = true; }

void frmKibbo::EndProgram(int exitCode) {
    desktop_.window.EndProgram(exitCode);
    Form_Unload();  // where ending the program did not already unload the window
}

// ---------------------------------------------------------------- own menu and boxes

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

std::optional<std::size_t> frmKibbo::ShowOwnMenu(const std::vector<MenuItem>& items,
                                                 std::optional<Point> at) {
    const OwnModal open(ownModal_);
    return desktop_.window.ShowMenu(items, at);
}

void frmKibbo::ShowOwnBox(const std::u16string& text) {
    const OwnModal open(ownModal_);
    desktop_.window.MessageBox(text);
}

// ---------------------------------------------------------------- the ranking menu

void frmKibbo::Form_ContextMenu(std::optional<Point> ptAt) {
    mnuRanking = BuildRankingMenu(
        desktop_.startUp.ProgramFolder(), sRankingPath, sOwnRanking,
        [this](const std::u16string& path) { return desktop_.startUp.FileExists(path); });
    mnuTables = BuildTablesMenu(bLocked ? nTables_ : 0, bLooking);
    mnuNotes = BuildNotesMenu(bQuietNotes);
    std::vector<MenuItem> items = mnuRanking.items;
    items.insert(items.end(), mnuTables.items.begin(), mnuTables.items.end());
    items.insert(items.end(), mnuNotes.items.begin(), mnuNotes.items.end());
    const std::optional<std::size_t> chosen = ShowOwnMenu(items, ptAt);
    if (!chosen) return;
    if (*chosen < mnuRanking.items.size()) {
        mnuRanking_Click(static_cast<std::int16_t>(*chosen));
        return;
    }
    const std::size_t tablesItem = *chosen - mnuRanking.items.size();
    if (tablesItem >= mnuTables.items.size()) {
        if (tablesItem - mnuTables.items.size() == mnuNotes.quietItem) mnuQuietNotes_Click();
        return;
    }
    if (mnuTables.items[tablesItem].greyed) return;
    switch (mnuTables.commands[tablesItem]) {
        case TablesCommand::WatchAnother:
            mnuWatchAnother_Click();
            break;
        case TablesCommand::StopOthers:
            mnuStopOthers_Click();
            break;
        case TablesCommand::None:
            break;
    }
}

void frmKibbo::mnuWatchAnother_Click() {
    if (bLooking) {
        bLooking = false;
        return;
    }
    // Until the first table is found the pointer is followed for it anyway.
    if (!bLocked || nTables_ >= kMaxTables) return;
    bLooking = true;
    if (const std::optional<Point> pt = desktop_.others.CursorPos()) ptLook = *pt;
}

void frmKibbo::mnuStopOthers_Click() {
    for (std::size_t i = 1; i < nTables_; ++i) tables_[i] = TableWatch{};
    // The first table goes back to the window at its point.
    nTables_ = 1;
    bLooking = false;
}

void frmKibbo::mnuQuietNotes_Click() { bQuietNotes = !bQuietNotes; }

void frmKibbo::mnuRanking_Click(std::int16_t Index) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= mnuRanking.paths.size()) return;
    const std::u16string path = mnuRanking.paths[static_cast<std::size_t>(Index)];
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
    colHands = std::move(loaded);
    sRankingPath = path;
    ShowLookup();
}

void frmKibbo::ShowLookup() {
    const std::u16string text = txtPair_.Text();
    if (text.size() < 2) return;  // no pair yet: both results are empty
    auto [unsuited, suited] = LookupHand(colHands, UpperCase(text));
    txtUnSuited_.SetText(unsuited);
    txtSuited_.SetText(suited);
}

// ---------------------------------------------------------------- pair entry

void frmKibbo::txtPair_Change() {
    txtUnSuited_.SetText(u"");
    txtSuited_.SetText(u"");
    if (txtPair_.Text().size() < 2) return;
    txtPair_.SelectAll();
    // A text that changes here runs this handler once more, nested, on the
    // upper-case text; setting the same text again runs nothing, which ends it.
    txtPair_.SetText(UpperCase(txtPair_.Text()));
    const std::u16string text = txtPair_.Text();
    auto [unsuited, suited] = LookupHand(colHands, text);
    txtUnSuited_.SetText(unsuited);
    txtSuited_.SetText(suited);
}

void frmKibbo::txtPair_GotFocus() {
    if (!txtPair_.Text().empty()) txtPair_.SelectAll();
}

void frmKibbo::Command2_Click(std::int16_t Index) {
    if (Index < 0 || Index >= static_cast<std::int16_t>(kRankOfButton.size())) return;
    const char16_t rank = kRankOfButton[static_cast<std::size_t>(Index)];
    if (sFirstRank.empty()) {
        sFirstRank = std::u16string(1, rank);
        txtPair_.SetText(sFirstRank);
    } else {
        sFirstRank.push_back(rank);
        txtPair_.SetText(sFirstRank);  // the lookup runs inside, before the rank is cleared
        sFirstRank.clear();
    }
}

// ---------------------------------------------------------------- the tick

void frmKibbo::Timer1_Timer() {
    // A timer message that came before the window went runs nothing.
    if (unloaded_) return;

    // 1. Until a chat window has been found, the watch point follows the
    //    pointer; so does the point of a table looked for.
    if (!bLocked) {
        if (const std::optional<Point> pt = desktop_.others.CursorPos()) tables_[0].ptWatch = *pt;
    }
    if (bLooking) {
        if (const std::optional<Point> pt = desktop_.others.CursorPos()) ptLook = *pt;
    }

    // 2. The notes filler, on every tick and before the capture, whether or not
    //    a chat window is found.
    FillNotes();
    if (unloaded_) return;

    // 3.-10. Every table's chat, then the look for one more table.
    CaptureTables();
}

void frmKibbo::FillNotes() {
    const StatStringSource stats = [this](std::u16string& theName) {
        return GetStatString(theName);
    };
    if (!bQuietNotes) {
        // What the quiet way knew of the windows goes stale while keys are
        // typed into them.
        quiet_.ForgetWindows();
        // Not while a menu or a box of ours is open, the tick running inside
        // it: the keys the player presses there are its own, and a notes
        // window brought to the front would take them. The window may be
        // closed while a notes window is filled (our window answers
        // meanwhile): the tick ends there.
        desktop_.others.EnumTopLevelWindows([&](WindowHandle hWnd) {
            return ownModal_ == 0 && !unloaded_ &&
                   NotesEnumProc(hWnd, desktop_.others, desktop_.typing, stats) != 0 && !unloaded_;
        });
        return;
    }
    // Quietly, a window that fails holds up none of the others. Not inside a
    // menu or a box of ours either: the choice made there counts from the
    // next tick.
    if (ownModal_ != 0) return;
    quiet_.BeginTick();
    bool whole = true;
    desktop_.others.EnumTopLevelWindows([&](WindowHandle hWnd) {
        if (unloaded_) return whole = false;
        quiet_.Visit(hWnd, desktop_.others, desktop_.quiet, stats);
        return true;
    });
    if (unloaded_) whole = false;
    quiet_.EndTick(desktop_.others, whole);
}

void frmKibbo::CaptureTables() {
    for (std::size_t i = 0; i < nTables_; ++i) {
        if (unloaded_) return;
        TableWatch& table = tables_[i];
        // 3.-4. The text of the table's chat window.
        const WindowHandle hWnd = ChatWindowOf(i);
        const std::optional<std::int32_t> length = desktop_.others.WindowTextLength(hWnd);
        // A window that did not answer in time is not a window without
        // "Dealer:": that table is skipped and keeps its state, so that the
        // lines appended meanwhile are taken at the next tick that gets an
        // answer. The other tables are read all the same.
        if (!length) continue;
        // 5.-10. Without "Dealer:" nothing is tracked; with it, the new text
        // is parsed under this table's street.
        const std::optional<std::u16string> text = CopyText(hWnd, *length);
        if (!text) continue;
        const bool chat = table.Capture(hWnd, *text, Players);
        // 6. From now on the first table's watch point stays.
        if (chat && i == 0) bLocked = true;
    }
    if (bLooking && !unloaded_) LookForTable();
}

// One table reads the window at its point, whatever lies there. Several
// tables are cascaded and overlapped by the player, and raised by the client
// when one must act: each reads the chat it locked on for as long as that
// window exists, wherever it is and whatever covers it. Only a table whose
// chat has gone looks at its point again, and a chat that another table
// reads is not read twice: that table stays idle.
WindowHandle frmKibbo::ChatWindowOf(std::size_t i) {
    TableWatch& table = tables_[i];
    if (nTables_ == 1) return desktop_.others.WindowFromPoint(table.ptWatch);
    if (table.hChat != 0 && desktop_.others.WindowExists(table.hChat)) return table.hChat;
    const WindowHandle hWnd = desktop_.others.WindowFromPoint(table.ptWatch);
    return ReadByAnother(i, hWnd) ? 0 : hWnd;
}

bool frmKibbo::ReadByAnother(std::size_t i, WindowHandle hWnd) const {
    if (hWnd == 0) return false;
    for (std::size_t j = 0; j < nTables_; ++j) {
        if (j != i && tables_[j].hChat == hWnd) return true;
    }
    return false;
}

void frmKibbo::LookForTable() {
    if (nTables_ >= kMaxTables) {
        bLooking = false;
        return;
    }
    // The window under the pointer, unless a table reads it already: a table
    // pointed at twice is watched once.
    const WindowHandle hWnd = desktop_.others.WindowFromPoint(ptLook);
    if (hWnd == 0 || ReadByAnother(nTables_, hWnd)) return;
    const std::optional<std::u16string> text = ReadText(hWnd);
    if (!text || !HoldsDealerMarker(*text)) return;
    // A further table: its point is fixed here, and what its chat holds now
    // counts as seen.
    TableWatch& table = tables_[nTables_];
    table = TableWatch{};
    table.chatSeen = SeenChat(seenKept_);
    table.ptWatch = ptLook;
    table.Capture(hWnd, *text, Players);
    ++nTables_;
    bLooking = false;
}

void frmKibbo::SetSeenKeptForTesting(std::size_t kept) {
    seenKept_ = kept;
    for (TableWatch& table : tables_) table.chatSeen = SeenChat(kept);
}

std::optional<std::u16string> frmKibbo::ReadText(WindowHandle hWnd, std::int32_t* reported) {
    const std::optional<std::int32_t> asked = desktop_.others.WindowTextLength(hWnd);
    if (!asked) return std::nullopt;
    if (reported) *reported = *asked > 0 ? *asked : 0;
    return CopyText(hWnd, *asked);
}

std::optional<std::u16string> frmKibbo::CopyText(WindowHandle hWnd, std::int32_t reported) {
    const std::int32_t length = reported > 0 ? reported : 0;
    std::optional<std::u16string> copied = desktop_.others.WindowText(hWnd, length);
    if (copied && copied->size() > static_cast<std::size_t>(length))
        copied->resize(static_cast<std::size_t>(length));
    return copied;
}

std::optional<std::u16string> frmKibbo::fWindowText(WindowHandle hWnd) {
    std::int32_t length = 0;
    std::optional<std::u16string> text = ReadText(hWnd, &length);
    // A buffer of length + 1 blanks receives what the window copies and the
    // NUL that ends it; the reported length sets the cut, so a text that
    // shrank after the length query comes back as that text, its NUL and
    // blanks.
    if (text && text->size() < static_cast<std::size_t>(length)) {
        text->push_back(u'\0');
        text->resize(static_cast<std::size_t>(length), u' ');
    }
    return text;
}

std::u16string frmKibbo::GetStatString(std::u16string& theName) {
    return kibbo::GetStatString(Players, theName);
}

}  // namespace kibbo
