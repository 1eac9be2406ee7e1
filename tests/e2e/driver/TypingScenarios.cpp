#include "TypingScenarios.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Expected.h"
#include "Programs.h"

namespace e2e {
namespace {

// Starts the table with a script, standard notes windows and loop editor notes
// windows (which take keys only in the message loop), puts the real pointer
// on its chat and, unless told not to, starts Kibbo and waits for its first read.
bool StartTable(const Paths& paths, DemoTable& table, const Script& script,
                const std::vector<std::wstring>& editNotes,
                const std::vector<std::wstring>& loopNotes, const std::wstring& extra) {
    std::wstring file = WriteTemp(L"kibbo-e2e-typing-hands.txt", script.Text());
    std::wstring args = L"--wait --pace 25 --script \"" + file + L"\" " + extra;
    std::vector<std::wstring> titles;
    for (auto& n : editNotes) {
        args += L" --notes " + n;
        titles.push_back(L"Notes for " + n);
    }
    for (auto& n : loopNotes) {
        args += L" --loop-notes " + n;
        titles.push_back(L"Notes for " + n);
    }
    if (!table.Start(paths, args, titles)) return false;
    POINT c = Center(table.chat);
    if (!XMove(c)) SetCursorPos(c.x, c.y);
    return true;
}

// Kibbo typing the notes, as these scenarios check.
bool StartKibbo(const Paths& paths, DemoTable& table, Kibbo& k) {
    return k.Start(paths.kibbo, kTypedNotes) && WaitFirstRead(table);
}

// What a loop editor's status says it holds and what reached it otherwise.
std::string LoopStatus(const NotesView& n) { return Utf8(Caption(n.status)); }

void CheckLoopUntouched(const NotesView& n) {
    Check(n.Get(L"sent") == 0 && n.Get(L"shortcuts") == 0,
          Utf8(n.title) + ": no sent character and no shortcut reached the loop editor (" +
              LoopStatus(n) + ")");
}

// The barrier: Kibbo's next key goes only once the editor has taken the last
// one, so the editor never finds a key waiting behind the one it takes.
void CheckOneKeyAtATime(const NotesView& n) {
    Check(n.Get(L"queued") == 0, Utf8(n.title) +
                                     ": no key of Kibbo's waited behind another in the "
                                     "editor's queue (" +
                                     LoopStatus(n) + ")");
}

void CheckKibboUntouched(const Kibbo& k) {
    Check(TextOr(k.txtPair) == L"AA",
          "Kibbo's own pair box still shows AA (saw " + Shown(TextOr(k.txtPair)) + ")");
}

// The time Kibbo took over the last summary it typed into n, as the editor saw
// it: from the first key to the last of one burst.
void LogTypingTime(const NotesView& n, const char* way) {
    const int keys = n.Get(L"burstkeys"), ms = n.Get(L"burstms");
    Log("typing time, %s: %d keys in %d ms (%.2f ms per key) into %s", way, keys, ms,
        keys > 1 ? static_cast<double>(ms) / (keys - 1) : 0.0, Utf8(n.title).c_str());
}

// Once the table has dealt: the summaries typed from now on. A tick that
// found the table's thread too busy to take a key in time stopped inside a
// summary, and the next typed it whole again; what came before is cleared.
void ExpectFromNow(DemoTable& table, const NotesView& n, const Counts& c, size_t repeats) {
    table.Clear(n);
    ExpectNotes(n, c, repeats, true);
}

bool ScenarioLoopNotes(const Paths& paths) {
    Script script = MakeScript(37, 4);
    DemoTable table;
    Kibbo k;
    if (!StartTable(paths, table, script, {L"Ann"}, {L"Farah"}, L"")) return false;
    if (!StartKibbo(paths, table, k)) return false;
    table.Deal(0);
    if (!WaitDealt(table, 4)) return false;
    const NotesView &edit = table.notes[0], &loop = table.notes[1];
    table.Clear(edit);
    ExpectFromNow(table, loop, script.Final().at(L"Farah"), 3);
    ExpectNotes(edit, script.Final().at(L"Ann"), 3, true);
    CheckLoopUntouched(loop);
    CheckOneKeyAtATime(loop);
    // The editor ignores a character sent to its window procedure: had Kibbo
    // sent its summaries, the editor would hold none of them.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(loop.edit, WM_CHAR, L'#', 1, SMTO_NORMAL, 5000, &ignored);
    Check(loop.Get(L"sent") == 1 && TextOr(loop.edit).find(L'#') == std::wstring::npos,
          Utf8(loop.title) + ": a WM_CHAR sent to the loop editor is counted and not typed (" +
              LoopStatus(loop) + ")");
    LogTypingTime(edit, "sent characters (EDIT)");
    LogTypingTime(loop, "keystrokes (loop editor)");
    table.CheckBetBoxUntouched();
    CheckKibboUntouched(k);
    return g_failures == 0;
}

// Queues keys for the focus without waiting for anyone to take them.
bool SendUnicodeKeys(const std::wstring& keys) {
    std::vector<INPUT> in;
    for (wchar_t ch : keys) {
        for (DWORD up : {0ul, static_cast<DWORD>(KEYEVENTF_KEYUP)}) {
            INPUT i{};
            i.type = INPUT_KEYBOARD;
            i.ki.wScan = ch;
            i.ki.dwFlags = KEYEVENTF_UNICODE | up;
            in.push_back(i);
        }
    }
    return SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT)) == in.size();
}

// The loop editor takes 8 ms over each key, and the table's bet box belongs to
// the same thread, so keyboard input still waiting in that thread's queue when
// the table comes to the front lands in the bet box. First, where a window
// manager runs, the driver shows that on this desktop, with keys queued
// through SendInput that nobody waits for: some land in the bet box, and the
// editor finds keys waiting behind the one it takes. Then the table is brought
// to the front three times while Kibbo types: the bet box receives nothing,
// and no key of Kibbo's ever waited behind another (the barrier after each
// key held the next one back).
bool ScenarioLoopSwitch(const Paths& paths) {
    Script script = MakeScript(43, 3);
    DemoTable table;
    Kibbo k;
    if (!StartTable(paths, table, script, {}, {L"Ann"}, L"--key-delay 8")) return false;
    const NotesView& ann = table.notes[0];

    // Control: 60 keys queued at once take the editor about half a second.
    // It needs a window manager, which brings the table forward at once:
    // without one the driver clicks the table, and that click waits in the
    // table thread's input queue behind every queued key (seen with 400 keys:
    // the table came to the front only after the editor had taken all of
    // them), so no key can reach the bet box.
    int astray = 0;
    if (XWindowManager()) {
        if (!XActivate(ann.hwnd)) return false;
        if (!Setup(WaitFor(3000, [&] { return FocusOf(ann.hwnd) == ann.edit; }),
                   "the loop editor has the focus"))
            return false;
        const std::wstring burst(60, L'x');
        if (!Setup(SendUnicodeKeys(burst), "60 keys queued")) return false;
        WaitFor(3000, [&] { return ann.Get(L"chars") >= 3; });
        if (!XActivate(table.hwnd)) return false;
        WaitFor(
            5000, [&] { return ann.Get(L"chars") + table.Get(L"betchars") >= 60; }, 50);
        astray = table.Get(L"betchars");
        if (!Setup(astray > 0 && ann.Get(L"queued") > 0,
                   "control: of 60 keys queued without a wait, " + std::to_string(astray) +
                       " landed in the bet box after the table came to the front, and the "
                       "editor found keys waiting behind the one it took (" +
                       LoopStatus(ann) + ")"))
            return false;
        table.Clear(ann);
        WaitFor(3000, [&] { return ann.Get(L"chars") == 0; });
    } else {
        Log("no window manager: the control with keys queued through SendInput is left out");
    }
    const std::wstring betBefore = TextOr(table.bet);

    if (!StartKibbo(paths, table, k)) return false;
    table.Deal(0);
    if (!WaitDealt(table, 3)) return false;
    const Counts& final = script.Final().at(L"Ann");
    ExpectFromNow(table, ann, final, 1);
    LogTypingTime(ann, "keystrokes, 8 ms per key in the editor");

    int interrupted = 0;
    for (int round = 0; round < 3; ++round) {
        // Wait until Kibbo is typing: the editor takes keys right now.
        int before = 0, after = 0;
        bool typing = WaitFor(
            5000,
            [&] {
                before = ann.Get(L"chars");
                Sleep(40);
                after = ann.Get(L"chars");
                return after > before;
            },
            1);
        if (!Setup(typing, "Kibbo is typing into the loop editor")) return false;
        // When the table took a click and became active, in ms from here.
        const DWORD asked = GetTickCount();
        auto tableTimes = [&] {
            auto since = [&](const wchar_t* key) {
                const DWORD t = static_cast<DWORD>(table.Get(key));
                return t >= asked ? std::to_string(t - asked) + " ms" : std::string("before");
            };
            return "clicks " + std::to_string(table.Get(L"clicks")) + ", last " +
                   since(L"clicktick") + "; activations " +
                   std::to_string(table.Get(L"activations")) + ", last " + since(L"activetick");
        };
        // Kibbo brings the notes window back on its next tick, which comes at
        // once when a summary took longer than a tick to type (seen under
        // load: the table stood in front for 71 ms, less than one poll of the
        // foreground window). So the table's own record tells that it came:
        // it became the active window, and the foreground one, after the
        // request.
        const int activationsBefore = table.Get(L"activations");
        auto tableCame = [&] {
            return table.Get(L"activations") > activationsBefore && table.Get(L"infront") == 1;
        };
        if (!XActivate(table.hwnd, 5000, tableCame)) {
            Log("the table: %s; the loop editor: %s", tableTimes().c_str(),
                LoopStatus(ann).c_str());
            return false;
        }
        const int atSwitch = ann.Get(L"chars");
        Log("switch %d: the table came to the front with Kibbo typing (chars %d, then %d) after "
            "%lu ms (%s)",
            round + 1, after, atSwitch, GetTickCount() - asked, tableTimes().c_str());
        ++interrupted;
        // Kibbo brings the notes window back on a later tick.
        WaitFor(4000, [&] { return GetForegroundWindow() == ann.hwnd; });
        WaitFor(4000, [&] { return ann.Get(L"chars") > atSwitch + 5; });
    }
    const int landed = table.Get(L"betchars") - astray;
    Log("keys in the bet box after %d switches while Kibbo typed: %d (control: %d of 60)",
        interrupted, landed, astray);
    Check(landed == 0 && TextOr(table.bet) == betBefore,
          "not one key reached the bet box in " + std::to_string(interrupted) +
              " switches while Kibbo typed (" + std::to_string(landed) + ")");
    CheckOneKeyAtATime(ann);
    table.Clear(ann);
    ExpectNotes(ann, final, 2, true);
    CheckLoopUntouched(ann);
    CheckOneKeyAtATime(ann);
    CheckKibboUntouched(k);
    return g_failures == 0;
}

// Ctrl held through the X server for two seconds: nothing typed while it is
// down, no shortcut in the client; typing goes on after it is released.
bool ScenarioLoopCtrl(const Paths& paths) {
    Script script = MakeScript(47, 3);
    DemoTable table;
    Kibbo k;
    if (!StartTable(paths, table, script, {}, {L"Boris"}, L"")) return false;
    if (!StartKibbo(paths, table, k)) return false;
    table.Deal(0);
    if (!WaitDealt(table, 3)) return false;
    const NotesView& boris = table.notes[0];
    const Counts& final = script.Final().at(L"Boris");
    ExpectFromNow(table, boris, final, 1);

    struct CtrlUp {
        bool down = false;
        ~CtrlUp() {
            if (down) XdoTool("keyup ctrl");
        }
    } ctrl;
    // Ctrl goes down while Kibbo types, as a player's hand would.
    WaitFor(
        5000,
        [&] {
            const int before = boris.Get(L"chars");
            Sleep(20);
            return boris.Get(L"chars") > before;
        },
        1);
    ctrl.down = XdoTool("keydown ctrl");
    if (!Setup(ctrl.down, "xdotool keydown ctrl")) return false;
    const auto pressed = Clock::now();
    // A key already on its way when Ctrl went down may still arrive.
    Sleep(300);
    const int held = boris.Get(L"chars");
    Sleep(1700);
    const int heldAfter = boris.Get(L"chars");
    ctrl.down = !XdoTool("keyup ctrl");
    Log("Ctrl was down for %lld ms", MsSince(pressed));
    Check(heldAfter == held, "nothing typed while Ctrl was held (chars " + std::to_string(held) +
                                 " after 0.3 s, " + std::to_string(heldAfter) + " after 2 s)");
    CheckLoopUntouched(boris);
    table.Clear(boris);
    ExpectNotes(boris, final, 2, true);
    CheckLoopUntouched(boris);
    table.CheckBetBoxUntouched();
    CheckKibboUntouched(k);
    return g_failures == 0;
}

// The notes window closes while Kibbo types into it: nothing lands elsewhere,
// and Kibbo fills it again when it opens again.
bool ScenarioLoopClose(const Paths& paths) {
    Script script = MakeScript(53, 3);
    DemoTable table;
    Kibbo k;
    if (!StartTable(paths, table, script, {L"Ann"}, {L"Chen"}, L"")) return false;
    if (!StartKibbo(paths, table, k)) return false;
    table.Deal(0);
    if (!WaitDealt(table, 3)) return false;
    const NotesView& chen = table.notes[1];
    ExpectFromNow(table, chen, script.Final().at(L"Chen"), 1);
    bool typing = WaitFor(
        5000,
        [&] {
            const int before = chen.Get(L"chars");
            Sleep(40);
            return chen.Get(L"chars") > before;
        },
        1);
    if (!Setup(typing, "Kibbo is typing into the loop editor")) return false;
    const std::wstring partial = TextOr(chen.edit);
    PostMessageW(chen.hwnd, WM_CLOSE, 0, 0);
    if (!Setup(WaitFor(3000, [&] { return !IsWindow(chen.hwnd); }), "Notes for Chen closed"))
        return false;
    Log("closed with %zu characters in the editor", partial.size());
    // Kibbo goes on with the other window, and nothing lands in the table.
    const int annChars = table.notes[0].Get(L"chars");
    Check(WaitFor(5000, [&] { return table.notes[0].Get(L"chars") > annChars; }),
          "Kibbo goes on filling Notes for Ann");
    table.CheckBetBoxUntouched();
    table.Stop();  // opens the closed window again
    NotesView reopened = table.FindNotes(L"Notes for Chen", 5000);
    if (!Setup(reopened.hwnd != nullptr, "Notes for Chen opened again")) return false;
    ExpectNotes(reopened, script.Final().at(L"Chen"), 2);
    ExpectFromNow(table, table.notes[0], script.Final().at(L"Ann"), 2);
    CheckLoopUntouched(reopened);
    table.CheckBetBoxUntouched();
    CheckKibboUntouched(k);
    return g_failures == 0;
}

}  // namespace

void AddTypingScenarios(std::map<std::wstring, Scenario>& all) {
    all[L"loop-notes"] = ScenarioLoopNotes;
    all[L"loop-notes-switch"] = ScenarioLoopSwitch;
    all[L"loop-notes-ctrl"] = ScenarioLoopCtrl;
    all[L"loop-notes-close"] = ScenarioLoopClose;
}

}  // namespace e2e
