#include "ClientScenarios.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Expected.h"
#include "Programs.h"

namespace e2e {
namespace {

// Keys posted to the pair box take the road of typed ones: they wait in the
// queue of Kibbo's thread until it takes messages. The time until the pair
// box shows them, in ms; -1 when it did not within limitMs.
long long PostedPairShowsIn(const Kibbo& k, const std::wstring& keys, int limitMs,
                            std::wstring* seen) {
    const std::wstring want = {static_cast<wchar_t>(towupper(keys[0])),
                               static_cast<wchar_t>(towupper(keys[1]))};
    const auto t0 = Clock::now();
    PostMessageW(k.txtPair, EM_SETSEL, 0, -1);
    for (wchar_t ch : keys) PostMessageW(k.txtPair, WM_CHAR, ch, 1);
    const bool shown = WaitFor(
        limitMs, [&] { return (*seen = TextOr(k.txtPair)) == want; }, 5);
    return shown ? MsSince(t0) : -1;
}

// A program holds the front and does not take messages for 2.5 s of every
// 2.8 s, while Kibbo fills a notes window of the table: keys posted to
// Kibbo's pair box while that program is busy show within half a second, and
// once the program answers again the notes window holds whole summaries.
bool ScenarioBusyFront(const Paths& paths) {
    Script script = MakeScript(37, 4);
    if (!Setup(script.Final().count(L"Ann") == 1, "Ann plays in the script")) return false;
    DemoTable table;
    Kibbo k;
    if (!StartWithOptions(paths, table, k, script, L"--notes Ann --busy-front", {L"Notes for Ann"}))
        return false;
    BusyProgram busy;
    if (!Setup(busy.Find(table, 10000), "the busy program's window is open")) return false;
    auto busyStatus = [&] { return busy.Status(); };
    table.Deal(0);
    if (!WaitDealt(table, 4)) return false;
    const NotesView& ann = table.notes[0];

    const int limitMs = 500;
    const std::wstring pairs[] = {L"kq", L"t9", L"j8", L"a5", L"76", L"q3", L"k2", L"94"};
    const int activationsBefore = ann.Get(L"activations");
    long long worst = 0;
    int probes = 0;
    std::string figures;
    std::wstring cycle;
    for (size_t i = 0; i < std::size(pairs); ++i) {
        // A moment inside the next busy spell: 100 to 1,850 ms after it began.
        const std::wstring probed = cycle;
        if (!Setup(WaitFor(
                       6000,
                       [&] {
                           auto s = busyStatus();
                           cycle = s[L"cycles"];
                           return s[L"state"] == L"busy" && cycle != probed;
                       },
                       2),
                   "the busy program begins a busy spell (spell " + Utf8(cycle) + ")"))
            return false;
        Sleep(static_cast<DWORD>(100 + (i * 250) % 1750));
        auto s = busyStatus();
        if (s[L"state"] != L"busy" || s[L"cycles"] != cycle)
            continue;  // the spell ended: not a probe
        std::wstring seen;
        const long long ms = PostedPairShowsIn(k, pairs[i], 4000, &seen);
        const bool stillBusy = busyStatus()[L"cycles"] == cycle;
        ++probes;
        worst = std::max(worst, ms < 0 ? 4000 : ms);
        figures +=
            (figures.empty() ? "" : ", ") + (ms < 0 ? std::string(">4000") : std::to_string(ms));
        Check(ms >= 0 && ms <= limitMs,
              "while the program in front is busy (spell " + Utf8(cycle) +
                  (stillBusy ? ", still busy when it showed" : "") + "), keys " + Utf8(pairs[i]) +
                  " posted to Kibbo's pair box show within " + std::to_string(limitMs) +
                  " ms (took " + (ms < 0 ? std::string("more than 4000") : std::to_string(ms)) +
                  " ms, saw " + Shown(seen) + ")");
    }
    Log("posted pairs, ms until shown: %s; slowest %lld ms", figures.c_str(), worst);
    Check(probes >= 5, "probed " + std::to_string(probes) + " times inside busy spells");
    // Kibbo kept bringing the notes window forward meanwhile, so its ticks did
    // meet the busy program in front.
    const int activationsDuring = ann.Get(L"activations") - activationsBefore;
    Check(activationsDuring >= 2, "Kibbo activated the notes window " +
                                      std::to_string(activationsDuring) +
                                      " times while the busy program took the front back");

    busy.Quiet();
    if (!Setup(WaitFor(5000, [&] { return busyStatus()[L"state"] == L"quiet"; }),
               "the busy program answers again"))
        return false;
    table.Clear(ann);
    ExpectNotes(ann, script.Final().at(L"Ann"), 2, true);
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

// Three notes windows whose edit controls take 10 ms over each character;
// Kibbo is closed while it types into the first window of a tick. The other
// two get nothing more, and the process ends within 2 s. (Standard edit
// controls: into them each character is handed over and nothing else is
// checked between two, so only the close itself can stop the summary.)
bool ScenarioCloseWhileTyping(const Paths& paths) {
    Script script = MakeScript(23, 4);
    std::vector<std::wstring> players;
    for (auto& [name, counts] : script.Final())
        if (!name.empty() && players.size() < 3) players.push_back(name);
    if (!Setup(players.size() == 3, "three players in the script")) return false;
    std::wstring options = L"--key-delay 10";
    std::vector<std::wstring> titles;
    for (auto& p : players) {
        options += L" --notes " + p;
        titles.push_back(L"Notes for " + p);
    }
    DemoTable table;
    Kibbo k;
    if (!StartWithOptions(paths, table, k, script, options, titles)) return false;
    table.Deal(0);
    if (!WaitDealt(table, 4)) return false;

    // A tick ends with the read of the chat; the first notes window typed
    // into after it is the first of the next tick. (It may be the one that
    // the last tick left in front, which needs no new activation.)
    auto counts = [&](const wchar_t* key) {
        std::array<int, 3> c{};
        for (size_t i = 0; i < 3; ++i) c[i] = table.notes[i].Get(key);
        return c;
    };
    int first = -1;
    std::array<int, 3> acts{}, chars{};
    for (int attempt = 0; attempt < 10 && first < 0; ++attempt) {
        const int reads = table.Get(L"reads");
        if (!WaitFor(
                8000, [&] { return table.Get(L"reads") > reads; }, 1))
            break;
        acts = counts(L"activations");
        chars = counts(L"chars");
        WaitFor(
            5000,
            [&] {
                const auto a = counts(L"activations"), c = counts(L"chars");
                int moved = 0, typing = -1;
                for (int i = 0; i < 3; ++i) {
                    if (a[i] != acts[i] || c[i] != chars[i]) ++moved;
                    if (c[i] >= chars[i] + 2) typing = i;
                }
                if (moved == 1 && typing >= 0) first = typing;
                return moved > 1 || first >= 0;
            },
            1);
    }
    if (!Setup(first >= 0,
               "Kibbo types into the first notes window of a tick, the other two not "
               "yet reached in it"))
        return false;
    const int charsAtPost = table.notes[first].Get(L"chars");
    PostMessageW(k.hwnd, WM_CLOSE, 0, 0);
    const auto closed = Clock::now();
    // Until Kibbo's thread takes the close, it may still hand over characters.
    WaitFor(
        5000, [&] { return !IsWindow(k.hwnd); }, 1);
    const long long goneMs = MsSince(closed);
    const auto gone = Clock::now();
    const int charsAtClose = table.notes[first].Get(L"chars");
    Log("%s: %d characters between the close posted and Kibbo's window gone (%lld ms)",
        Utf8(titles[first]).c_str(), charsAtClose - charsAtPost, goneMs);
    const bool ended = WaitForSingleObject(k.proc.Handle(), 15000) == WAIT_OBJECT_0;
    const long long endMs = MsSince(closed), afterGoneMs = MsSince(gone);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(k.proc.Handle(), &code);
    // Without a window manager, Wine waits 2 s for one to withdraw a closed
    // window before it is gone (an idle Kibbo, closed on this display: 2,018
    // to 2,084 ms; under openbox 19 to 28 ms): there the 2 s count from then.
    const bool manager = XWindowManager();
    const long long counted = manager ? endMs : afterGoneMs;
    // A key already posted when the close came may still be taken.
    int last = -1;
    WaitFor(
        3000,
        [&] {
            const int now = table.notes[first].Get(L"chars");
            const bool same = now == last;
            last = now;
            return same;
        },
        300);
    Check(ended && counted <= 2000,
          std::string("Kibbo's process ends within 2 s of the close") +
              (manager ? "" : " once its window is gone") + " (" +
              (ended ? "took " + std::to_string(endMs) + " ms, its window gone after " +
                           std::to_string(goneMs) + " ms"
                     : std::string("still running after 15 s")) +
              ", exit code " + std::to_string(code) + ")");
    const auto actsAfter = counts(L"activations"), charsAfter = counts(L"chars");
    for (int i = 0; i < 3; ++i) {
        if (i == first) continue;
        Check(actsAfter[i] == acts[i] && charsAfter[i] == chars[i],
              Utf8(titles[i]) +
                  " is neither activated nor typed into after the close (activations " +
                  std::to_string(acts[i]) + " then " + std::to_string(actsAfter[i]) + ", chars " +
                  std::to_string(chars[i]) + " then " + std::to_string(charsAfter[i]) + ")");
    }
    Check(charsAfter[first] - charsAtClose <= 1,
          Utf8(titles[first]) +
              " takes at most the character already on its way once Kibbo's window is gone (" +
              std::to_string(charsAfter[first] - charsAtClose) + " more characters)");
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

// Three more ticks of Kibbo pass (each ends with a read of the chat), and
// the notes window, alone on the table, stands in front: Kibbo brought it
// there, as the table took the front when it opened.
bool KibboFillsNotes(const DemoTable& table, const NotesView& n) {
    const int reads = table.Get(L"reads");
    return WaitFor(10000, [&] {
        return table.Get(L"reads") >= reads + 3 && GetForegroundWindow() == n.hwnd &&
               n.Get(L"activations") >= 1;
    });
}

// A notes window whose focus is on a "&Clear" button: Kibbo activates it on
// every tick but types nothing, so the button is never clicked by a "c".
bool ScenarioClearButton(const Paths& paths) {
    Script script = MakeScript(37, 4);
    if (!Setup(script.Final().count(L"Ann") == 1, "Ann plays in the script")) return false;
    DemoTable table;
    Kibbo k;
    if (!StartWithOptions(paths, table, k, script, L"--button-notes Ann", {L"Notes for Ann"}))
        return false;
    const NotesView& ann = table.notes[0];
    const HWND button = GetDlgItem(ann.hwnd, 202);
    table.Deal(0);
    if (!WaitDealt(table, 4)) return false;
    if (!Setup(KibboFillsNotes(table, ann),
               "Kibbo brings Notes for Ann to the front on its ticks (" +
                   Utf8(Caption(ann.status)) + ")"))
        return false;
    // Kibbo gives the front back after each tick, so the notes window is in
    // front for moments only: the focus is judged by the button's own count
    // of the times it got it, not by a look at the focus that may fall
    // between two ticks.
    Check(ann.Get(L"buttonfocus") >= 1,
          "the focus of Notes for Ann went to its button (" + Utf8(Caption(ann.status)) + ")");
    Check(ann.Get(L"chars") == 0 && ann.Get(L"clears") == 0 && ann.Get(L"buttonchars") == 0 &&
              TextOr(ann.edit).empty(),
          "nothing is typed into Notes for Ann and its button is never clicked (" +
              Utf8(Caption(ann.status)) + ", text " + Shown(TextOr(ann.edit)) + ")");
    // Control: a "c" that reaches the button does click it.
    PostMessageW(button, WM_CHAR, L'c', 1);
    const bool clicked = WaitFor(3000, [&] { return ann.Get(L"clears") == 1; });
    Setup(clicked,
          "control: a \"c\" posted to the button clicks it (" + Utf8(Caption(ann.status)) + ")");
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

// A notes window whose editor has no size: Kibbo activates it but types nothing.
bool ScenarioZeroEditor(const Paths& paths) {
    Script script = MakeScript(37, 4);
    if (!Setup(script.Final().count(L"Ann") == 1, "Ann plays in the script")) return false;
    DemoTable table;
    Kibbo k;
    if (!StartWithOptions(paths, table, k, script, L"--zero-notes Ann", {L"Notes for Ann"}))
        return false;
    const NotesView& ann = table.notes[0];
    table.Deal(0);
    if (!WaitDealt(table, 4)) return false;
    const bool reached = KibboFillsNotes(table, ann);
    RECT rc{};
    GetClientRect(ann.edit, &rc);
    if (!Setup(reached && rc.right == 0 && rc.bottom == 0,
               "Kibbo brings Notes for Ann, whose editor has no size, to the front on its ticks (" +
                   Utf8(Caption(ann.status)) + ")"))
        return false;
    // Judged by the editor's count of the times it got the focus (see the
    // clear button's scenario).
    Check(ann.Get(L"editfocus") >= 1,
          "the focus of Notes for Ann went to its editor (" + Utf8(Caption(ann.status)) + ")");
    Check(ann.Get(L"chars") == 0 && TextOr(ann.edit).empty(),
          "nothing is typed into the editor of no size (" + Utf8(Caption(ann.status)) + ")");
    // Control: the editor does take a character handed to it.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(ann.edit, WM_CHAR, L'x', 1, SMTO_NORMAL, 3000, &ignored);
    Setup(ann.Get(L"chars") == 1 && TextOr(ann.edit) == L"x",
          "control: the editor takes a character sent to it (" + Utf8(Caption(ann.status)) + ")");
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

}  // namespace

void AddClientScenarios(std::map<std::wstring, Scenario>& all) {
    all[L"busy-front"] = ScenarioBusyFront;
    all[L"close-while-typing"] = ScenarioCloseWhileTyping;
    all[L"notes-clear-button"] = ScenarioClearButton;
    all[L"notes-zero-editor"] = ScenarioZeroEditor;
}

}  // namespace e2e
