#include "EditorScenarios.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Desktop.h"
#include "Expected.h"
#include "FrontSampler.h"
#include "Programs.h"
#include "QuietBoxes.h"
#include "RankingScenarios.h"

namespace e2e {
namespace {

bool PlaysIn(const Script& script, std::initializer_list<const wchar_t*> players) {
    return std::all_of(players.begin(), players.end(),
                       [&](const wchar_t* p) { return script.Final().count(p) == 1; });
}

std::string StatusOf(const NotesView& n) { return Utf8(Caption(n.status)); }

// Clears n's text and counters, and waits until its table has done it, so that
// what is read afterwards was typed afterwards.
void ClearNow(DemoTable& table, const NotesView& n) {
    const size_t before = TextOr(n.edit).size();
    table.Clear(n);
    if (before > 0) WaitFor(3000, [&] { return TextOr(n.edit).size() < before; });
}

void CheckPairBoxUntouched(const Kibbo& k) {
    Check(TextOr(k.txtPair) == L"AA",
          "Kibbo's own pair box still shows AA (saw " + Shown(TextOr(k.txtPair)) + ")");
}

// The editor of n is of class cls and answers WM_GETDLGCODE with expected.
// (That it has the focus of its window shows in the text typed into it.)
bool EditorAnswers(const NotesView& n, const wchar_t* cls, DWORD_PTR expected) {
    DWORD_PTR code = 0xFFFF;
    SendMessageTimeoutW(n.edit, WM_GETDLGCODE, 0, 0, SMTO_NORMAL, 3000, &code);
    return Setup(ClassOf(n.edit) == cls && code == expected,
                 Utf8(n.title) + ": its editor is a " + Utf8(cls) + " (saw " +
                     Utf8(ClassOf(n.edit)) + ") that answers WM_GETDLGCODE with " +
                     std::to_string(expected) + " (saw " + std::to_string(code) + ")");
}

// Two notes editors that the system does not know as edit controls: one
// drawn by its program, which leaves WM_GETDLGCODE to DefWindowProc (0), and
// one that answers as Scintilla does; a standard EDIT beside them. Each holds
// whole summaries of its own player, typed again each tick.
bool ScenarioToolkitNotes(const Paths& paths) {
    Script script = MakeScript(37, 4);
    if (!Setup(PlaysIn(script, {L"Ann", L"Boris", L"Chen"}), "Ann, Boris and Chen play"))
        return false;
    DemoTable table;
    Kibbo k;
    if (!StartWithOptions(paths, table, k, script,
                          L"--canvas-notes Ann --scintilla-notes Boris --notes Chen",
                          {L"Notes for Ann", L"Notes for Boris", L"Notes for Chen"}))
        return false;
    const NotesView &canvas = table.notes[0], &scintilla = table.notes[1], &edit = table.notes[2];
    if (!EditorAnswers(canvas, L"KibboDemoCanvas", 0) ||
        !EditorAnswers(scintilla, L"Scintilla", DLGC_HASSETSEL | DLGC_WANTALLKEYS))
        return false;
    table.Deal(0);
    if (!WaitDealt(table, 4)) return false;
    // What came before the last hand may end inside a summary: cleared.
    for (const NotesView* n : {&canvas, &scintilla, &edit}) ClearNow(table, *n);
    ExpectNotes(canvas, script.Final().at(L"Ann"), 3, true);
    ExpectNotes(scintilla, script.Final().at(L"Boris"), 3, true);
    ExpectNotes(edit, script.Final().at(L"Chen"), 3, true);
    Log("%s: %s; %s: %s", Utf8(canvas.title).c_str(), StatusOf(canvas).c_str(),
        Utf8(scintilla.title).c_str(), StatusOf(scintilla).c_str());
    table.CheckBetBoxUntouched();
    CheckPairBoxUntouched(k);
    return g_failures == 0;
}

// One activation of a notes window, by the time the window took it.
struct Activation {
    DWORD tick;
    bool refused;  // of the window that Kibbo refuses
};

// A notes window whose focus is on a "&Clear" button, and a plain one. Each
// tick brings both to the front, and the window that came last in one tick is
// the first that the system lists in the next: so every other tick the
// button's window comes first. It gets nothing, its button is never clicked,
// and the plain window is filled in the same tick, right after it.
bool ScenarioNotesAfterButton(const Paths& paths) {
    Script script = MakeScript(37, 4);
    if (!Setup(PlaysIn(script, {L"Chen", L"Dagny"}), "Chen and Dagny play")) return false;
    DemoTable table;
    Kibbo k;
    if (!StartWithOptions(paths, table, k, script, L"--button-notes Chen --notes Dagny",
                          {L"Notes for Chen", L"Notes for Dagny"}))
        return false;
    const NotesView &refused = table.notes[0], &plain = table.notes[1];
    const HWND button = GetDlgItem(refused.hwnd, 202);
    // The window gives its focus to the button whenever it is activated: the
    // button's own count says so, since the plain window, activated right
    // after it, takes the focus back at once.
    if (!Setup(WaitFor(10000,
                       [&] {
                           return refused.Get(L"activations") >= 1 &&
                                  refused.Get(L"buttonfocus") >= 1;
                       }),
               "Kibbo brings Notes for Chen to the front, and the focus goes to its button (" +
                   StatusOf(refused) + ")"))
        return false;
    table.Deal(0);
    if (!WaitDealt(table, 4)) return false;

    // Six seconds of ticks (each ends with a read of the chat): every
    // activation of either window, in order.
    std::vector<Activation> seen;
    DWORD lastRefused = 0, lastPlain = 0;
    const int readsBefore = table.Get(L"reads");
    const auto start = Clock::now();
    while (MsSince(start) < 6000) {
        for (auto [n, last, isRefused] :
             {std::tuple{&refused, &lastRefused, true}, std::tuple{&plain, &lastPlain, false}}) {
            const DWORD t = static_cast<DWORD>(n->Get(L"activetick"));
            if (t != 0 && t != *last) {
                *last = t;
                seen.push_back({t, isRefused});
            }
        }
        Sleep(10);
    }
    const int ticks = table.Get(L"reads") - readsBefore;
    std::sort(seen.begin(), seen.end(),
              [](const Activation& a, const Activation& b) { return a.tick < b.tick; });
    int refusedFirst = 0, refusedCount = 0, plainCount = 0;
    DWORD longestGap = 0;
    std::string order;
    for (size_t i = 0; i < seen.size(); ++i) {
        (seen[i].refused ? refusedCount : plainCount) += 1;
        order += seen[i].refused ? "B" : "P";
        // The plain window right after the button's, less than half a tick
        // later: in the same tick.
        if (seen[i].refused && i + 1 < seen.size() && !seen[i + 1].refused &&
            seen[i + 1].tick - seen[i].tick < 500) {
            ++refusedFirst;
            longestGap = std::max(longestGap, seen[i + 1].tick - seen[i].tick);
        }
    }
    Log("activations in %d ticks, B the button's window, P the plain one: %s (P at most %lu ms "
        "after B)",
        ticks, order.c_str(), longestGap);
    Setup(refused.Get(L"buttonfocus") >= refused.Get(L"activations"),
          "each activation of Notes for Chen gave the focus to its button (" + StatusOf(refused) +
              ")");
    Check(ticks >= 3 && refusedCount >= ticks - 1 && plainCount >= ticks - 1,
          "both notes windows are brought to the front on every tick (" + std::to_string(ticks) +
              " ticks, 3 or more; activations of the button's window " +
              std::to_string(refusedCount) + ", of the plain one " + std::to_string(plainCount) +
              ")");
    Check(refusedFirst >= 2, "in " + std::to_string(refusedFirst) +
                                 " ticks (2 or more) the button's window came first and the "
                                 "plain one right after it");
    ClearNow(table, plain);
    ExpectNotes(plain, script.Final().at(L"Dagny"), 3, true);
    Check(refused.Get(L"chars") == 0 && refused.Get(L"clears") == 0 &&
              refused.Get(L"buttonchars") == 0 && TextOr(refused.edit).empty(),
          "nothing is typed into Notes for Chen and its button is never clicked (" +
              StatusOf(refused) + ", text " + Shown(TextOr(refused.edit)) + ")");
    table.CheckBetBoxUntouched();
    CheckPairBoxUntouched(k);
    // Control: a "c" that reaches the button does click it.
    PostMessageW(button, WM_CHAR, L'c', 1);
    Setup(WaitFor(3000, [&] { return refused.Get(L"clears") == 1; }),
          "control: a \"c\" posted to the button clicks it (" + StatusOf(refused) + ")");
    return g_failures == 0;
}

// Kibbo started with --quiet-notes beside three notes boxes (an EDIT and a
// RichEdit that hold the player's own notes, an empty EDIT) and a notes
// window whose editor takes keys only in its loop, while the player types into
// the table's bet box, key by key through the X server, for 30 s: every key
// lands in the bet box, the foreground and the focus stay where the player put
// them, each box ends as the player's text and one summary of the final
// counts, and the loop editor gets nothing.
bool ScenarioQuietNotes(const Paths& paths) {
    Script script = MakeScript(41, 8);
    if (!Setup(PlaysIn(script, {L"Ann", L"Boris", L"Chen", L"Dagny"}),
               "Ann, Boris, Chen and Dagny play"))
        return false;
    const std::wstring annOwn = L"Ann: raises light on the button\r\nshows down weak aces";
    const std::wstring borisOwn = L"Boris\r\n\r\nfolds to 3-bets\r\n";
    std::wstring file = WriteTemp(L"kibbo-e2e-quiet-hands.txt", script.Text());
    DemoTable table;
    if (!table.Start(paths,
                     L"--wait --pace 250 --script \"" + file +
                         L"\" --notes Ann --notes-text \"Ann: raises light on the button\\nshows "
                         L"down weak aces\" --rich-notes Boris --notes-text "
                         L"\"Boris\\n\\nfolds to 3-bets\\n\" --notes Chen --loop-notes Dagny",
                     {L"Notes for Ann", L"Notes for Boris", L"Notes for Chen", L"Notes for Dagny"}))
        return false;
    const NotesView &ann = table.notes[0], &boris = table.notes[1], &chen = table.notes[2],
                    &loop = table.notes[3];
    if (!Setup(TextOr(ann.edit) == annOwn && TextOr(boris.edit) == borisOwn &&
                   _wcsicmp(ClassOf(boris.edit).c_str(), L"RICHEDIT50W") == 0 &&
                   TextOr(chen.edit).empty(),
               "the notes boxes open with the player's own notes (Ann " + Shown(TextOr(ann.edit)) +
                   ", Boris " + Shown(TextOr(boris.edit)) + " in a " + Utf8(ClassOf(boris.edit)) +
                   ")"))
        return false;
    if (!XPointerAt(Center(table.chat), "the table's chat")) return false;
    Kibbo k;
    if (!k.Start(paths.kibbo, L"--quiet-notes") || !WaitFirstRead(table)) return false;
    // The player's place: the table in front, the focus in its bet box.
    if (!XActivate(table.hwnd)) return false;
    if (!Setup(WaitFor(3000, [&] { return FocusOf(table.hwnd) == table.bet; }),
               "the focus is in the table's bet box (it is on a " +
                   Utf8(ClassOf(FocusOf(table.hwnd))) + ")"))
        return false;
    int activationsBefore[4];
    for (int i = 0; i < 4; ++i) activationsBefore[i] = table.notes[i].Get(L"activations");

    FrontSampler sampler(table.hwnd, table.bet);
    table.Deal(0);
    std::wstring typed;
    const auto start = Clock::now();
    while (MsSince(start) < 30000) {
        const char key = static_cast<char>('0' + typed.size() % 10);
        if (!XType(std::string(1, key))) break;
        typed.push_back(static_cast<wchar_t>(key));
    }
    sampler.Stop();
    Log("typed %zu keys into the bet box in 30 s; %d samples of the front", typed.size(),
        sampler.Samples());

    Check(WaitFor(5000, [&] { return TextOr(table.bet) == typed; }),
          "every typed key is in the bet box, in order (typed " + Shown(typed) + ", box " +
              Shown(TextOr(table.bet)) + ")");
    Check(sampler.Samples() >= 250 && sampler.Wrong() == 0,
          "the table stayed in front with the focus in its bet box (" + sampler.Shown() + ")");
    if (!WaitDealt(table, 8, 120000)) return false;

    const std::map<std::wstring, Counts>& final = script.Final();
    const std::wstring annWant = annOwn + L"\r\n" + WithCrLf(Summary(final.at(L"Ann")));
    const std::wstring borisWant = borisOwn + WithCrLf(Summary(final.at(L"Boris")));
    const std::wstring chenWant = WithCrLf(Summary(final.at(L"Chen")));
    WaitFor(10000, [&] {
        return TextOr(ann.edit) == annWant && TextOr(boris.edit) == borisWant &&
               TextOr(chen.edit) == chenWant;
    });
    for (auto [n, want] :
         {std::pair{&ann, annWant}, std::pair{&boris, borisWant}, std::pair{&chen, chenWant}}) {
        Check(TextOr(n->edit) == want, Utf8(n->title) +
                                           " holds the player's text and one summary of the "
                                           "final counts (want " +
                                           Shown(want) + ", saw " + Shown(TextOr(n->edit)) + ")");
    }
    for (int i = 0; i < 4; ++i) {
        const NotesView& n = table.notes[i];
        Check(n.Get(L"chars") == 0 && n.Get(L"activations") == activationsBefore[i],
              Utf8(n.title) + " got no key and was not activated (" + StatusOf(n) + ")");
    }
    Check(loop.Get(L"holds") == 0 && loop.Get(L"sent") == 0,
          "the loop editor holds nothing from Kibbo (" + StatusOf(loop) + ")");
    CheckPairBoxUntouched(k);
    return g_failures == 0;
}

// A notes editor's selection, in its own positions, and the length of its
// WM_GETTEXT text, as it gives them in its own thread (the demo table writes
// them to the status line when asked); nothing when no answer came.
struct EditorState {
    int start = -1, end = -1, length = -1;
    bool operator==(const EditorState&) const = default;
    std::string Shown() const {
        return "selection " + std::to_string(start) + "-" + std::to_string(end) + " of " +
               std::to_string(length);
    }
};
std::optional<EditorState> Reported(const NotesView& n) {
    const int before = n.Get(L"reports");
    if (!PostMessageW(n.hwnd, WM_APP + 7, 0, 0) ||
        !WaitFor(5000, [&] { return n.Get(L"reports") > before; }))
        return std::nullopt;
    return EditorState{n.Get(L"selstart"), n.Get(L"selend"), n.Get(L"length")};
}
std::string ShownState(const std::optional<EditorState>& s) {
    return s ? s->Shown() : std::string("no report");
}

// The length of a text in an editor's own positions: a RichEdit counts a CR
// LF of its WM_GETTEXT text as one.
int EditorLength(const std::wstring& text, bool rich) {
    size_t n = text.size();
    if (rich)
        for (size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == L'\r' && text[i + 1] == L'\n') --n;
    return static_cast<int>(n);
}

bool SendWithin(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(h, msg, wp, lp, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

// Kibbo with --quiet-notes beside two notes boxes that each hold 100,000
// characters of the player's own notes, an EDIT and a RichEdit (which counts a
// CR LF as one position), with the player's selection in each past 65,535
// (positions that EM_GETSEL's reply cannot carry). Once the summary is added
// below the notes, the selection is where the player left it. The player then
// writes 30,000 characters more below the summary and selects some of them;
// once the counts have grown a digit, the summary is replaced in place and the
// selection has moved with the text after it.
bool ScenarioQuietNotesLong(const Paths& paths) {
    const int firstHands = 4, hands = 16;
    Script script = MakeScript(43, hands);
    const std::vector<std::wstring> players = {L"Ann", L"Boris"};
    auto playsBy = [&](int dealt) {
        return std::all_of(players.begin(), players.end(),
                           [&](const std::wstring& p) { return script.after[dealt - 1].count(p); });
    };
    if (!Setup(playsBy(firstHands), "Ann and Boris play in the first 4 hands")) return false;
    for (const std::wstring& p : players) {
        if (!Setup(Summary(script.after[firstHands - 1].at(p)).size() !=
                       Summary(script.Final().at(p)).size(),
                   Utf8(p) + "'s summary after 16 hands is longer than after 4"))
            return false;
    }
    std::wstring file = WriteTemp(L"kibbo-e2e-quiet-long-hands.txt", script.Text());
    DemoTable table;
    if (!table.Start(paths,
                     L"--wait --pace 25 --script \"" + file +
                         L"\" --notes Ann --notes-fill 100000 --rich-notes Boris --notes-fill "
                         L"100000",
                     {L"Notes for Ann", L"Notes for Boris"}))
        return false;
    struct Box {
        const NotesView* n;
        bool rich;
        std::wstring own;
        EditorState selected;
    };
    std::vector<Box> boxes = {{&table.notes[0], false, {}, {}}, {&table.notes[1], true, {}, {}}};
    for (Box& b : boxes) {
        b.own = TextOr(b.n->edit);
        const bool rich = _wcsicmp(ClassOf(b.n->edit).c_str(), L"RICHEDIT50W") == 0;
        // The player's selection, past what 16 bits hold.
        b.selected = {70000, 80000, static_cast<int>(b.own.size())};
        const bool selected = SendWithin(b.n->edit, EM_SETSEL, 70000, 80000);
        const std::optional<EditorState> now = Reported(*b.n);
        if (!Setup(b.own.size() == 100000 && rich == b.rich && selected && now == b.selected,
                   Utf8(b.n->title) + " opens with 100,000 characters of the player's notes (" +
                       std::to_string(b.own.size()) + ") in a" + (b.rich ? " RichEdit" : "n EDIT") +
                       " (" + Utf8(ClassOf(b.n->edit)) + ") with 70000-80000 selected (" +
                       ShownState(now) + ")"))
            return false;
    }
    // The table in front, as the player has it: a window manager that
    // activated a notes window as it opened has done so by then.
    if (!XActivate(table.hwnd)) return false;
    int activationsBefore[2];
    for (size_t i = 0; i < boxes.size(); ++i)
        activationsBefore[i] = boxes[i].n->Get(L"activations");
    if (!XPointerAt(Center(table.chat), "the table's chat")) return false;
    Kibbo k;
    if (!k.Start(paths.kibbo, L"--quiet-notes") || !WaitFirstRead(table)) return false;

    table.Deal(firstHands);
    if (!WaitDealt(table, firstHands)) return false;
    std::vector<std::wstring> first;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        first.push_back(Below(b.own, script.after[firstHands - 1].at(players[i])));
        WaitFor(10000, [&] { return TextOr(b.n->edit) == first[i]; });
        const std::wstring text = TextOr(b.n->edit);
        Check(text == first[i],
              Utf8(b.n->title) +
                  " holds the player's 100,000 characters and one summary "
                  "below them (" +
                  std::to_string(text.size()) + " characters, ending in " +
                  Shown(text.substr(text.size() - std::min<size_t>(text.size(), 160))) + ")");
        EditorState want = b.selected;
        want.length = static_cast<int>(first[i].size());
        const std::optional<EditorState> now = Reported(*b.n);
        Check(now == want, Utf8(b.n->title) + ": the player's selection stays where it was (want " +
                               want.Shown() + ", saw " + ShownState(now) + ")");
    }

    // The player writes below the summary, then selects part of it.
    std::wstring more;
    for (int line = 1; more.size() < 30000; ++line) {
        wchar_t buf[80];
        swprintf(buf, 80, L"later %05d: calls a 3-bet out of position, then check-folds\r\n", line);
        more += buf;
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        Box& b = boxes[i];
        const int end = EditorLength(first[i], b.rich);
        const bool written =
            SendWithin(b.n->edit, EM_SETSEL, end, end) &&
            SendWithin(b.n->edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(more.c_str()));
        const int start = end + 20000;
        b.selected = {start, start + 5000, static_cast<int>(first[i].size() + more.size())};
        const bool selected = SendWithin(b.n->edit, EM_SETSEL, b.selected.start, b.selected.end);
        const std::optional<EditorState> now = Reported(*b.n);
        if (!Setup(written && selected && TextOr(b.n->edit) == first[i] + more && now == b.selected,
                   Utf8(b.n->title) + ": 30,000 characters written below the summary, " +
                       b.selected.Shown() + " (" + ShownState(now) + ")"))
            return false;
    }

    table.Deal(0);
    if (!WaitDealt(table, hands)) return false;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        const Counts& c = script.Final().at(players[i]);
        const std::wstring want = Below(b.own, c) + more;
        WaitFor(10000, [&] { return TextOr(b.n->edit) == want; });
        const std::wstring text = TextOr(b.n->edit);
        const size_t at = std::min(b.own.size(), text.size());
        Check(text == want, Utf8(b.n->title) +
                                " holds the player's notes, the summary of the final counts in "
                                "place of the first one, and the player's 30,000 characters "
                                "below it (want " +
                                std::to_string(want.size()) + " characters, saw " +
                                std::to_string(text.size()) + "; from the summary on " +
                                Shown(text.substr(at, 200)) + ")");
        const int grown =
            EditorLength(WithCrLf(Summary(c)), b.rich) -
            EditorLength(WithCrLf(Summary(script.after[firstHands - 1].at(players[i]))), b.rich);
        const EditorState moved{b.selected.start + grown, b.selected.end + grown,
                                static_cast<int>(want.size())};
        const std::optional<EditorState> now = Reported(*b.n);
        Check(now == moved, Utf8(b.n->title) +
                                ": the player's selection moved with the text below the summary "
                                "(want " +
                                moved.Shown() + ", saw " + ShownState(now) + ")");
        Check(b.n->Get(L"chars") == 0 && b.n->Get(L"activations") == activationsBefore[i],
              Utf8(b.n->title) + " got no key and was not activated (" + StatusOf(*b.n) + ")");
    }
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

// What a notes window held, and what reached it, at a moment.
struct NotesAt {
    std::wstring text;
    int activations = 0, chars = 0;
};
NotesAt NotesNow(const NotesView& n) {
    return {TextOr(n.edit), n.Get(L"activations"), n.Get(L"chars")};
}

// "Type notes with the keyboard" chosen from Kibbo's menu: a right-click of
// the real pointer, then its access key T through the X server. While the
// menu is open Kibbo fills no notes window, so what `at` holds then is what
// the windows held at the choice. After it, *reads is the count of chat
// reads, which the next tick raises once it has filled the notes windows.
bool ChooseTyped(const Kibbo& k, const DemoTable& table, std::vector<NotesAt>* at, int* reads,
                 const std::string& what) {
    if (!Check(RightClickKibbo(k) && WaitMenu(k.proc.Pid()),
               "a right-click on Kibbo opens its menu"))
        return false;
    at->clear();
    for (const NotesView& n : table.notes) at->push_back(NotesNow(n));
    XdoTool("key t");
    if (!Check(MenuGone(k.proc.Pid()),
               "T closes the menu, choosing \"Type notes with the keyboard\": " + what))
        return false;
    *reads = table.Get(L"reads");
    return true;
}

// Kibbo started with --typed-notes, with two notes windows open, an EDIT and
// a RichEdit that hold the player's own notes; "Type notes with the
// keyboard" chosen from its menu with real input, and later chosen again.
// Each choice counts from Kibbo's next tick, the first to read the chat after
// the menu has closed:
//   - typed, each notes window is activated and the summary typed into it;
//   - quietly, from the next tick no notes window is activated or gets a key,
//     the window in front and its focus stay (sampled every 100 ms), and each
//     box holds what it held at the choice and one summary below it, of the
//     current counts, also while the table deals and the player types into its
//     bet box through the X server;
//   - switched off, from the next tick each notes window is activated and the
//     summary typed into it again.
bool ScenarioQuietNotesSwitch(const Paths& paths) {
    const int typedHands = 3, hands = 7;
    Script script = MakeScript(47, hands);
    const std::vector<std::wstring> players = {L"Ann", L"Boris"};
    for (const std::wstring& p : players) {
        if (!Setup(script.after[typedHands - 1].count(p) == 1 &&
                       script.after[typedHands - 1].at(p) != script.Final().at(p),
                   Utf8(p) + " plays in the first 3 hands and in the next 4"))
            return false;
    }
    const std::wstring annOwn = L"Ann: limps, then folds to a raise";
    const std::wstring borisOwn = L"Boris\r\nsqueezes from the blinds";
    std::wstring file = WriteTemp(L"kibbo-e2e-quiet-switch-hands.txt", script.Text());
    DemoTable table;
    if (!table.Start(paths,
                     L"--wait --pace 100 --script \"" + file +
                         L"\" --notes Ann --notes-text \"Ann: limps, then folds to a raise\" "
                         L"--rich-notes Boris --notes-text \"Boris\\nsqueezes from the blinds\"",
                     {L"Notes for Ann", L"Notes for Boris"}))
        return false;
    if (!Setup(TextOr(table.notes[0].edit) == annOwn && TextOr(table.notes[1].edit) == borisOwn &&
                   _wcsicmp(ClassOf(table.notes[1].edit).c_str(), L"RICHEDIT50W") == 0,
               "the notes boxes open with the player's own notes, Boris's in a RichEdit"))
        return false;
    const std::wstring own[] = {annOwn, borisOwn};
    if (!XPointerAt(Center(table.chat), "the table's chat")) return false;
    Kibbo k;
    if (!k.Start(paths.kibbo, kTypedNotes) || !WaitFirstRead(table)) return false;

    // Typed: activated and typed into.
    table.Deal(typedHands);
    if (!WaitDealt(table, typedHands)) return false;
    for (size_t i = 0; i < players.size(); ++i) {
        const NotesView& n = table.notes[i];
        const std::wstring typed = Summary(script.after[typedHands - 1].at(players[i]));
        const bool filled = WaitFor(15000, [&] {
            const std::wstring text = TextOr(n.edit);
            return n.Get(L"activations") > 0 && n.Get(L"chars") > 0 &&
                   WithoutCr(text).find(typed) != std::wstring::npos &&
                   text.find(own[i]) != std::wstring::npos;
        });
        Check(filled, "typed, " + Utf8(n.title) +
                          " is activated and the summary typed into it, beside the player's "
                          "notes (" +
                          StatusOf(n) + "; holds " + Shown(TextOr(n.edit)) + ")");
    }

    // Quietly from the next tick, with Kibbo in front as the menu left it.
    std::vector<NotesAt> at;
    int reads = 0;
    if (!ChooseTyped(k, table, &at, &reads, "switched off: quietly")) return false;
    const HWND front = GetForegroundWindow();
    FrontSampler still(front, FocusOf(front));
    if (!Setup(WaitFor(5000, [&] { return table.Get(L"reads") > reads; }),
               "Kibbo's next tick reads the chat"))
        return false;
    for (size_t i = 0; i < players.size(); ++i) {
        const NotesView& n = table.notes[i];
        const NotesAt now = NotesNow(n);
        const std::wstring want = Below(at[i].text, script.after[typedHands - 1].at(players[i]));
        Check(now.text == want && now.activations == at[i].activations && now.chars == at[i].chars,
              "at the next tick " + Utf8(n.title) +
                  " was not activated, got no key, and holds what it held at the choice with one "
                  "summary below it (want " +
                  Shown(want) + ", saw " + Shown(now.text) + "; " + StatusOf(n) + ")");
    }
    WaitFor(5000, [&] { return table.Get(L"reads") > reads + 2; });
    still.Stop();
    Check(still.Samples() >= 10 && still.Wrong() == 0,
          "over three ticks the window in front (" + Utf8(Caption(front)) +
              ") and its focus stayed (" + still.Shown() + ")");

    // The player at the table, typing into its bet box while it deals.
    if (!XActivate(table.hwnd)) return false;
    if (!Setup(WaitFor(3000, [&] { return FocusOf(table.hwnd) == table.bet; }),
               "the focus is in the table's bet box"))
        return false;
    FrontSampler sampler(table.hwnd, table.bet);
    table.Deal(hands - typedHands);
    std::wstring typed;
    int looks = 0, notOne = 0;
    std::string firstNotOne;
    const auto start = Clock::now();
    while (MsSince(start) < 60000 && !(table.Get(L"hands") == hands && table.State() == L"done")) {
        const char key = static_cast<char>('0' + typed.size() % 10);
        if (!XType(std::string(1, key))) break;
        typed.push_back(static_cast<wchar_t>(key));
        for (size_t i = 0; i < players.size(); ++i) {
            const std::wstring text = TextOr(table.notes[i].edit);
            Counts c;
            ++looks;
            if (!OneSummaryBelow(text, at[i].text, &c) && notOne++ == 0)
                firstNotOne = Utf8(table.notes[i].title) + " held " + Shown(text);
        }
    }
    sampler.Stop();
    Log("typed %zu keys into the bet box while the table dealt; %d samples of the front",
        typed.size(), sampler.Samples());
    Check(WaitFor(5000, [&] { return TextOr(table.bet) == typed; }),
          "every typed key is in the bet box, in order (typed " + Shown(typed) + ", box " +
              Shown(TextOr(table.bet)) + ")");
    Check(sampler.Samples() >= 20 && sampler.Wrong() == 0,
          "the table stayed in front with the focus in its bet box (" + sampler.Shown() + ")");
    Check(looks > 0 && notOne == 0,
          "whenever looked at while the table dealt, each box held what it held at the choice "
          "and one summary below it (" +
              std::to_string(notOne) + " of " + std::to_string(looks) + " looks not" +
              (notOne ? "; first: " + firstNotOne : "") + ")");
    if (!WaitDealt(table, hands)) return false;
    for (size_t i = 0; i < players.size(); ++i) {
        const NotesView& n = table.notes[i];
        const std::wstring want = Below(at[i].text, script.Final().at(players[i]));
        WaitFor(10000, [&] { return TextOr(n.edit) == want; });
        const NotesAt now = NotesNow(n);
        Check(now.text == want && now.activations == at[i].activations && now.chars == at[i].chars,
              Utf8(n.title) +
                  " was never activated and got no key while quiet, and holds what it held at "
                  "the choice and one summary of the final counts (want " +
                  Shown(want) + ", saw " + Shown(now.text) + "; " + StatusOf(n) + ")");
    }

    // Switched on again: typed into again from the next tick.
    if (!ChooseTyped(k, table, &at, &reads, "switched on again")) return false;
    if (!Setup(WaitFor(5000, [&] { return table.Get(L"reads") > reads; }),
               "Kibbo's next tick reads the chat"))
        return false;
    std::vector<size_t> copies;
    for (size_t i = 0; i < players.size(); ++i) {
        const NotesView& n = table.notes[i];
        const std::wstring summary = Summary(script.Final().at(players[i]));
        const NotesAt now = NotesNow(n);
        copies.push_back(Occurrences(WithoutCr(now.text), summary));
        Check(now.activations > at[i].activations && now.chars > at[i].chars &&
                  copies[i] > Occurrences(WithoutCr(at[i].text), summary) &&
                  now.text.find(own[i]) != std::wstring::npos,
              "at the next tick " + Utf8(n.title) +
                  " is activated and the summary typed into it, beside the player's notes (" +
                  StatusOf(n) + "; holds " + Shown(now.text) + ")");
    }
    // And on the ticks after it.
    reads = table.Get(L"reads");
    if (!Setup(WaitFor(10000, [&] { return table.Get(L"reads") >= reads + 2; }),
               "two more ticks read the chat"))
        return false;
    for (size_t i = 0; i < players.size(); ++i) {
        const NotesView& n = table.notes[i];
        const size_t more =
            Occurrences(WithoutCr(TextOr(n.edit)), Summary(script.Final().at(players[i])));
        Check(more > copies[i], Utf8(n.title) + " is typed into on the ticks after it too (" +
                                    std::to_string(more) + " summaries, " +
                                    std::to_string(copies[i]) + " before; " + StatusOf(n) + ")");
    }
    Check(TextOr(table.bet) == typed,
          "the bet box holds only what the player typed (" + Shown(TextOr(table.bet)) + ")");
    CheckPairBoxUntouched(k);
    return g_failures == 0;
}

}  // namespace

void AddEditorScenarios(std::map<std::wstring, Scenario>& all) {
    all[L"quiet-notes"] = ScenarioQuietNotes;
    all[L"quiet-notes-long"] = ScenarioQuietNotesLong;
    all[L"quiet-notes-switch"] = ScenarioQuietNotesSwitch;
    all[L"toolkit-notes"] = ScenarioToolkitNotes;
    all[L"notes-after-button"] = ScenarioNotesAfterButton;
}

}  // namespace e2e
