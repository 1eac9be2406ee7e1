#include "Scenarios.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "ClientScenarios.h"
#include "DealerLinesScenarios.h"
#include "Desktop.h"
#include "EditorScenarios.h"
#include "Expected.h"
#include "NotesWayScenarios.h"
#include "PlayersWindowScenarios.h"
#include "Programs.h"
#include "RankingScenarios.h"
#include "Soak.h"
#include "TablesScenarios.h"
#include "TrimmedChatScenarios.h"
#include "TypingScenarios.h"

namespace e2e {
namespace {

bool ScenarioStartup(const Paths& paths) {
    Ranking ranking;
    if (!Check(ranking.Load(paths.ranking), "169.txt beside kibbo.exe holds 169 entries"))
        return false;
    DemoTable table;
    if (!table.Start(paths, L"--wait", {})) return false;
    Kibbo k;
    if (!k.Start(paths.kibbo)) return false;

    // Placement: topmost, left edge on the screen's left edge, bottom on its bottom.
    LONG_PTR ex = GetWindowLongPtrW(k.hwnd, GWL_EXSTYLE);
    Check((ex & WS_EX_TOPMOST) != 0, "the window is topmost (WS_EX_TOPMOST)");
    // A window manager whose frame is thicker than the window's own border
    // keeps its frame on the screen: it moves the window in by the difference,
    // and Wine takes that move some 30 to 80 ms after the window is shown
    // (xfwm4: 5 pixels against 3, so 2 right and 2 up, its frame then in the
    // very corner). Thinner frames leave the window where Kibbo put it.
    RECT wr{};
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    std::string frame;  // as last read, when the window was not in the corner
    bool placed = WaitFor(3000, [&] {
        GetWindowRect(k.hwnd, &wr);
        if (wr.left == 0 && wr.bottom == screenH) return true;
        RECT cr{};
        POINT client{0, 0};
        const std::optional<FrameExtents> e = XFrameExtents(k.hwnd);
        if (!e || !GetClientRect(k.hwnd, &cr) || !ClientToScreen(k.hwnd, &client)) return false;
        const int ownLeft = client.x - wr.left;
        const int ownBottom = wr.bottom - (client.y + cr.bottom);
        const int dx = std::max(0, e->left - ownLeft), dy = std::max(0, e->bottom - ownBottom);
        frame = std::to_string(e->left) + "," + std::to_string(e->right) + "," +
                std::to_string(e->top) + "," + std::to_string(e->bottom) + " around a border of " +
                std::to_string(ownLeft) + " left, " + std::to_string(ownBottom) + " bottom";
        return (dx > 0 || dy > 0) && wr.left == dx && wr.bottom == screenH - dy;
    });
    Check(placed, "bottom-left placement: window (" + std::to_string(wr.left) + "," +
                      std::to_string(wr.top) + ")-(" + std::to_string(wr.right) + "," +
                      std::to_string(wr.bottom) + "), screen height " + std::to_string(screenH) +
                      (frame.empty() ? "" : ", window manager's frame " + frame));

    // Layout: the client area and every control where the twips put it.
    const int dpi = DpiOf(k.hwnd);
    auto px = [&](int twips) { return MulDiv(twips, dpi, 1440); };
    RECT cr{};
    GetClientRect(k.hwnd, &cr);
    Check(cr.right == px(2535) && cr.bottom == px(1185), "client area " + std::to_string(cr.right) +
                                                             "x" + std::to_string(cr.bottom) +
                                                             " at " + std::to_string(dpi) + " dpi");
    auto at = [&](HWND c, int l, int t, int w, int h) {
        RECT r = RectIn(c, k.hwnd);
        return r.left == px(l) && r.top == px(t) && r.right == px(l + w) && r.bottom == px(t + h);
    };
    Check(at(k.txtPair, 30, 285, 720, 330) && at(k.txtSuited, 915, 285, 720, 330) &&
              at(k.txtUnSuited, 1785, 285, 720, 330),
          "the three text boxes stand at their places");
    struct Btn {
        const wchar_t* caption;
        int left, top;
    };
    const Btn buttons[] = {{L"2", 30, 675},   {L"3", 345, 675},  {L"4", 660, 675},
                           {L"5", 975, 675},  {L"6", 1230, 675}, {L"7", 1545, 675},
                           {L"8", 1860, 675}, {L"9", 2175, 675}, {L"T", 30, 930},
                           {L"J", 345, 930},  {L"Q", 660, 930},  {L"K", 975, 930},
                           {L"A", 1290, 930}};
    std::map<std::wstring, HWND> byCaption;
    for (HWND b : Children(k.hwnd, L"Button")) byCaption[Caption(b)] = b;
    for (const Btn& b : buttons) {
        HWND h = byCaption.count(b.caption) ? byCaption[b.caption] : nullptr;
        std::string seen = "not found";
        if (h) {
            const RECT r = RectIn(h, k.hwnd);
            seen = "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
                   std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
        }
        Check(h && at(h, b.left, b.top, 330, 255),
              "rank button " + Utf8(b.caption) + " at its place, 330 x 255 twips (" + seen + ")");
    }
    std::vector<std::wstring> labels;
    for (HWND s : Children(k.hwnd, L"Static")) labels.push_back(Caption(s));
    for (const wchar_t* l : {L"Pair", L"Suited ", L"Unsuited"})
        Check(std::count(labels.begin(), labels.end(), l) == 1,
              "label " + Shown(l) + " is shown once");

    // Initial state: AA selected with the focus, both results 100%.
    Check(TextOr(k.txtPair) == L"AA" && TextOr(k.txtSuited) == L"100%" &&
              TextOr(k.txtUnSuited) == L"100%",
          "initial texts AA, 100%, 100% (saw " + Shown(TextOr(k.txtPair)) + ", " +
              Shown(TextOr(k.txtSuited)) + ", " + Shown(TextOr(k.txtUnSuited)) + ")");
    // A window manager may keep a new window from taking the focus (openbox
    // weighs it against the last real input); then Kibbo is activated as a
    // player would do it. Either way its first activation must put the focus
    // into the pair box with AA selected.
    if (!WaitFor(
            5000, [&] { return GetForegroundWindow() == k.hwnd && XFocusOn(k.hwnd); }, 100)) {
        Log("  Kibbo did not come to the front by itself: activating it through the X server");
        if (!XActivate(k.hwnd)) return false;
    }
    bool focused = WaitFor(
        5000, [&] { return GetForegroundWindow() == k.hwnd && FocusOf(k.hwnd) == k.txtPair; });
    auto sel = Selection(k.txtPair);
    Check(focused && sel == std::make_pair(0, 2),
          "Kibbo is in front with AA selected in the pair box (selection " +
              std::to_string(sel.first) + ".." + std::to_string(sel.second) + ")");

    // Keys typed through the X server: "qj" becomes QJ, selected, with the
    // percentiles of 169.txt.
    XType("qj");
    auto [qjU, qjS] = ranking.Lookup("QJ");
    std::wstring p, s, u;
    auto reads = [&] {
        p = TextOr(k.txtPair), s = TextOr(k.txtSuited), u = TextOr(k.txtUnSuited);
        return p == L"QJ" && u == qjU && s == qjS;
    };
    bool typed = WaitFor(5000, reads);
    sel = Selection(k.txtPair);
    Check(typed && sel == std::make_pair(0, 2),
          "typed qj shows QJ selected, unsuited " + Utf8(qjU) + ", suited " + Utf8(qjS) + " (saw " +
              Shown(p) + ", " + Shown(u) + ", " + Shown(s) + ", selection " +
              std::to_string(sel.first) + ".." + std::to_string(sel.second) + ")");

    // Two clicks of the real pointer, K then A: the pair in click order, the
    // results of AK.
    if (byCaption.count(L"K") && byCaption.count(L"A")) {
        XClick(Center(byCaption[L"K"]));
        bool first = WaitFor(5000, [&] {
            p = TextOr(k.txtPair), s = TextOr(k.txtSuited), u = TextOr(k.txtUnSuited);
            return p == L"K" && s.empty() && u.empty();
        });
        Check(first, "a click on K shows K with both results empty (saw " + Shown(p) + ", " +
                         Shown(u) + ", " + Shown(s) + ")");
        XClick(Center(byCaption[L"A"]));
        auto [kaU, kaS] = ranking.Lookup("KA");
        bool second = WaitFor(5000, [&] {
            p = TextOr(k.txtPair), s = TextOr(k.txtSuited), u = TextOr(k.txtUnSuited);
            return p == L"KA" && u == kaU && s == kaS;
        });
        sel = Selection(k.txtPair);
        Check(second && sel == std::make_pair(0, 2),
              "then a click on A shows KA selected, unsuited " + Utf8(kaU) + ", suited " +
                  Utf8(kaS) + " (saw " + Shown(p) + ", " + Shown(u) + ", " + Shown(s) +
                  ", selection " + std::to_string(sel.first) + ".." + std::to_string(sel.second) +
                  ")");
    }

    // The real pointer moved onto the table's chat sets the watch point: Kibbo
    // reads the chat, and keeps reading it when the pointer has moved on.
    if (!XPointerAt(Center(table.chat), "the table's chat")) return false;
    WaitFirstRead(table);
    RECT tr{};
    GetWindowRect(table.hwnd, &tr);
    if (!XPointerAt({(tr.right + 900) / 2,
                     std::min<LONG>(tr.bottom + 60, GetSystemMetrics(SM_CYSCREEN) - 5)},
                    "the desktop below the table"))
        return false;
    int readsBefore = table.Get(L"reads");
    bool stays = WaitFor(8000, [&] { return table.Get(L"reads") >= readsBefore + 2; });
    Check(stays, "with the pointer off the table, Kibbo keeps reading the chat (reads " +
                     std::to_string(readsBefore) + ", then " + std::to_string(table.Get(L"reads")) +
                     ")");

    // Another program in front, activated as a player does it: Kibbo still
    // stands above it.
    if (!XActivate(table.hwnd)) return false;
    auto order = TopLevel();
    auto ki = std::find(order.begin(), order.end(), k.hwnd);
    auto ti = std::find(order.begin(), order.end(), table.hwnd);
    Check(ki < ti && (GetWindowLongPtrW(k.hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST),
          "with the table active, Kibbo stays above it");
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

bool ScenarioCapture(const Paths& paths) {
    Script script = MakeScript(11, 6);
    DemoTable table;
    Kibbo k;
    if (!StartWatching(paths, table, k, script, {L"Notes for Ann", L"Notes for Farah"}, 40))
        return false;
    table.Deal(0);
    if (!WaitDealt(table, 6)) return false;
    ExpectNotes(table.notes[0], script.Final().at(L"Ann"));
    ExpectNotes(table.notes[1], script.Final().at(L"Farah"));
    Check(table.notes[0].Get(L"activations") >= 3,
          "the notes window is brought to the front on every tick (" +
              std::to_string(table.notes[0].Get(L"activations")) + " activations)");
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

bool ScenarioTwoNotes(const Paths& paths) {
    Script script = MakeScript(23, 4);
    const Counts& boris = script.Final().at(L"Boris");
    const Counts& chen = script.Final().at(L"Chen");
    if (!Check(!(boris == chen), "the script gives Boris and Chen different counts")) return false;
    DemoTable table;
    Kibbo k;
    if (!StartWatching(paths, table, k, script, {L"Notes for Boris", L"Notes for Chen"}, 25))
        return false;
    table.Deal(0);
    if (!WaitDealt(table, 4)) return false;
    ExpectNotes(table.notes[0], boris);
    ExpectNotes(table.notes[1], chen);
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

bool ScenarioUnknownAndFourWords(const Paths& paths) {
    Script script = MakeScript(5, 2);
    if (!Check(script.Final().count(L"Zed") == 0, "Zed does not play")) return false;
    DemoTable table;
    Kibbo k;
    if (!StartWatching(paths, table, k, script,
                       {L"Notes for Ann", L"Notes for Zed", L"Notes for Ann Lee"}, 25))
        return false;
    const NotesView &ann = table.notes[0], &zed = table.notes[1], &annLee = table.notes[2];
    // Under a window manager this window was seen activated once before Kibbo's
    // first read, not by Kibbo (it skips four-word titles); from then on only
    // Kibbo activates windows.
    const int annLeeActivations = annLee.Get(L"activations");
    table.Deal(0);
    if (!WaitDealt(table, 2)) return false;
    ExpectNotes(ann, script.Final().at(L"Ann"));
    Check(zed.Get(L"activations") >= 2 && zed.Get(L"chars") == 0 && TextOr(zed.edit).empty(),
          "Notes for Zed is brought to the front but receives nothing (" +
              Utf8(Caption(zed.status)) + ", text " + Shown(TextOr(zed.edit)) + ")");
    Check(annLee.Get(L"activations") == annLeeActivations && annLee.Get(L"chars") == 0 &&
              TextOr(annLee.edit).empty(),
          "Notes for Ann Lee is left alone (" + Utf8(Caption(annLee.status)) + ", " +
              std::to_string(annLeeActivations) + " activations at Kibbo's first read, text " +
              Shown(TextOr(annLee.edit)) + ")");
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

bool ScenarioHungChat(const Paths& paths) {
    Script script = MakeScript(31, 4);
    DemoTable table;
    Kibbo k;
    if (!StartWatching(paths, table, k, script, {L"Notes for Dagny"}, 25)) return false;
    table.Deal(2);
    if (!WaitDealt(table, 2)) return false;
    const NotesView& notes = table.notes[0];
    ExpectNotes(notes, script.after[1].at(L"Dagny"), 1);

    // A tick of Kibbo that gives up on the hung table in time takes about a
    // second; one that waits for it takes the whole hang.
    const int hangSeconds = 10;
    const int answerMs = 3000;
    table.Hang(hangSeconds);
    bool hung = WaitFor(5000, [&] { return table.State() == L"hung"; });
    DWORD_PTR r = 0;
    hung = hung && !SendMessageTimeoutW(table.hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 300, &r);
    if (!Check(hung, "the table stops answering messages")) return false;
    auto hangStart = Clock::now();

    // Keys posted into Kibbo's pair box take the same road as typed ones: they
    // wait in its queue until its thread takes messages again.
    const std::wstring probes[] = {L"kq", L"t9", L"j8", L"a5", L"76"};
    long long worst = 0;
    int probesDone = 0;
    for (const auto& keys : probes) {
        if (MsSince(hangStart) > hangSeconds * 1000 - answerMs - 500) break;
        std::wstring want = {towupper(keys[0]), towupper(keys[1])};
        auto t0 = Clock::now();
        PostMessageW(k.txtPair, EM_SETSEL, 0, -1);
        for (wchar_t ch : keys) PostMessageW(k.txtPair, WM_CHAR, ch, 1);
        std::wstring seen;
        bool answered = WaitFor(answerMs, [&] { return (seen = TextOr(k.txtPair)) == want; });
        long long ms = MsSince(t0);
        worst = std::max(worst, ms);
        ++probesDone;
        if (!Check(answered, "while the table hangs, keys posted to Kibbo show " + Utf8(want) +
                                 " within " + std::to_string(answerMs) + " ms (took " +
                                 std::to_string(ms) + " ms, saw " + Shown(seen) + ")"))
            break;
        Sleep(static_cast<DWORD>(1200 - std::min<long long>(ms, 1200)));  // spread the probes
    }
    Check(probesDone >= 3, "probed " + std::to_string(probesDone) +
                               " times during the hang; slowest answer " + std::to_string(worst) +
                               " ms");
    Check(table.State() == L"hung", "the table was still hung after the probes");

    // After the hang Kibbo picks the chat up again and keeps filling the notes.
    if (!Check(WaitFor(hangSeconds * 1000 + 5000, [&] { return table.State() == L"done"; }),
               "the table answers again"))
        return false;
    int readsAfter = table.Get(L"reads");
    bool readAgain = WaitFor(8000, [&] { return table.Get(L"reads") >= readsAfter + 2; });
    Check(readAgain, "Kibbo reads the chat again after the hang");
    // Kibbo may be typing while the clear arrives: the text may then start
    // inside a summary.
    table.Clear(notes);
    table.Deal(0);
    if (!WaitDealt(table, 4)) return false;
    ExpectNotes(notes, script.Final().at(L"Dagny"), 3, true);
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

bool ScenarioMissingRanking(const Paths& paths) {
    // A kibbo.exe that already stands without 169.txt (an unpacked release
    // copy, say) runs where it is; otherwise a copy goes to an empty folder.
    const bool inPlace = GetFileAttributesW(paths.ranking.c_str()) == INVALID_FILE_ATTRIBUTES;
    std::wstring dir, exe = paths.kibbo;
    if (inPlace) {
        Log("running %s in place: its folder has no 169.txt", Utf8(exe).c_str());
    } else {
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        dir = std::wstring(tmp) + L"kibbo-no-ranking-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(dir.c_str(), nullptr);
        exe = dir + L"\\kibbo.exe";
        if (!Check(CopyFileW(paths.kibbo.c_str(), exe.c_str(), FALSE) &&
                       GetFileAttributesW((dir + L"\\169.txt").c_str()) == INVALID_FILE_ATTRIBUTES,
                   "kibbo.exe copied to a folder without 169.txt"))
            return false;
    }
    bool ended = false;
    {
        Child proc;
        const bool started = proc.Start(exe, L"");
        if (!Check(started, "kibbo.exe starts" + proc.StartError())) return false;
        HWND box = WaitTop(proc.Pid(), L"#32770", nullptr);
        if (Check(box != nullptr, "a message box appears")) {
            std::wstring text;
            for (HWND s : Children(box, L"Static"))
                if (Caption(s).size() > text.size()) text = Caption(s);
            const std::wstring prefix = L"error in load169 -";
            Check(text.rfind(prefix, 0) == 0 && text.size() > prefix.size(),
                  "it says " + Shown(text) + " (title " + Shown(Caption(box)) + ")");
            Check(FindTop(proc.Pid(), nullptr, L"Preflop") == nullptr,
                  "the window \"Preflop\" is not shown");
            auto buttons = Children(box, L"Button");
            Check(buttons.size() == 1 && Caption(buttons[0]) == L"OK",
                  "the box has the one button OK");
            if (!buttons.empty()) PostMessageW(buttons[0], BM_CLICK, 0, 0);
            ended = WaitForSingleObject(proc.Handle(), 10000) == WAIT_OBJECT_0;
            Check(ended, "after OK the process has ended");
            DWORD code = STILL_ACTIVE;
            if (ended) GetExitCodeProcess(proc.Handle(), &code);
            if (ended)
                Check(code == 1,
                      "it ended with exit code 1, a failure (" + std::to_string(code) + ")");
        }
    }
    if (!inPlace) {
        DeleteFileW(exe.c_str());
        RemoveDirectoryW(dir.c_str());
    }
    return g_failures == 0;
}

}  // namespace

const std::map<std::wstring, Scenario>& Scenarios() {
    static const std::map<std::wstring, Scenario> all = [] {
        std::map<std::wstring, Scenario> table = {
            {L"startup", ScenarioStartup},
            {L"capture", ScenarioCapture},
            {L"two-notes", ScenarioTwoNotes},
            {L"unknown-and-four-words", ScenarioUnknownAndFourWords},
            {L"hung-chat", ScenarioHungChat},
            {L"missing-ranking", ScenarioMissingRanking},
            {L"soak", ScenarioSoak},
        };
        AddRankingScenarios(table);
        AddTypingScenarios(table);
        AddTrimmedChatScenarios(table);
        AddTablesScenarios(table);
        AddClientScenarios(table);
        AddEditorScenarios(table);
        AddDealerLinesScenarios(table);
        AddNotesWayScenarios(table);
        AddPlayersWindowScenarios(table);
        return table;
    }();
    return all;
}

// Not a test: `make run` uses it to show Kibbo at work. The table plays
// generated hands with a notes window open and the pointer on its chat; after
// the given time it prints what Kibbo typed and leaves both programs running.
int RunDemo(const Paths& paths, int seconds) {
    DemoTable table;
    if (!table.Start(paths, L"--seed 7 --pace 150 --notes Ann", {L"Notes for Ann"})) return 1;
    POINT c = Center(table.chat);
    SetCursorPos(c.x, c.y);
    Kibbo k;
    if (!k.Start(paths.kibbo) || !WaitFirstRead(table)) return 1;
    Sleep(static_cast<DWORD>(seconds) * 1000);
    const NotesView& notes = table.notes[0];
    std::wstring text = TextOr(notes.edit);
    Parsed p = ParseNotes(text);
    Log("The table dealt %d hands (%d chat lines).", table.Get(L"hands"), table.Get(L"lines"));
    Log("\"Notes for Ann\" holds %zu summaries (%d characters typed into it); the last one:",
        p.full.size(), notes.Get(L"chars"));
    if (!p.full.empty()) std::printf("%s", Utf8(Summary(p.full.back())).c_str());
    table.Detach();
    k.proc.Detach();
    return p.full.empty() ? 1 : 0;
}

}  // namespace e2e
