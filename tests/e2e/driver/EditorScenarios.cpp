#include "EditorScenarios.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Desktop.h"
#include "Expected.h"
#include "Programs.h"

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

}  // namespace

void AddEditorScenarios(std::map<std::wstring, Scenario>& all) {
    all[L"toolkit-notes"] = ScenarioToolkitNotes;
    all[L"notes-after-button"] = ScenarioNotesAfterButton;
}

}  // namespace e2e
