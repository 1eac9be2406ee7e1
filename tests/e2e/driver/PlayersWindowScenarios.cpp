#include "PlayersWindowScenarios.h"

#include <commctrl.h>

#include <set>
#include <vector>

#include "AnswerProbe.h"
#include "Desktop.h"
#include "Expected.h"
#include "PlayersExpected.h"
#include "PlayersView.h"
#include "Programs.h"
#include "RankingScenarios.h"
#include "TablesScenarios.h"

namespace e2e {
namespace {

constexpr int kPaceMs = 80;
constexpr long long kAnswerMs = 500;

// A watched table, its log and how much of the log the model has counted.
struct Watched {
    DemoTable table;
    int number = 0;  // as Kibbo numbers it: in the order it locked on the tables
    std::wstring log;
    size_t counted = 0;  // lines of the log given to the model
};

std::wstring LogPath(const wchar_t* name) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    return std::wstring(tmp) + name + L".log";
}

// The table deals `hands` hands and comes to rest: done, and its chat read by
// Kibbo twice after that, so that the tick that read its last line has
// counted it and ended. Then the model counts the lines it dealt, which must
// hold those hands. Checked with Setup().
bool DealAndRest(Watched& w, int hands, PlayersModel& model) {
    const int target = w.table.Get(L"hands") + hands;
    w.table.Deal(hands);
    const bool done = WaitFor(
        60000, [&] { return w.table.Get(L"hands") == target && w.table.State() == L"done"; });
    const std::string name = "table " + std::to_string(w.number);
    if (!Setup(done, name + " deals " + std::to_string(hands) + " hands (" +
                         Utf8(Caption(w.table.status)) + ")"))
        return false;
    const int reads = w.table.Get(L"reads");
    const bool read = WaitFor(10000, [&] { return w.table.Get(L"reads") >= reads + 2; });
    if (!Setup(read, "Kibbo reads " + name + "'s chat twice after its deal (reads " +
                         std::to_string(reads) + ", then " + std::to_string(w.table.Get(L"reads")) +
                         ")"))
        return false;
    TableLog log;
    if (!Setup(ReadTableLog(w.log, &log), name + "'s log is read")) return false;
    const std::vector<std::wstring> dealt(log.lines.begin() + static_cast<long>(w.counted),
                                          log.lines.end());
    int starts = 0;
    for (const std::wstring& l : dealt) starts += l == L"Dealer: ** Dealing down cards **";
    if (!Setup(starts == hands, name + "'s log holds the " + std::to_string(hands) +
                                    " hands dealt (" + std::to_string(starts) + " starts in " +
                                    std::to_string(dealt.size()) + " lines)"))
        return false;
    model.Count(w.number, dealt);
    w.counted = log.lines.size();
    return true;
}

// A copied line shown with its tabs as \t.
std::string ShownLine(const std::wstring& line) {
    std::wstring v;
    for (wchar_t c : line) v += c == L'\t' ? std::wstring(L"\\t") : std::wstring(1, c);
    return Shown(v);
}

// Where the copy and the expected text first part, both texts shown.
std::string FirstDifference(const std::wstring& got, const std::wstring& want) {
    const std::vector<std::wstring> g = LinesOf(got), w = LinesOf(want);
    for (size_t i = 0; i < std::max(g.size(), w.size()); ++i) {
        if (i < g.size() && i < w.size() && g[i] == w[i]) continue;
        const std::string which = i == 0 ? "the header line" : "row " + std::to_string(i);
        return "; " + which + " differs: copied " + (i < g.size() ? ShownLine(g[i]) : "nothing") +
               ", expected " + (i < w.size() ? ShownLine(w[i]) : "nothing");
    }
    return "; the same lines, other line ends: copied " + Shown(got, 200) + ", expected " +
           Shown(want, 200);
}

// The players window in front with the X focus, as the player leaves it
// before typing there; checked with Setup(). The list fills the whole
// window, so without a window manager, where keys go to the window under the
// pointer, the pointer goes onto the list (a click there, when the window is
// not in front, only moves the selection, which Ctrl+A then sets).
bool InFront(const PlayersView& view) {
    if (GetForegroundWindow() == view.hwnd && XFocusOn(view.hwnd)) return true;
    if (XWindowManager()) return XActivate(view.hwnd);
    RECT r{};
    GetWindowRect(view.list, &r);
    const POINT on{(r.left + r.right) / 2, r.bottom - 30};
    if (!XPointerAt(on, "the players list")) return false;
    if (GetForegroundWindow() != view.hwnd && !XClick(on)) return false;
    const bool front = WaitFor(
        3000, [&] { return GetForegroundWindow() == view.hwnd && XFocusOn(view.hwnd); }, 100);
    return Setup(front, "the players window in front, the pointer on it (in front: " +
                            Shown(Caption(GetForegroundWindow()), 60) + ")");
}

// Ctrl+A and Ctrl+C in the players window; the clipboard's text in *text.
// Checks that the keys copied, and that X programs read the same text (Wine
// hands it to them with LF line ends).
bool CopyRows(const PlayersView& view, const std::string& when, std::wstring* text) {
    if (!InFront(view)) return false;
    Check(FocusOf(view.hwnd) == view.list,
          when + ": the keyboard focus is in the players list (it is on a " +
              Utf8(ClassOf(FocusOf(view.hwnd))) + ")");
    const CopiedRows c = view.Copy();
    if (!Check(c.copied, when + ": Ctrl+A, Ctrl+C through the X server put text on the clipboard"))
        return false;
    Log("  %s: copied %lld ms after xdotool started", when.c_str(), c.ms);
    *text = c.text;
    if (!Setup(c.x.has_value(), when + ": xclip reads the X clipboard")) return false;
    const bool same = *c.x == WithLf(c.text) || *c.x == c.text;
    return Check(same, when + ": X programs read the same text from the X clipboard" +
                           (same ? "" : FirstDifference(*c.x, WithLf(c.text))));
}

// The copy is exactly the model's rows, the last to act first.
bool CopyInDefaultOrder(const PlayersView& view, const PlayersModel& model,
                        const std::string& when) {
    std::wstring text;
    if (!CopyRows(view, when, &text)) return false;
    const std::vector<PlayerRow> rows = model.ByLastAction();
    const std::wstring want = CopiedText(rows);
    return Check(text == want, when + ": the copy holds the header and the " +
                                   std::to_string(rows.size()) +
                                   " players of both logs, the last to act first, each line "
                                   "ending in CR LF" +
                                   (text == want ? "" : FirstDifference(text, want)));
}

// The copy holds every player of the model once, each row as the model
// gives it, ordered by VPIP: the highest share first when descending, the
// lowest first otherwise (by the exact share, no hands below 0 %).
bool CopyByVpip(const PlayersView& view, const PlayersModel& model, bool descending,
                const std::string& when) {
    std::wstring text;
    if (!CopyRows(view, when, &text)) return false;
    const std::vector<std::wstring> lines = LinesOf(text);
    std::vector<PlayerRow> seen;
    std::set<std::wstring> names;
    std::string problem;
    for (size_t i = 1; i < lines.size() && problem.empty(); ++i) {
        const std::wstring name = lines[i].substr(0, lines[i].find(L'\t'));
        const std::optional<PlayerRow> row = model.Find(name);
        if (!row || !names.insert(name).second) {
            problem = "; row " + std::to_string(i) + " " + ShownLine(lines[i]) +
                      (row ? " names a player twice" : " names no player of the logs");
            break;
        }
        seen.push_back(*row);
        const PlayerRow* before = seen.size() > 1 ? &seen[seen.size() - 2] : nullptr;
        if (before && (descending ? VpipAbove(*row, *before) : VpipAbove(*before, *row)))
            problem = "; row " + std::to_string(i) + " " + Utf8(name) + " (VPIP " +
                      std::to_string(row->vpipHands) + " of " + std::to_string(row->hands) +
                      " hands) comes after " + Utf8(before->name) + " (" +
                      std::to_string(before->vpipHands) + " of " + std::to_string(before->hands) +
                      ")";
    }
    const size_t players = model.ByLastAction().size();
    if (problem.empty() && seen.size() != players)
        problem = "; " + std::to_string(seen.size()) + " rows, " + std::to_string(players) +
                  " players in the logs";
    // Every row's cells and the lines' ends, against the model's rows in the
    // order copied.
    const std::wstring want = CopiedText(seen);
    if (problem.empty() && text != want) problem = FirstDifference(text, want);
    const std::string order = descending ? "highest first" : "lowest first";
    return Check(problem.empty(), when + ": the copy holds every player of both logs once, as " +
                                      "the logs give them, by VPIP " + order + problem);
}

// The header's items: the columns' titles, left to right; the VPIP item's
// place on the screen in *vpip.
bool HeaderShowsColumns(const PlayersView& view, RECT* vpip) {
    const std::vector<HeaderItem> items = view.Header();
    std::wstring titles;
    for (const HeaderItem& h : items) titles += (titles.empty() ? L"" : L" | ") + h.text;
    bool same = items.size() == kPlayersColumns.size();
    for (size_t i = 0; same && i < items.size(); ++i) same = items[i].text == kPlayersColumns[i];
    if (!Check(same,
               "the list's header shows the columns Player | Table | Hands | VPIP | PFR | "
               "AF | Folds | Checks | Calls | Bets | Raises (it shows " +
                   Shown(titles) + ")"))
        return false;
    *vpip = items[3].screen;
    return Setup(vpip->right > vpip->left && vpip->bottom > vpip->top,
                 "the VPIP header item has a place on the screen");
}

// Two tables deal in turn while Kibbo watches both; the players window,
// opened with P from Kibbo's menu, answers within 0.5 s throughout, and every
// copy of its rows (Ctrl+A, Ctrl+C through the X server) holds the hands,
// rates and counts of both tables' logs: the last to act first, then, after
// a click on the VPIP header, by VPIP highest first, kept so while a table
// deals more, and lowest first after a second click.
bool ScenarioPlayersWindow(const Paths& paths) {
    Watched one, two;
    one.number = 1, two.number = 2;
    one.log = LogPath(L"kibbo-e2e-players-window");
    two.log = one.log.substr(0, one.log.size() - 4) + L"-2.log";
    const std::wstring args = L"--tables 2 --wait --seed 4040 --pace " + std::to_wstring(kPaceMs) +
                              L" --log \"" + one.log + L"\"";
    if (!one.table.Start(paths, args, {}) || !two.table.Attach(L"Demo table 2 ")) return false;
    if (!Setup(Caption(one.table.hwnd).rfind(L"Demo table 1 ", 0) == 0,
               "the first table is \"Demo table 1\""))
        return false;

    // Kibbo locks on table 1, then on table 2 through "Watch another table".
    if (!XPointerAt(Center(one.table.chat), "table 1's chat")) return false;
    Kibbo k;
    if (!k.Start(paths.kibbo) || !WaitFirstRead(one.table)) return false;
    if (!ChooseWatchAnother(k, &one.table)) return false;
    if (!XPointerAt(Center(two.table.chat), "table 2's chat")) return false;
    const bool watched = WaitFor(15000, [&] { return two.table.Get(L"reads") >= 3; });
    if (!Setup(watched, "Kibbo reads table 2's chat (reads " +
                            std::to_string(two.table.Get(L"reads")) + ")"))
        return false;

    // Table 1 deals first; the window opens on its players.
    PlayersModel model;
    if (!DealAndRest(one, 3, model)) return false;
    if (!XActivate(k.hwnd)) return false;
    XdoTool("key shift+F10");
    if (!Check(WaitMenu(k.proc.Pid()), "Shift+F10 opens Kibbo's menu")) return false;
    XdoTool("key p");
    Check(MenuGone(k.proc.Pid()), "P closes the menu, choosing \"Players...\"");
    PlayersView view;
    if (!Check(view.Find(k.proc.Handle(), k.proc.Pid(), 5000),
               "the window " + Shown(kPlayersTitle) + " appears, holding one list with a header"))
        return false;
    AnswerProbe probe(view.hwnd);
    const LONG_PTR style = GetWindowLongPtrW(view.hwnd, GWL_STYLE);
    const LONG_PTR listStyle = GetWindowLongPtrW(view.list, GWL_STYLE);
    Check((style & WS_THICKFRAME) && (style & WS_MAXIMIZEBOX) &&
              !(GetWindowLongPtrW(view.hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) &&
              (listStyle & LVS_TYPEMASK) == LVS_REPORT && (listStyle & LVS_OWNERDATA),
          "a normal resizable window, its list a virtual one in report view");
    const bool inFront = WaitFor(5000, [&] {
        return GetForegroundWindow() == view.hwnd && FocusOf(view.hwnd) == view.list;
    });
    Check(inFront, "it comes to the front with the keyboard in its list (in front: " +
                       Shown(Caption(GetForegroundWindow()), 60) + ", focus on a " +
                       Utf8(ClassOf(FocusOf(view.hwnd))) + ")");
    RECT vpip{};
    if (!HeaderShowsColumns(view, &vpip)) return false;
    CopyInDefaultOrder(view, model, "table 1 after 3 hands");

    // Table 2 deals with the window open: its players come in, and those at
    // both tables add up.
    if (!DealAndRest(two, 3, model)) return false;
    const std::vector<PlayerRow> rows = model.ByLastAction();
    int atBoth = 0, vpipTexts = 0;
    std::set<std::wstring> shares;
    for (const PlayerRow& r : rows) {
        atBoth += r.table == 2 && r.hands > 3;
        shares.insert(PercentText(r.vpipHands, r.hands));
    }
    vpipTexts = static_cast<int>(shares.size());
    if (!Setup(atBoth >= 1 && vpipTexts >= 3,
               std::to_string(rows.size()) + " players, " + std::to_string(atBoth) +
                   " of them at both tables, " + std::to_string(vpipTexts) +
                   " different VPIP shares: enough to tell sums and orders apart"))
        return false;
    CopyInDefaultOrder(view, model, "then table 2 after 3 hands");

    // A click of the real pointer on the VPIP header.
    const POINT vpipAt{(vpip.left + vpip.right) / 2, (vpip.top + vpip.bottom) / 2};
    if (!Setup(WindowFromPoint(vpipAt) == view.header,
               "the VPIP header item lies in the open at " + std::to_string(vpipAt.x) + "," +
                   std::to_string(vpipAt.y) + " (there: a " +
                   Utf8(ClassOf(WindowFromPoint(vpipAt))) + ")") ||
        !Setup(XClick(vpipAt), "a click on the VPIP header through the X server"))
        return false;
    CopyByVpip(view, model, true, "after a click on VPIP");

    // Table 1 deals again: the rows change and move, the order stays by VPIP.
    if (!DealAndRest(one, 2, model)) return false;
    CopyByVpip(view, model, true, "table 1 after 2 more hands, still by VPIP");

    // A second click reverses the order.
    if (!Setup(XClick(vpipAt), "a second click on the VPIP header")) return false;
    CopyByVpip(view, model, false, "after a second click on VPIP");

    probe.Stop();
    Log("  the players window's answers: %s", probe.Shown().c_str());
    Check(probe.Samples() >= 50 && probe.Unanswered() == 0 && probe.WorstMs() <= kAnswerMs,
          "the players window answered every message within " + std::to_string(kAnswerMs) +
              " ms throughout (" + probe.Shown() + ")");

    // The driver's model against the tables' own record of each action they
    // dealt: the preflop counts agree, so the expected rows rest on what was
    // dealt.
    TableLog a, b;
    if (!Setup(ReadTableLog(one.log, &a) && ReadTableLog(two.log, &b), "both logs are read again"))
        return false;
    std::string differs;
    for (const PlayerRow& r : model.ByLastAction()) {
        const Counts x = a.counts[r.name], y = b.counts[r.name];
        const std::array<int, 5> dealt = {x.folds + y.folds, x.checks + y.checks, x.calls + y.calls,
                                          x.bets + y.bets, x.raises + y.raises};
        if (dealt != r.preflop && differs.empty()) differs = " (not for " + Utf8(r.name) + ")";
    }
    Setup(differs.empty(),
          "the expected preflop counts agree with the actions the tables logged" + differs);
    one.table.CheckBetBoxUntouched();
    two.table.CheckBetBoxUntouched();
    return g_failures == 0;
}

}  // namespace

void AddPlayersWindowScenarios(std::map<std::wstring, Scenario>& all) {
    all[L"players-window"] = ScenarioPlayersWindow;
}

}  // namespace e2e
