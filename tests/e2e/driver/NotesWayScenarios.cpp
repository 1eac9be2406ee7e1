#include "NotesWayScenarios.h"

#include <algorithm>
#include <cwctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Desktop.h"
#include "Expected.h"
#include "FrontSampler.h"
#include "Programs.h"
#include "QuietBoxes.h"

namespace e2e {
namespace {

// Kibbo's notice of the notes windows it leaves alone: its control's id.
constexpr int kNoticeId = 114;

std::string StatusOf(const NotesView& n) { return Utf8(Caption(n.status)); }

bool PlaysIn(const Script& script, std::initializer_list<const wchar_t*> players) {
    return std::all_of(players.begin(), players.end(),
                       [&](const wchar_t* p) { return script.Final().count(p) == 1; });
}

HWND RankButton(const Kibbo& k, const std::wstring& caption) {
    for (HWND b : Children(k.hwnd, L"Button"))
        if (Caption(b) == caption) return b;
    return nullptr;
}

// What the pair box and the result boxes show, and the pair box's selection.
struct PairShown {
    std::wstring pair, unsuited, suited;
    std::pair<int, int> selection;
    std::string Shown() const {
        return e2e::Shown(pair) + " (selection " + std::to_string(selection.first) + ".." +
               std::to_string(selection.second) + "), " + e2e::Shown(unsuited) + ", " +
               e2e::Shown(suited);
    }
};
PairShown PairOf(const Kibbo& k) {
    return {TextOr(k.txtPair), TextOr(k.txtUnSuited), TextOr(k.txtSuited), Selection(k.txtPair)};
}

// Waits until the pair box shows `pair` wholly selected, with the figures
// that `ranking` gives it.
bool ShowsPair(const Kibbo& k, const Ranking& ranking, const std::string& pair,
               const std::string& what) {
    auto [u, s] = ranking.Lookup(pair);
    const std::wstring p(pair.begin(), pair.end());
    PairShown seen;
    const bool shown = WaitFor(5000, [&] {
        seen = PairOf(k);
        return seen.pair == p && seen.unsuited == u && seen.suited == s &&
               seen.selection == std::make_pair(0, 2);
    });
    return Check(shown, what + ": " + pair + " selected, unsuited " + Utf8(u) + ", suited " +
                            Utf8(s) + " (saw " + seen.Shown() + ")");
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::towupper(static_cast<unsigned char>(c)));
    return s;
}

// The end of one of Kibbo's ticks that typed into the notes window n: n was
// activated anew, and then the table's chat was read (a tick reads the chats
// once its notes pass is over). False when none came within ms.
bool TypedTickEnds(const DemoTable& table, const NotesView& n, int ms = 8000) {
    const int activations = n.Get(L"activations");
    const int reads = table.Get(L"reads");
    int readsAfter = -1;
    return WaitFor(ms, [&] {
        if (readsAfter < 0 && n.Get(L"activations") > activations) readsAfter = table.Get(L"reads");
        return readsAfter >= 0 && table.Get(L"reads") > std::max(reads, readsAfter);
    });
}

// The red pixels that a control shows on the screen: how many, and the
// rightmost column that holds one (-1: none), of its width.
struct RedColumns {
    int count = 0, last = -1, width = 0;
};
RedColumns RedIn(HWND control) {
    RedColumns red;
    RECT r{};
    GetWindowRect(control, &r);
    red.width = r.right - r.left;
    const int height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC copy = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, red.width, height);
    HGDIOBJ before = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, red.width, height, screen, r.left, r.top, SRCCOPY);
    for (int x = 0; x < red.width; ++x)
        for (int y = 0; y < height; ++y) {
            const COLORREF c = GetPixel(copy, x, y);
            if (GetRValue(c) >= 150 && GetGValue(c) <= 90 && GetBValue(c) <= 90) {
                ++red.count;
                red.last = x;
            }
        }
    SelectObject(copy, before);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    return red;
}

// The end of one of Kibbo's ticks: the table's chat is read once more.
bool TickEnds(const DemoTable& table, int ms = 5000) {
    const int reads = table.Get(L"reads");
    return WaitFor(ms, [&] { return table.Get(L"reads") > reads; });
}

// Kibbo started without an option beside three notes windows (an EDIT and a
// RichEdit that hold the player's own notes, an empty EDIT) while the table
// deals: the player types 200 characters into the table's bet box through
// the X server, then pairs into Kibbo's pair box, the last after a click on
// a rank button. Every key reaches its box, in order; the window in front
// and its focus stay where the player put them; no notes window is
// activated or gets a key; whenever looked at, each notes box holds the
// player's text and at most one summary below it, and in the end exactly
// one summary of the final counts.
bool ScenarioQuietByDefault(const Paths& paths) {
    Ranking ranking;
    if (!Setup(ranking.Load(paths.ranking), "169.txt beside kibbo.exe holds 169 entries"))
        return false;
    Script script = MakeScript(53, 8);
    if (!Setup(PlaysIn(script, {L"Ann", L"Boris", L"Chen"}), "Ann, Boris and Chen play"))
        return false;
    const std::wstring annOwn = L"Ann: opens wide from the cutoff";
    const std::wstring borisOwn = L"Boris\r\n3-bets light\r\n";
    const std::wstring file = WriteTemp(L"kibbo-e2e-default-hands.txt", script.Text());
    DemoTable table;
    if (!table.Start(
            paths,
            L"--wait --pace 150 --script \"" + file +
                L"\" --notes Ann --notes-text \"Ann: opens wide from the cutoff\" "
                L"--rich-notes Boris --notes-text \"Boris\\n3-bets light\\n\" --notes Chen",
            {L"Notes for Ann", L"Notes for Boris", L"Notes for Chen"}))
        return false;
    const std::wstring own[] = {annOwn, borisOwn, L""};
    const std::wstring players[] = {L"Ann", L"Boris", L"Chen"};
    for (int i = 0; i < 3; ++i) {
        if (!Setup(TextOr(table.notes[i].edit) == own[i],
                   Utf8(table.notes[i].title) + " opens with the player's own notes"))
            return false;
    }
    if (!XPointerAt(Center(table.chat), "the table's chat")) return false;
    Kibbo k;
    if (!k.Start(paths.kibbo) || !WaitFirstRead(table)) return false;
    if (!XActivate(table.hwnd)) return false;
    if (!Setup(WaitFor(3000, [&] { return FocusOf(table.hwnd) == table.bet; }),
               "the focus is in the table's bet box"))
        return false;
    int activations[3], chars[3];
    for (int i = 0; i < 3; ++i) {
        activations[i] = table.notes[i].Get(L"activations");
        chars[i] = table.notes[i].Get(L"chars");
    }

    // 200 characters into the bet box while the table deals, twenty at a
    // time; each box looked at between them.
    int looks = 0, notOne = 0;
    std::string firstNotOne;
    auto lookAtBoxes = [&] {
        for (int i = 0; i < 3; ++i) {
            const std::wstring text = TextOr(table.notes[i].edit);
            Counts c;
            ++looks;
            // Before the player's first action, no summary at all.
            if (text != own[i] && !OneSummaryBelow(text, own[i], &c) && notOne++ == 0)
                firstNotOne = Utf8(table.notes[i].title) + " held " + Shown(text);
        }
    };
    FrontSampler atTable(table.hwnd, table.bet);
    table.Deal(0);
    const std::string keys = "0123456789abcdefghij";
    std::wstring typed;
    for (int round = 0; round < 10; ++round) {
        if (!XdoTool("type --delay 50 " + keys)) break;
        typed += std::wstring(keys.begin(), keys.end());
        lookAtBoxes();
    }
    atTable.Stop();
    Check(typed.size() == 200 && WaitFor(5000, [&] { return TextOr(table.bet) == typed; }),
          "all 200 typed characters are in the bet box, in order (typed " +
              std::to_string(typed.size()) + ", the box holds " + Shown(TextOr(table.bet)) + ")");
    Check(atTable.Samples() >= 50 && atTable.Wrong() == 0,
          "the table stayed in front with the focus in its bet box (" + atTable.Shown() + ")");

    // Pairs into Kibbo's own box, typed through the X server.
    if (!XActivate(k.hwnd)) return false;
    if (!Setup(WaitFor(3000, [&] { return FocusOf(k.hwnd) == k.txtPair; }),
               "the focus is in Kibbo's pair box"))
        return false;
    {
        FrontSampler atKibbo(k.hwnd, k.txtPair);
        for (const char* pair : {"qj", "77", "t9", "ak", "k9", "55", "a2", "jt"}) {
            XType(pair);
            ShowsPair(k, ranking, Upper(pair), std::string("typed ") + pair);
            lookAtBoxes();
        }
        atKibbo.Stop();
        Check(atKibbo.Samples() >= 10 && atKibbo.Wrong() == 0,
              "Kibbo stayed in front with the focus in its pair box (" + atKibbo.Shown() + ")");
    }
    // A rank button clicked, then a pair typed: the pair box has the focus
    // back, and the keys go there.
    const HWND king = RankButton(k, L"K");
    if (!Setup(king != nullptr, "Kibbo has a rank button K")) return false;
    XClick(Center(king));
    PairShown seen;
    const bool clicked = WaitFor(5000, [&] {
        seen = PairOf(k);
        return seen.pair == L"K" && seen.selection == std::make_pair(0, 1) &&
               FocusOf(k.hwnd) == k.txtPair;
    });
    Check(clicked, "a click on K shows K selected in the pair box, which has the focus (saw " +
                       seen.Shown() + ", the focus on a " + Utf8(ClassOf(FocusOf(k.hwnd))) + ")");
    XType("qj");
    ShowsPair(k, ranking, "QJ", "typed after the click");

    if (!WaitDealt(table, 8, 120000)) return false;
    Check(looks > 0 && notOne == 0,
          "whenever looked at, each notes box held the player's text and at most one summary "
          "below it (" +
              std::to_string(notOne) + " of " + std::to_string(looks) + " looks not" +
              (notOne ? "; first: " + firstNotOne : "") + ")");
    for (int i = 0; i < 3; ++i) {
        const NotesView& n = table.notes[i];
        const std::wstring want = Below(own[i], script.Final().at(players[i]));
        WaitFor(10000, [&] { return TextOr(n.edit) == want; });
        Check(TextOr(n.edit) == want, Utf8(n.title) +
                                          " holds the player's text and exactly one summary, of "
                                          "the final counts (want " +
                                          Shown(want) + ", saw " + Shown(TextOr(n.edit)) + ")");
        Check(n.Get(L"activations") == activations[i] && n.Get(L"chars") == chars[i],
              Utf8(n.title) + " was not activated and got no key (" + StatusOf(n) + ")");
    }
    Check(TextOr(table.bet) == typed, "the bet box holds only what the player typed");
    return g_failures == 0;
}

// Brings h to the front between two of Kibbo's ticks, with the focus on
// `focus` (and, where a window manager runs, the X focus on it): right after
// a tick, and over again when the next tick began typing into n before h was
// there (that tick gives the front back to the window in front before it).
bool InFrontBetweenTicks(const DemoTable& table, const NotesView& n, HWND h, HWND focus,
                         const std::string& what) {
    bool there = false;
    for (int tries = 0; tries < 3 && !there; ++tries) {
        if (!TickEnds(table)) continue;
        const int activations = n.Get(L"activations");
        there = XActivate(h) &&
                WaitFor(1000,
                        [&] {
                            return GetForegroundWindow() == h && FocusOf(h) == focus &&
                                   (!XWindowManager() || XFocusOn(h));
                        }) &&
                n.Get(L"activations") == activations;
    }
    return Setup(there, what +
                            " is brought to the front between two of Kibbo's ticks, with "
                            "the focus");
}

// Kibbo with --typed-notes beside two notes windows, while the table deals.
// First the table is in front, the focus in its bet box: every tick brings
// each notes window to the front and types the summary, and once it has
// typed, the table is back in front with the focus in its bet box (and the
// X focus, where a window manager runs, so that the player's keys go there
// again). Then Kibbo's own window is in front, a rank in its pair box with
// the caret after it, and then selected: after each tick Kibbo is back in
// front, and its pair box has the focus and the selection it had. Every
// notes window ends in the counts of the table's log, typed again each tick.
bool ScenarioTypedNotesFront(const Paths& paths) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    const std::wstring log = std::wstring(tmp) + L"kibbo-e2e-typed-notes-front.log";
    DemoTable table;
    if (!table.Start(
            paths,
            L"--wait --seed 5959 --pace 150 --notes Ann --notes Boris --log \"" + log + L"\"",
            {L"Notes for Ann", L"Notes for Boris"}))
        return false;
    const NotesView& ann = table.notes[0];
    if (!XPointerAt(Center(table.chat), "the table's chat")) return false;
    Kibbo k;
    if (!k.Start(paths.kibbo, kTypedNotes) || !WaitFirstRead(table)) return false;
    table.Deal(0);

    PairShown seen;  // the pair box, as last looked at
    // After each of some ticks: `h` back in front, with what `holds` says.
    auto backAfterTicks = [&](HWND h, const std::function<bool()>& holds, const std::string& what) {
        const int ticks = 5;
        int back = 0;
        long long slowest = 0;
        for (int tick = 0; tick < ticks; ++tick) {
            if (!Check(TypedTickEnds(table, ann), "a tick types into Notes for Ann")) break;
            const auto seen = Clock::now();
            const bool ok = WaitFor(1000, [&] {
                return GetForegroundWindow() == h && holds() && (!XWindowManager() || XFocusOn(h));
            });
            slowest = std::max(slowest, MsSince(seen));
            if (ok) ++back;
        }
        Log("%s: back after %d of %d ticks (the slowest %lld ms after the tick's read of the chat)",
            what.c_str(), back, ticks, slowest);
        return Check(back == ticks, "after every tick " + what + " (" + std::to_string(back) +
                                        " of " + std::to_string(ticks) + "; last seen in front " +
                                        Shown(Caption(GetForegroundWindow())) + ", pair box " +
                                        seen.Shown() + ")");
    };

    // The table in front.
    if (!InFrontBetweenTicks(table, ann, table.hwnd, table.bet, "the table")) return false;
    const int tableActivations = table.Get(L"activations");
    backAfterTicks(
        table.hwnd, [&] { return FocusOf(table.hwnd) == table.bet; },
        "the table is back in front, the focus in its bet box");
    Check(table.Get(L"activations") >= tableActivations + 5,
          "each tick activated the table again (" +
              std::to_string(table.Get(L"activations") - tableActivations) + " activations)");
    table.CheckBetBoxUntouched();

    // Kibbo's own window in front, "q" in its pair box, the caret after it;
    // then the "q" selected. (Posted to the box, as keys come: typed through
    // the X server a key could meet a tick, which takes the keyboard.)
    if (!InFrontBetweenTicks(table, ann, k.hwnd, k.txtPair, "Kibbo")) return false;
    PostMessageW(k.txtPair, EM_SETSEL, 0, -1);
    PostMessageW(k.txtPair, WM_CHAR, L'q', 1);
    const bool posted = WaitFor(2000, [&] {
        seen = PairOf(k);
        return seen.pair == L"q" && seen.selection == std::make_pair(1, 1);
    });
    if (!Setup(posted, "\"q\" in the pair box, the caret after it (saw " + seen.Shown() + ")"))
        return false;
    auto pairHolds = [&](const std::wstring& text, std::pair<int, int> selection) {
        return [&k, &seen, text, selection] {
            seen = PairOf(k);
            return FocusOf(k.hwnd) == k.txtPair && seen.pair == text && seen.selection == selection;
        };
    };
    backAfterTicks(k.hwnd, pairHolds(L"q", {1, 1}),
                   "Kibbo is back in front, its pair box with the focus, \"q\" and the caret "
                   "after it");
    PostMessageW(k.txtPair, EM_SETSEL, 0, 1);
    if (!Setup(WaitFor(2000, [&] { return Selection(k.txtPair) == std::make_pair(0, 1); }),
               "the \"q\" selected"))
        return false;
    backAfterTicks(k.hwnd, pairHolds(L"q", {0, 1}),
                   "Kibbo is back in front, its pair box with the focus, \"q\" selected");

    table.Stop();
    if (!Setup(WaitFor(10000, [&] { return table.State() == L"done"; }), "the table stops"))
        return false;
    TableLog dealt;
    if (!Setup(ReadTableLog(log, &dealt), "the table's log is read")) return false;
    for (const NotesView& n : table.notes) {
        const std::wstring player = n.title.substr(std::wstring(L"Notes for ").size());
        // What came before the deal stopped may end inside a summary.
        table.Clear(n);
        ExpectNotes(n, dealt.counts[player], 2, true);
    }
    DeleteFileW(log.c_str());
    return g_failures == 0;
}

// Kibbo without an option beside three notes windows: an EDIT, one whose
// editor its program draws (--canvas-notes) and one that takes keys only in
// its loop (--loop-notes). The quiet way fills the EDIT and leaves the other
// two alone, and Kibbo's window says so, in its corner right of the A
// button, without taking the front from the table: "Not filled: 2", whole
// in its control. A click on it shows Kibbo's box naming those two windows
// and what can fill them; once one closes the notice says 1, and once both
// have, it is gone.
bool ScenarioNotesNotFilled(const Paths& paths) {
    Script script = MakeScript(61, 4);
    if (!Setup(PlaysIn(script, {L"Ann", L"Boris", L"Chen"}), "Ann, Boris and Chen play"))
        return false;
    const std::wstring file = WriteTemp(L"kibbo-e2e-not-filled-hands.txt", script.Text());
    DemoTable table;
    if (!table.Start(paths,
                     L"--wait --pace 100 --script \"" + file +
                         L"\" --notes Ann --canvas-notes Boris --loop-notes Chen",
                     {L"Notes for Ann", L"Notes for Boris", L"Notes for Chen"}))
        return false;
    const NotesView &ann = table.notes[0], &boris = table.notes[1], &chen = table.notes[2];
    if (!XPointerAt(Center(table.chat), "the table's chat")) return false;
    Kibbo k;
    if (!k.Start(paths.kibbo) || !WaitFirstRead(table)) return false;
    const HWND notice = GetDlgItem(k.hwnd, kNoticeId);
    if (!Check(notice != nullptr && _wcsicmp(ClassOf(notice).c_str(), L"Static") == 0,
               "Kibbo's window has its notice control"))
        return false;
    if (!XActivate(table.hwnd)) return false;
    if (!Setup(WaitFor(3000, [&] { return FocusOf(table.hwnd) == table.bet; }),
               "the focus is in the table's bet box"))
        return false;

    FrontSampler atTable(table.hwnd, table.bet);
    table.Deal(0);
    auto shows = [&](const std::wstring& text) {
        return text.empty() ? !IsWindowVisible(notice)
                            : IsWindowVisible(notice) && Caption(notice) == text;
    };
    auto noticeNow = [&] {
        return IsWindowVisible(notice) ? Shown(Caption(notice)) : std::string("hidden");
    };
    const bool two = WaitFor(5000, [&] { return shows(L"Not filled: 2"); });
    Check(two, "Kibbo shows \"Not filled: 2\" (it shows " + noticeNow() + ")");
    // Where it stands: the corner right of the A button, in twips.
    const int dpi = DpiOf(k.hwnd);
    auto px = [&](int twips) { return MulDiv(twips, dpi, 1440); };
    const RECT r = RectIn(notice, k.hwnd);
    Check(r.left == px(1635) && r.top == px(930) && r.right == px(2520) && r.bottom == px(1185),
          "the notice stands in the corner right of the A button (" + std::to_string(r.left) + "," +
              std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
              std::to_string(r.bottom) + ")");
    // Drawn in red, and whole: the text stops short of the control's right
    // edge (a text too wide for it is cut there). Its fit at 144 DPI, and
    // with two digits, is seen in screenshots.
    const RedColumns red = RedIn(notice);
    Check(red.count > 0 && red.last < red.width - 2,
          "the notice is drawn in red and stops short of its right edge (" +
              std::to_string(red.count) + " red pixels, the rightmost in column " +
              std::to_string(red.last) + " of " + std::to_string(red.width) + ")");
    Check(WaitFor(5000, [&] { return ann.Get(L"chars") == 0 && !TextOr(ann.edit).empty(); }),
          "Notes for Ann is filled quietly (" + StatusOf(ann) + ")");
    atTable.Stop();
    Check(atTable.Samples() >= 10 && atTable.Wrong() == 0,
          "the notice took no front and no focus: the table stayed in front, the focus in its "
          "bet box (" +
              atTable.Shown() + ")");

    // The click: Kibbo's box names the two windows.
    XClick(Center(notice));
    const HWND box = WaitTop(k.proc.Pid(), L"#32770", nullptr, 5000);
    if (Check(box != nullptr, "a click on the notice shows a box of Kibbo's")) {
        std::wstring text;
        for (HWND s : Children(box, L"Static")) {
            const std::wstring t = TextOr(s, L"");
            if (t.size() > text.size()) text = t;
        }
        // One a line, in an order of their own.
        Check(text.find(L"\nNotes for Boris\n") != std::wstring::npos &&
                  text.find(L"\nNotes for Chen\n") != std::wstring::npos &&
                  text.find(L"Notes for Ann") == std::wstring::npos &&
                  text.find(L"not a standard edit box") != std::wstring::npos &&
                  text.find(L"Only \"Type notes with the keyboard\"") != std::wstring::npos,
              "it names Notes for Boris and Notes for Chen, and says why and what can fill "
              "them: " +
                  Shown(text));
        auto buttons = Children(box, L"Button");
        if (!buttons.empty()) PostMessageW(buttons[0], BM_CLICK, 0, 0);
        Check(WaitFor(5000, [&] { return !IsWindow(box) || !IsWindowVisible(box); }),
              "OK closes the box");
    }

    // The client closes the windows, one after the other.
    PostMessageW(boris.hwnd, WM_CLOSE, 0, 0);
    const bool one = WaitFor(5000, [&] { return shows(L"Not filled: 1"); });
    Check(one, "with Notes for Boris closed, the notice says 1 (it shows " + noticeNow() + ")");
    PostMessageW(chen.hwnd, WM_CLOSE, 0, 0);
    const bool none = WaitFor(5000, [&] { return shows(L""); });
    Check(none,
          "with Notes for Chen closed too, the notice is gone (it shows " + noticeNow() + ")");
    if (!WaitDealt(table, 4)) return false;
    const std::wstring want = Below(L"", script.Final().at(L"Ann"));
    Check(WaitFor(10000, [&] { return TextOr(ann.edit) == want; }),
          "Notes for Ann holds one summary of the final counts (saw " + Shown(TextOr(ann.edit)) +
              ")");
    table.CheckBetBoxUntouched();
    return g_failures == 0;
}

}  // namespace

void AddNotesWayScenarios(std::map<std::wstring, Scenario>& all) {
    all[L"quiet-by-default"] = ScenarioQuietByDefault;
    all[L"typed-notes-front"] = ScenarioTypedNotesFront;
    all[L"notes-not-filled"] = ScenarioNotesNotFilled;
}

}  // namespace e2e
