// The ranking chosen at a click or by a start option: --opponents N, the
// right-click menu chosen with the real pointer and keyboard, --ranking with a
// file under a folder with blanks and non-ASCII letters, and a bad option.
#include "RankingScenarios.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Expected.h"
#include "Programs.h"

namespace e2e {
namespace {

std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/")); }

std::wstring RankingFor(const Paths& paths, int opponents) {
    return Folder(paths.kibbo) + L"\\rankings\\169-vs" + std::to_wstring(opponents) + L".txt";
}

// Pairs whose percentiles differ between the rankings for 1, 5 and 8
// opponents, so that a result shows which ranking is in use.
const std::vector<std::string> kPairs = {"55", "T9", "A2", "76", "K9"};

bool Differ(const Ranking& a, const Ranking& b, const std::string& pair) {
    return a.Lookup(pair) != b.Lookup(pair);
}

// Brings Kibbo to the front and waits until its pair box has the keyboard
// focus, which Kibbo gives it on activation: keys sent before would reach no
// box.
bool Front(Kibbo& k) {
    if (!XActivate(k.hwnd)) return false;
    return Check(WaitFor(5000, [&] { return FocusOf(k.hwnd) == k.txtPair; }),
                 "the pair box has the keyboard focus");
}

// Waits until the pair box shows `pair` with the figures that `ranking` gives
// it, and checks that it did: `what` says why they should be there.
bool ShowsFigures(const Kibbo& k, const Ranking& ranking, const std::string& pair,
                  const std::string& what) {
    auto [wantU, wantS] = ranking.Lookup(pair);
    const std::wstring wantP(pair.begin(), pair.end());
    std::wstring p, u, s;
    const bool shown = WaitFor(5000, [&] {
        p = TextOr(k.txtPair), u = TextOr(k.txtUnSuited), s = TextOr(k.txtSuited);
        return p == wantP && u == wantU && s == wantS;
    });
    return Check(shown, what + ": " + pair + " shows unsuited " + Utf8(wantU) + ", suited " +
                            Utf8(wantS) + " (saw " + Shown(p) + ", " + Shown(u) + ", " + Shown(s) +
                            ")");
}

// Brings Kibbo to the front, types the pair through the X server and waits for
// the results that `ranking` gives it.
bool TypedPairShows(Kibbo& k, const Ranking& ranking, const std::string& pair,
                    const std::string& which) {
    if (!Front(k)) return false;
    std::string lower = pair;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    XType(lower);
    return ShowsFigures(k, ranking, pair, "typed " + lower + " with the " + which + " figures");
}

// Makes the table stop answering messages for `seconds` and verifies that it
// did; the hang's start is kept in `start`.
bool HangTable(DemoTable& table, int seconds, Clock::time_point& start) {
    table.Hang(seconds);
    DWORD_PTR r = 0;
    const bool hung = WaitFor(5000, [&] { return table.State() == L"hung"; }) &&
                      !SendMessageTimeoutW(table.hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 300, &r);
    start = Clock::now();
    return Setup(hung, "the table stops answering messages");
}

}  // namespace

// A right-click of the real pointer on Kibbo's window, right of the A button
// where no control stands. `mousemove --sync` waits for the pointer to move,
// so it is left out when the pointer already stands there.
bool RightClickKibbo(const Kibbo& k) {
    const int dpi = DpiOf(k.hwnd);
    POINT at{MulDiv(2100, dpi, 1440), MulDiv(1050, dpi, 1440)};
    ClientToScreen(k.hwnd, &at);
    std::string where;
    RunUnix("xdotool getmouselocation", &where, 10000);
    const std::string x = std::to_string(at.x), y = std::to_string(at.y);
    const bool there = where.rfind("x:" + x + " y:" + y + " ", 0) == 0;
    return XdoTool(there ? "click 3" : "mousemove --sync " + x + " " + y + " click 3");
}

// The menu of process pid is open. Its items cannot be read from another
// process under Wine (menus live in their process there), so the scenarios
// tell them apart by what choosing them does.
bool WaitMenu(DWORD pid) { return WaitTop(pid, L"#32768", nullptr, 5000) != nullptr; }

bool MenuGone(DWORD pid) {
    return WaitFor(5000, [&] { return FindTop(pid, L"#32768", nullptr) == nullptr; });
}

namespace {

bool ScenarioOpponents5(const Paths& paths) {
    Ranking vs5, beside;
    if (!Check(vs5.Load(RankingFor(paths, 5)), "rankings\\169-vs5.txt beside kibbo.exe") ||
        !Check(beside.Load(paths.ranking), "169.txt beside kibbo.exe"))
        return false;
    Kibbo k;
    if (!k.Start(paths.kibbo, L"--opponents 5")) return false;
    int telling = 0;
    for (const std::string& pair : kPairs) {
        telling += Differ(vs5, beside, pair);
        TypedPairShows(k, vs5, pair, "vs5");
    }
    Check(telling >= 3, std::to_string(telling) + " of the pairs differ from 169.txt's figures");
    return g_failures == 0;
}

bool ScenarioMenuChoice(const Paths& paths) {
    Ranking vs8, beside;
    if (!Check(vs8.Load(RankingFor(paths, 8)), "rankings\\169-vs8.txt beside kibbo.exe") ||
        !Check(beside.Load(paths.ranking), "169.txt beside kibbo.exe"))
        return false;
    const std::string pair = "76";
    if (!Setup(Differ(vs8, beside, pair), "76 differs between 169.txt and vs8")) return false;
    Kibbo k;
    if (!k.Start(paths.kibbo)) return false;
    if (!TypedPairShows(k, beside, pair, "169.txt")) return false;

    if (!Check(RightClickKibbo(k) && WaitMenu(k.proc.Pid()), "a right-click on Kibbo opens a menu"))
        return false;
    // Down to "8 opponents" (the separator is skipped) and Return.
    XdoTool("key --delay 80 Down Down Down Down Down Down Down Down Down Return");
    Check(MenuGone(k.proc.Pid()), "the menu closes after the choice");
    ShowsFigures(k, vs8, pair, "choosing \"8 opponents\" changes the results in place");

    // From the keyboard, with the focus in the pair box: Shift+F10 opens the
    // same menu (not the box's edit menu: "5 opponents" is chosen from it),
    // and the menu key too, which Escape closes without a choice.
    Ranking vs5;
    if (!Check(vs5.Load(RankingFor(paths, 5)), "rankings\\169-vs5.txt beside kibbo.exe"))
        return false;
    if (!Front(k)) return false;
    XdoTool("key shift+F10");
    if (Check(WaitMenu(k.proc.Pid()), "Shift+F10 opens a menu")) {
        XdoTool("key --delay 80 Down Down Down Down Down Down Return");  // "5 opponents"
        ShowsFigures(k, vs5, pair,
                     "it is the menu of rankings: choosing \"5 opponents\" shows the vs5 figures");
    }
    if (!Front(k)) return false;
    XdoTool("key Menu");
    if (Check(WaitMenu(k.proc.Pid()), "the menu key opens a menu")) {
        XdoTool("key Escape");
        Check(MenuGone(k.proc.Pid()), "Escape closes it");
    }
    // Nothing chosen: the next pair typed uses vs5.
    TypedPairShows(k, vs5, "A2", "vs5");
    return g_failures == 0;
}

// The menu gets every key while Kibbo's ticks wait on a table that has
// stopped answering: each tick then spends a quarter second or more waiting,
// and keys pressed meanwhile are the menu's, not the pair box's.
bool ScenarioMenuWhileWaiting(const Paths& paths) {
    Ranking vs8, beside;
    if (!Check(vs8.Load(RankingFor(paths, 8)), "rankings\\169-vs8.txt beside kibbo.exe") ||
        !Check(beside.Load(paths.ranking), "169.txt beside kibbo.exe"))
        return false;
    const std::string pair = "76";
    if (!Setup(Differ(vs8, beside, pair), "76 differs between 169.txt and vs8")) return false;
    DemoTable table;
    Kibbo k;
    if (!StartWatching(paths, table, k, MakeScript(41, 1), {}, 25)) return false;
    if (!TypedPairShows(k, beside, pair, "169.txt")) return false;

    const int hangSeconds = 10;
    Clock::time_point hangStart;
    if (!HangTable(table, hangSeconds, hangStart)) return false;

    if (!Front(k)) return false;
    XdoTool("key shift+F10");
    if (!Check(WaitMenu(k.proc.Pid()), "Shift+F10 opens a menu")) return false;
    // Down to "8 opponents", then down and up again six times: three seconds
    // of keys, so that ticks come while they are pressed.
    XdoTool(
        "key --delay 150 Down Down Down Down Down Down Down Down Down"
        " Down Up Down Up Down Up Down Up Down Up Down Up Return");
    if (!Setup(MsSince(hangStart) < hangSeconds * 1000,
               "the keys were pressed while the table hung (" + std::to_string(MsSince(hangStart)) +
                   " ms)"))
        return false;
    Check(MenuGone(k.proc.Pid()), "the menu closes after the choice");
    ShowsFigures(k, vs8, pair, "every key reached the menu: \"8 opponents\" is chosen");
    return g_failures == 0;
}

// A message box of Kibbo's gets its keys while Kibbo's ticks wait on a table
// that has stopped answering: Return closes it.
bool ScenarioBoxWhileWaiting(const Paths& paths) {
    Ranking vs3;
    if (!Check(vs3.Load(RankingFor(paths, 3)), "rankings\\169-vs3.txt beside kibbo.exe"))
        return false;
    // A ranking of the player's own, damaged once Kibbo has read it: choosing
    // it again from the menu shows a message box.
    const std::wstring name = L"kibbo-e2e-own-ranking.txt";
    const std::wstring file = WriteTemp(name, L"");
    if (!Setup(CopyFileW(RankingFor(paths, 3).c_str(), file.c_str(), FALSE) != 0,
               "the ranking copied to " + Utf8(file)))
        return false;
    const std::wstring hands = WriteTemp(L"kibbo-e2e-hands.txt", MakeScript(47, 1).Text());
    DemoTable table;
    Kibbo k;
    if (!table.Start(paths, L"--wait --pace 25 --script \"" + hands + L"\"", {}) ||
        !XPointerAt(Center(table.chat), "the table's chat") ||
        !k.Start(paths.kibbo, L"--ranking \"" + file + L"\"") || !WaitFirstRead(table) ||
        !TypedPairShows(k, vs3, "A2", "own file's (vs3)"))
        return false;
    WriteTemp(name, L"not a ranking\r\n");

    if (!Front(k)) return false;
    XdoTool("key shift+F10");
    if (!Check(WaitMenu(k.proc.Pid()), "Shift+F10 opens a menu")) return false;
    XdoTool("key --delay 80 Down Return");  // the file, the first item
    HWND box = WaitTop(k.proc.Pid(), L"#32770", nullptr, 5000);
    if (!Check(box != nullptr, "choosing the damaged file shows a message box")) return false;

    const int hangSeconds = 10;
    Clock::time_point hangStart;
    if (!HangTable(table, hangSeconds, hangStart)) return false;
    // Without a window manager the keys go where the pointer is.
    if (!XPointerAt(Center(box), "the message box")) return false;
    if (!Setup(WaitFor(3000, [&] { return GetForegroundWindow() == box && XFocusOn(box); }),
               "the message box is in front"))
        return false;
    XdoTool("key Return");
    const long long pressedMs = MsSince(hangStart);
    const bool closed = WaitFor(3000, [&] { return !IsWindow(box) || !IsWindowVisible(box); });
    if (!Setup(pressedMs < hangSeconds * 1000,
               "Return was pressed while the table hung (" + std::to_string(pressedMs) + " ms)"))
        return false;
    Check(closed, "Return closes the message box");
    // Kibbo goes on with the ranking it had.
    if (closed) TypedPairShows(k, vs3, "T9", "own file's (vs3), kept,");
    DeleteFileW(file.c_str());
    return g_failures == 0;
}

// What the notes windows and the chat show while one of Kibbo's own menus or
// boxes is held open: keys go out through the X server every half second,
// and every 50 ms the window in front is sampled and the chat's reads noted.
struct HeldOpen {
    long long heldMs = 0, longestGap = 0;  // between two reads of the chat
    int samples = 0, notesInFront = 0;
    std::string inFront;

    // Presses keys[i] at i * 500 ms, for keys.size() * 500 ms in all; then
    // checks that the notes windows were neither activated nor typed into.
    void Run(DemoTable& table, const std::vector<std::string>& keys, const std::string& what) {
        int activations[2], chars[2];
        for (int i = 0; i < 2; ++i)
            activations[i] = table.notes[i].Get(L"activations"),
            chars[i] = table.notes[i].Get(L"chars");
        const auto start = Clock::now();
        int reads = table.Get(L"reads");
        long long lastRead = 0;
        auto sample = [&] {
            const HWND front = GetForegroundWindow();
            ++samples;
            for (const NotesView& n : table.notes)
                if (front == n.hwnd) ++notesInFront, inFront = Utf8(n.title);
            const int now = table.Get(L"reads");
            const long long ms = MsSince(start);
            if (now != reads) {
                longestGap = std::max(longestGap, ms - lastRead);
                lastRead = ms, reads = now;
            }
        };
        for (size_t i = 0; i < keys.size(); ++i) {
            XdoTool("key " + keys[i]);
            const long long until = 500 * static_cast<long long>(i + 1);
            WaitFor(
                static_cast<int>(std::max(0LL, until - MsSince(start))),
                [&] {
                    sample();
                    return false;
                },
                50);
        }
        heldMs = MsSince(start);
        longestGap = std::max(longestGap, heldMs - lastRead);
        for (int i = 0; i < 2; ++i)
            Check(table.notes[i].Get(L"activations") == activations[i] &&
                      table.notes[i].Get(L"chars") == chars[i],
                  Utf8(table.notes[i].title) + " was neither activated nor typed into while " +
                      what + " was open");
    }
    void CheckAfter(const std::string& what) const {
        Check(notesInFront == 0, "no notes window came to the front while " + what + " was open (" +
                                     std::to_string(notesInFront) + " of " +
                                     std::to_string(samples) + " samples" +
                                     (inFront.empty() ? "" : ", " + inFront) + ")");
        Log("  %s was open %lld ms; the longest time between two reads of the chat: %lld ms",
            what.c_str(), heldMs, longestGap);
        Check(longestGap <= 2000, "inside " + what +
                                      " Kibbo read the chat at least every 2 s (longest " +
                                      std::to_string(longestGap) + " ms)");
    }
};

// Kibbo's menu held open for 10 s, then one of its message boxes for 5 s,
// while the table plays and two notes windows are open. The notes editors
// take 4 ms a key, so that each of Kibbo's ticks spends most of its second
// typing: the right-click comes while a tick waits on the table. The menu and
// the box keep the keyboard: no notes window comes to the front meanwhile,
// 10 s of arrow keys through the X server and Return choose "8 opponents",
// and letters typed at the box land nowhere else. The ticks inside them read
// the chat at least every 2 s, and afterwards the notes end in the log's
// counts.
bool ScenarioMenuHeldOpen(const Paths& paths) {
    Ranking vs8, vs3;
    if (!Check(vs8.Load(RankingFor(paths, 8)), "rankings\\169-vs8.txt beside kibbo.exe") ||
        !Check(vs3.Load(RankingFor(paths, 3)), "rankings\\169-vs3.txt beside kibbo.exe"))
        return false;
    const std::string pair = "76";
    if (!Setup(Differ(vs8, vs3, pair), "76 differs between vs3 and vs8")) return false;
    // A ranking of the player's own, damaged once Kibbo has read it: choosing
    // it again from the menu shows a message box.
    const std::wstring name = L"kibbo-e2e-held-ranking.txt";
    const std::wstring file = WriteTemp(name, L"");
    if (!Setup(CopyFileW(RankingFor(paths, 3).c_str(), file.c_str(), FALSE) != 0,
               "the ranking copied to " + Utf8(file)))
        return false;
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    const std::wstring log = std::wstring(tmp) + L"kibbo-e2e-menu-held-open.log";
    DemoTable table;
    if (!table.Start(paths,
                     L"--wait --seed 3131 --pace 100 --key-delay 4 --notes Ann --notes Boris "
                     L"--log \"" +
                         log + L"\"",
                     {L"Notes for Ann", L"Notes for Boris"}) ||
        !XPointerAt(Center(table.chat), "the table's chat"))
        return false;
    Kibbo k;
    if (!k.Start(paths.kibbo, L"--ranking \"" + file + L"\" " + kTypedNotes) ||
        !WaitFirstRead(table))
        return false;
    XMove(POINT{5, 5});
    // The pair, posted to the box: typed through the X server it could go to
    // the notes window that Kibbo brings to the front every second.
    PostMessageW(k.txtPair, EM_SETSEL, 0, -1);
    for (wchar_t ch : std::wstring(L"76")) PostMessageW(k.txtPair, WM_CHAR, ch, 1);
    if (!ShowsFigures(k, vs3, pair, "posted to the pair box, with the own file's (vs3) figures"))
        return false;
    WriteTemp(name, L"not a ranking\r\n");
    table.Deal(0);
    const bool filling = WaitFor(20000, [&] {
        return table.notes[0].Get(L"chars") > 0 && table.notes[1].Get(L"chars") > 0;
    });
    if (!Setup(filling, "Kibbo fills both notes windows while the table deals")) return false;

    const auto clicked = Clock::now();
    if (!Check(RightClickKibbo(k) && WaitMenu(k.proc.Pid()), "a right-click on Kibbo opens a menu"))
        return false;
    Log("  the menu appeared %lld ms after the right-click began", MsSince(clicked));
    const int linesBefore = table.Get(L"lines");
    // 10 Downs reach "8 opponents" (the file, 169.txt, the separator
    // skipped, 1 to 8 opponents), then six times Up and Down: one key every
    // half second for 11 s.
    std::vector<std::string> keys(10, "Down");
    for (int i = 0; i < 6; ++i) keys.push_back("Up"), keys.push_back("Down");
    HeldOpen menu;
    menu.Run(table, keys, "the menu");
    Check(FindTop(k.proc.Pid(), L"#32768", nullptr) != nullptr,
          "the menu is still open after " + std::to_string(menu.heldMs) + " ms of keys");
    XdoTool("key Return");
    Check(MenuGone(k.proc.Pid()), "Return closes the menu");
    ShowsFigures(k, vs8, pair, "every arrow key reached the menu: \"8 opponents\" is chosen");
    menu.CheckAfter("the menu");
    if (!Setup(table.Get(L"lines") > linesBefore + 20, "the table dealt meanwhile")) return false;

    // The damaged file chosen again: its box is held open for 5 s, with
    // letters typed at it.
    if (!Check(RightClickKibbo(k) && WaitMenu(k.proc.Pid()), "the menu opens again")) return false;
    XdoTool("key Down Return");  // the file, the first item
    const HWND box = WaitTop(k.proc.Pid(), L"#32770", nullptr, 5000);
    if (!Check(box != nullptr, "choosing the damaged file shows a message box")) return false;
    // Without a window manager the keys go where the pointer is.
    if (!XPointerAt(Center(box), "the message box")) return false;
    if (!Setup(WaitFor(3000, [&] { return GetForegroundWindow() == box && XFocusOn(box); }),
               "the message box is in front"))
        return false;
    HeldOpen boxOpen;
    boxOpen.Run(table, {"q", "j", "a", "k", "w", "t", "9", "8", "x", "z"}, "the box");
    Check(IsWindow(box) && IsWindowVisible(box),
          "the box is still open after " + std::to_string(boxOpen.heldMs) + " ms");
    XdoTool("key Return");
    Check(WaitFor(3000, [&] { return !IsWindow(box) || !IsWindowVisible(box); }),
          "Return closes the message box");
    boxOpen.CheckAfter("the box");
    ShowsFigures(k, vs8, pair, "Kibbo goes on with the vs8 figures");

    // The deal ends; every notes window ends in the counts of the whole log.
    table.Stop();
    if (!Setup(WaitFor(10000, [&] { return table.State() == L"done"; }), "the table stops"))
        return false;
    TableLog dealt;
    if (!Setup(ReadTableLog(log, &dealt), "the table's log is read")) return false;
    for (const NotesView& n : table.notes) {
        const std::wstring player = n.title.substr(std::wstring(L"Notes for ").size());
        ExpectNotes(n, dealt.counts[player], 2);
    }
    table.CheckBetBoxUntouched();
    DeleteFileW(log.c_str());
    DeleteFileW(file.c_str());
    return g_failures == 0;
}

bool ScenarioRankingFile(const Paths& paths) {
    Ranking vs3;
    if (!Check(vs3.Load(RankingFor(paths, 3)), "rankings\\169-vs3.txt beside kibbo.exe"))
        return false;
    // A folder with blanks and letters outside every ANSI code page, named
    // relative to Kibbo's current folder.
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    const std::wstring base =
        std::wstring(tmp) + L"kibbo-ranking-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring sub = L"Póker táblák Łódź ✓";
    const std::wstring name = L"moja lista 4-max ż.txt";
    const std::wstring file = base + L"\\" + sub + L"\\" + name;
    // A folder left by an earlier run (Wine gives out the same process ids) is used again.
    auto folder = [](const std::wstring& dir) {
        return CreateDirectoryW(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
    };
    const bool made = folder(base) && folder(base + L"\\" + sub) &&
                      CopyFileW(RankingFor(paths, 3).c_str(), file.c_str(), FALSE);
    if (Setup(made, "the ranking copied to " + Utf8(file))) {
        Kibbo k;
        const std::wstring relative = sub + L"\\" + name;
        if (k.Start(paths.kibbo, L"--ranking \"" + relative + L"\"", base)) {
            for (const char* pair : {"T9", "55", "A2"}) TypedPairShows(k, vs3, pair, "vs3");
            // The menu: 169.txt is the second item, the file the first.
            auto choose = [&](const char* keys, const Ranking& r, const std::string& which) {
                if (!Front(k)) return false;
                if (!Check(RightClickKibbo(k) && WaitMenu(k.proc.Pid()), "the menu opens"))
                    return false;
                XdoTool(std::string("key --delay 80 ") + keys);
                if (!Check(MenuGone(k.proc.Pid()), "the menu closes after the choice"))
                    return false;
                auto [u, s] = r.Lookup("A2");
                return Check(
                    WaitFor(5000,
                            [&] { return TextOr(k.txtUnSuited) == u && TextOr(k.txtSuited) == s; }),
                    "the results for A2 become those of " + which + ": " + Utf8(u) + ", " +
                        Utf8(s));
            };
            Ranking beside;
            if (Check(beside.Load(paths.ranking), "169.txt beside kibbo.exe") &&
                Check(Differ(beside, vs3, "A2"), "A2 differs between 169.txt and vs3") &&
                choose("Down Down Return", beside, "169.txt (the second item)"))
                choose("Down Return", vs3, "the file again (the first item)");
        }
    }
    DeleteFileW(file.c_str());
    RemoveDirectoryW((base + L"\\" + sub).c_str());
    RemoveDirectoryW(base.c_str());
    return g_failures == 0;
}

// The lines of a message box's text.
std::vector<std::wstring> LinesOf(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t from = 0;
    for (size_t at; (at = text.find(L'\n', from)) != std::wstring::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

// Whether every line of text fits the width of the box's text control in the
// message font, which the system's message box draws with: then the box
// wraps none of them. Logs the widest line and the width.
bool LinesFit(HWND textControl, const std::wstring& text) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    RECT r{};
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) ||
        !GetClientRect(textControl, &r))
        return Setup(false, "the message font and the width of the box's text are known");
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ before = SelectObject(dc, font);
    LONG widest = 0;
    std::wstring widestLine;
    for (const std::wstring& line : LinesOf(text)) {
        SIZE size{};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
        if (size.cx > widest) widest = size.cx, widestLine = line;
    }
    SelectObject(dc, before);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    Log("  the box's text is %ld pixels wide (%s, %ld); its widest line %ld: %s", r.right,
        Utf8(metrics.lfMessageFont.lfFaceName).c_str(), metrics.lfMessageFont.lfHeight, widest,
        Shown(widestLine).c_str());
    return widest <= r.right;
}

// kibbo.exe started with args shows its usage box instead of its window: the
// box begins with `first`, lists the options, and wraps none of its lines
// (so that no option is split across two); after OK the process has ended
// with exit code `code`.
bool UsageBoxEnds(const Paths& paths, const std::wstring& args, const std::wstring& first,
                  DWORD code) {
    Log("kibbo.exe %s", Utf8(args).c_str());
    Child proc;
    const bool started = proc.Start(paths.kibbo, args);
    if (!Check(started, "kibbo.exe starts" + proc.StartError())) return false;
    HWND box = WaitTop(proc.Pid(), L"#32770", nullptr);
    if (!Check(box != nullptr, "a message box appears")) return false;
    std::wstring text;
    HWND textControl = nullptr;
    for (HWND s : Children(box, L"Static")) {
        const std::wstring t = TextOr(s, L"");
        if (t.size() > text.size()) text = t, textControl = s;
    }
    Check(text.rfind(first, 0) == 0, "it begins with " + Shown(first) + ": " + Shown(text, 60));
    for (const wchar_t* line :
         {L"kibbo.exe [--opponents N | --ranking FILE]", L"    [--typed-notes | --quiet-notes]",
          L"--typed-notes", L"--quiet-notes", L"--help, -h, /?"}) {
        const std::vector<std::wstring> lines = LinesOf(text);
        Check(std::find(lines.begin(), lines.end(), line) != lines.end(),
              "the usage has the line " + Shown(line));
    }
    Check(textControl && LinesFit(textControl, text),
          "the box wraps none of its lines: each fits the width of its text");
    Check(FindTop(proc.Pid(), nullptr, L"Preflop") == nullptr,
          "the window \"Preflop\" is not shown");
    auto buttons = Children(box, L"Button");
    if (!buttons.empty()) PostMessageW(buttons[0], BM_CLICK, 0, 0);
    const bool ended = WaitForSingleObject(proc.Handle(), 10000) == WAIT_OBJECT_0;
    DWORD exit = STILL_ACTIVE;
    GetExitCodeProcess(proc.Handle(), &exit);
    return Check(ended && exit == code, "after OK the process has ended with code " +
                                            std::to_string(exit) + " (" + std::to_string(code) +
                                            " wanted)");
}

bool ScenarioBadOption(const Paths& paths) {
    UsageBoxEnds(paths, L"--opponents 12", L"--opponents takes a number from 1 to 9,\nnot 12.", 2);
    UsageBoxEnds(paths, L"--ranking", L"--ranking needs a value.", 2);
    UsageBoxEnds(paths, L"--table 6", L"Unknown option: --table", 2);
    UsageBoxEnds(paths, L"--quiet-notes --typed-notes",
                 L"Only one of --typed-notes and --quiet-notes\ncan be given.", 2);
    return g_failures == 0;
}

// --help, -h and /? alone: the usage, and exit code 0; with another option,
// the usage after the problem, and exit code 2.
bool ScenarioHelpOption(const Paths& paths) {
    UsageBoxEnds(paths, L"--help", L"Usage:\nkibbo.exe", 0);
    UsageBoxEnds(paths, L"-h", L"Usage:\nkibbo.exe", 0);
    UsageBoxEnds(paths, L"/?", L"Usage:\nkibbo.exe", 0);
    UsageBoxEnds(paths, L"--help --typed-notes",
                 L"--help cannot be given with other options.\n\nUsage:", 2);
    return g_failures == 0;
}

}  // namespace

void AddRankingScenarios(std::map<std::wstring, Scenario>& scenarios) {
    scenarios[L"opponents-5"] = ScenarioOpponents5;
    scenarios[L"menu-choice"] = ScenarioMenuChoice;
    scenarios[L"menu-while-waiting"] = ScenarioMenuWhileWaiting;
    scenarios[L"box-while-waiting"] = ScenarioBoxWhileWaiting;
    scenarios[L"menu-held-open"] = ScenarioMenuHeldOpen;
    scenarios[L"ranking-file"] = ScenarioRankingFile;
    scenarios[L"bad-option"] = ScenarioBadOption;
    scenarios[L"help-option"] = ScenarioHelpOption;
}

}  // namespace e2e
