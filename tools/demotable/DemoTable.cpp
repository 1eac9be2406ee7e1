// A small stand-in for an online poker client, for trying Kibbo out and for the
// end-to-end tests. It opens a table window whose chat control shows dealer
// lines and grows as hands are played, plus "Notes for <name>" windows that
// take typed keys.
//
// Everything a test needs is reachable through the window system:
//   table window  class "KibboDemoTable"
//     chat        EDIT, id 100, multi-line, read-only; counts WM_GETTEXT it answers
//     bet box     EDIT, id 101, single-line; gets the focus whenever the table is
//                 activated; counts every character it receives
//     status      STATIC, id 102: "lines=N hands=N reads=N betchars=N state=S"
//                 (S: waiting, dealing, done, hung)
//   notes window  class "KibboDemoNotes", title as given
//     notes       EDIT, id 200, multi-line; takes the focus on WM_ACTIVATE
//     status      STATIC, id 201: "activations=N chars=N"
// Statics hold their text as the window caption, so GetWindowText reads them
// without sending a message (also while the table hangs).
//
// Commands, posted to the table window (or chosen from its menu):
//   WM_APP + 1  deal: wParam = number of hands to deal now, 0 = all (scripted)
//               or endless (generated)
//   WM_APP + 2  hang: stop pumping messages for wParam seconds
// Posted to a notes window:
//   WM_APP + 3  clear its text and counters
// Ctrl+Alt+H hangs the table for 8 seconds.
//
// Command line:
//   --seed N         seed of the generated hands (default: from the clock)
//   --script FILE    deal the lines of FILE (UTF-8) instead of generated hands;
//                    an empty line ends a hand
//   --notes NAME     open a notes window titled "Notes for NAME" (repeatable)
//   --notes-title T  open a notes window titled exactly T (repeatable)
//   --pace MS        milliseconds between two chat lines (default 400)
//   --hands N        deal N hands, then stop (default: endless / whole script)
//   --wait           deal nothing until a deal command arrives
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kChatId = 100;
constexpr int kBetId = 101;
constexpr int kTableStatusId = 102;
constexpr int kNotesEditId = 200;
constexpr int kNotesStatusId = 201;

constexpr UINT kMsgDeal = WM_APP + 1;
constexpr UINT kMsgHang = WM_APP + 2;
constexpr UINT kMsgClear = WM_APP + 3;

constexpr UINT kMsgDealLine = WM_APP + 4;  // from the pace thread
constexpr int kHotKeyHang = 1;
constexpr int kMenuDeal = 1001;
constexpr int kMenuHang = 1002;
constexpr int kDefaultHangSeconds = 8;

const wchar_t kTableClass[] = L"KibboDemoTable";
const wchar_t kNotesClass[] = L"KibboDemoNotes";

// ---------------------------------------------------------------- options

struct Options {
    std::uint32_t seed = 0;
    bool seedGiven = false;
    std::wstring script;
    std::vector<std::wstring> notesTitles;
    int paceMs = 400;
    int hands = 0;  // 0: endless or the whole script
    bool wait = false;
};

std::wstring Utf8ToWide(const std::string& s) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

bool ParseOptions(Options& o, std::wstring& error) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return true;
    bool ok = true;
    for (int i = 1; i < argc && ok; ++i) {
        std::wstring a = argv[i];
        auto value = [&](std::wstring& out) {
            if (i + 1 >= argc) {
                error = a + L" needs a value";
                return ok = false;
            }
            out = argv[++i];
            return true;
        };
        std::wstring v;
        if (a == L"--seed" && value(v)) {
            o.seed = static_cast<std::uint32_t>(wcstoul(v.c_str(), nullptr, 10));
            o.seedGiven = true;
        } else if (a == L"--script" && value(v)) {
            o.script = v;
        } else if (a == L"--notes" && value(v)) {
            o.notesTitles.push_back(L"Notes for " + v);
        } else if (a == L"--notes-title" && value(v)) {
            o.notesTitles.push_back(v);
        } else if (a == L"--pace" && value(v)) {
            o.paceMs = std::max(1, _wtoi(v.c_str()));
        } else if (a == L"--hands" && value(v)) {
            o.hands = std::max(0, _wtoi(v.c_str()));
        } else if (a == L"--wait") {
            o.wait = true;
        } else if (ok) {
            error = L"unknown option " + a;
            ok = false;
        }
    }
    LocalFree(argv);
    return ok;
}

// ---------------------------------------------------------------- hands

// Plays hold'em hands between six players and writes them as the dealer's
// chat lines. Only the lines matter: who wins is decided by a coin.
class HandGenerator {
public:
    explicit HandGenerator(std::uint32_t seed) : rng_(seed) {}

    std::vector<std::wstring> NextHand() {
        std::vector<std::wstring> out;
        ++handNo_;
        const int n = static_cast<int>(std::size(kNames));
        const int button = handNo_ % n;
        auto seat = [&](int k) { return std::wstring(kNames[(button + k) % n]); };
        wchar_t buf[128];
        swprintf(buf, 128, L"Dealer: Hand #%d, %ls has the button", 4100 + handNo_,
                 seat(0).c_str());
        out.push_back(buf);
        out.push_back(L"Dealer: " + seat(1) + L" posts small blind 0.25");
        out.push_back(L"Dealer: " + seat(2) + L" posts big blind 0.50");
        out.push_back(L"Dealer: ** Dealing down cards **");

        std::vector<std::wstring> in;
        for (int k = 3; k < 3 + n; ++k) in.push_back(seat(k));
        double bet = 0.50;
        bool raised = false;
        std::vector<std::wstring> stay;
        for (auto& p : in) {
            int r = Roll(100);
            if (r < 45) {
                out.push_back(L"Dealer: " + p + L" folds");
            } else if (r < 80 || raised) {
                if (bet == 0.50 && p == seat(2)) {
                    out.push_back(L"Dealer: " + p + L" checks");
                } else {
                    out.push_back(L"Dealer: " + p + L" calls " + Money(bet));
                }
                stay.push_back(p);
            } else {
                bet *= 3;
                raised = true;
                out.push_back(L"Dealer: " + p + L" raises to " + Money(bet));
                stay.push_back(p);
            }
            if (Roll(100) < 4) out.push_back(p + L": " + kChat[Roll(std::size(kChat))]);
        }
        if (stay.size() < 2) {
            out.push_back(L"Dealer: " + (stay.empty() ? seat(2) : stay[0]) + L" wins " +
                          Money(bet + 0.75));
            return out;
        }
        const wchar_t* streets[] = {L"Flop", L"Turn", L"River"};
        std::wstring board;
        for (int s = 0; s < 3; ++s) {
            int cards = s == 0 ? 3 : 1;
            for (int c = 0; c < cards; ++c) board += (board.empty() ? L"" : L" ") + Card();
            out.push_back(std::wstring(L"Dealer: ** Dealing ") + streets[s] + L" ** [" + board +
                          L"]");
            bool betMade = false;
            std::vector<std::wstring> next;
            for (auto& p : stay) {
                int r = Roll(100);
                if (!betMade) {
                    if (r < 60) {
                        out.push_back(L"Dealer: " + p + L" checks");
                    } else {
                        betMade = true;
                        out.push_back(L"Dealer: " + p + L" bets " + Money(1 + Roll(8)));
                    }
                    next.push_back(p);
                } else if (r < 40) {
                    out.push_back(L"Dealer: " + p + L" folds");
                } else if (r < 85) {
                    out.push_back(L"Dealer: " + p + L" calls");
                    next.push_back(p);
                } else {
                    out.push_back(L"Dealer: " + p + L" raises to " + Money(4 + Roll(12)));
                    next.push_back(p);
                }
            }
            stay = next;
            if (stay.size() < 2) break;
        }
        const std::wstring& winner = stay[Roll(stay.size())];
        out.push_back(L"Dealer: " + winner + L" shows [" + Card() + L" " + Card() + L"]");
        out.push_back(L"Dealer: " + winner + L" wins the pot");
        return out;
    }

private:
    static constexpr const wchar_t* kNames[] = {L"Ann",   L"Boris", L"Chen",
                                                L"Dagny", L"Emeka", L"Farah"};
    static constexpr const wchar_t* kChat[] = {L"gl all", L"nice hand", L"ty", L"lol", L"so lucky"};

    int Roll(size_t n) { return static_cast<int>(rng_() % n); }
    std::wstring Card() {
        const wchar_t ranks[] = L"23456789TJQKA";
        const wchar_t suits[] = L"cdhs";
        return {ranks[Roll(13)], suits[Roll(4)]};
    }
    static std::wstring Money(double v) {
        wchar_t buf[32];
        swprintf(buf, 32, L"%.2f", v);
        return buf;
    }

    std::mt19937 rng_;
    int handNo_ = 0;
};

// ---------------------------------------------------------------- state

struct NotesWindow {
    HWND hwnd = nullptr;
    HWND edit = nullptr;
    HWND status = nullptr;
    int activations = 0;
    int chars = 0;
};

struct Table {
    Options opt;
    HWND hwnd = nullptr;
    HWND chat = nullptr;
    HWND bet = nullptr;
    HWND status = nullptr;
    WNDPROC chatProc = nullptr;
    WNDPROC betProc = nullptr;
    WNDPROC notesEditProc = nullptr;
    std::vector<NotesWindow> notes;

    std::deque<std::wstring> pending;  // lines still to be dealt; "" ends a hand
    std::vector<std::vector<std::wstring>> scriptHands;
    size_t nextScriptHand = 0;
    HandGenerator* generator = nullptr;
    int handsLeft = 0;  // hands still to be queued; -1: endless
    int lines = 0;
    int handsDealt = 0;
    int reads = 0;
    int betChars = 0;
    const wchar_t* state = L"waiting";
    bool dealing = false;
    std::atomic<bool> tickPosted{false};
};

Table g;

void UpdateTableStatus() {
    wchar_t buf[160];
    swprintf(buf, 160, L"lines=%d hands=%d reads=%d betchars=%d state=%ls", g.lines, g.handsDealt,
             g.reads, g.betChars, g.state);
    SetWindowTextW(g.status, buf);
}

void UpdateNotesStatus(NotesWindow& n) {
    wchar_t buf[80];
    swprintf(buf, 80, L"activations=%d chars=%d", n.activations, n.chars);
    SetWindowTextW(n.status, buf);
}

NotesWindow* FindNotes(HWND hwnd) {
    for (auto& n : g.notes)
        if (n.hwnd == hwnd || n.edit == hwnd) return &n;
    return nullptr;
}

void AppendChat(const std::wstring& line) {
    int len = GetWindowTextLengthW(g.chat);
    SendMessageW(g.chat, EM_SETSEL, len, len);
    std::wstring text = line + L"\r\n";
    SendMessageW(g.chat, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    ++g.lines;
}

// Queues the next hand; false when there is none left.
bool QueueHand() {
    if (g.handsLeft == 0) return false;
    std::vector<std::wstring> hand;
    if (!g.opt.script.empty()) {
        if (g.nextScriptHand >= g.scriptHands.size()) return false;
        hand = g.scriptHands[g.nextScriptHand++];
    } else {
        hand = g.generator->NextHand();
    }
    if (g.handsLeft > 0) --g.handsLeft;
    for (auto& l : hand) g.pending.push_back(l);
    g.pending.push_back(L"");
    return true;
}

void StartDealing(int hands) {
    g.handsLeft = hands > 0 ? hands : -1;
    if (!g.opt.script.empty() && hands <= 0)
        g.handsLeft = static_cast<int>(g.scriptHands.size() - g.nextScriptHand);
    g.state = L"dealing";
    UpdateTableStatus();
    g.dealing = true;
}

void DealOneLine() {
    if (g.pending.empty() && !QueueHand()) {
        g.dealing = false;
        g.state = L"done";
        UpdateTableStatus();
        return;
    }
    std::wstring line = g.pending.front();
    g.pending.pop_front();
    if (line.empty())
        ++g.handsDealt;  // a pause between hands
    else
        AppendChat(line);
    UpdateTableStatus();
}

// Deals at the pace with posted messages rather than WM_TIMER: a timer message
// is made only when the queue is idle, so a program that keeps sending keys to
// the notes windows would slow the table down. One tick at a time is queued,
// so a table that hung does not deal a burst afterwards.
DWORD WINAPI PaceThread(void*) {
    for (;;) {
        Sleep(static_cast<DWORD>(g.opt.paceMs));
        if (!g.tickPosted.exchange(true)) PostMessageW(g.hwnd, kMsgDealLine, 0, 0);
    }
}

void Hang(int seconds) {
    const wchar_t* before = g.state;
    g.state = L"hung";
    UpdateTableStatus();
    Sleep(static_cast<DWORD>(seconds) * 1000);
    g.state = before;
    UpdateTableStatus();
}

// ---------------------------------------------------------------- window procedures

LRESULT CALLBACK ChatProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_GETTEXT) {
        LRESULT r = CallWindowProcW(g.chatProc, hwnd, msg, wp, lp);
        ++g.reads;
        UpdateTableStatus();
        return r;
    }
    return CallWindowProcW(g.chatProc, hwnd, msg, wp, lp);
}

LRESULT CALLBACK BetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CHAR) {
        ++g.betChars;
        UpdateTableStatus();
    }
    return CallWindowProcW(g.betProc, hwnd, msg, wp, lp);
}

LRESULT CALLBACK NotesEditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CHAR) {
        if (NotesWindow* n = FindNotes(hwnd)) {
            ++n->chars;
            UpdateNotesStatus(*n);
        }
    }
    return CallWindowProcW(g.notesEditProc, hwnd, msg, wp, lp);
}

HFONT UiFont() {
    static HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return font;
}

HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w,
           int h, int id) {
    HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
    return c;
}

LRESULT CALLBACK TableProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            g.chat = Child(hwnd, L"EDIT", L"",
                           WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 10,
                           10, 570, 300, kChatId);
            g.bet = Child(hwnd, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 322, 160,
                          24, kBetId);
            g.status = Child(hwnd, L"STATIC", L"", SS_LEFT, 180, 326, 400, 20, kTableStatusId);
            SendMessageW(g.chat, EM_SETLIMITTEXT, 0, 0);
            g.chatProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(g.chat, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ChatProc)));
            g.betProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(g.bet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BetProc)));
            return 0;
        case WM_ACTIVATE:
            // Like a client's chat input: the focus goes to the bet box.
            if (LOWORD(wp) != WA_INACTIVE) SetFocus(g.bet);
            return 0;
        case kMsgDealLine:
            g.tickPosted = false;
            if (g.dealing) DealOneLine();
            return 0;
        case WM_COMMAND:
            if (LOWORD(wp) == kMenuDeal) StartDealing(0);
            if (LOWORD(wp) == kMenuHang) Hang(kDefaultHangSeconds);
            return 0;
        case WM_HOTKEY:
            if (wp == kHotKeyHang) Hang(kDefaultHangSeconds);
            return 0;
        case kMsgDeal:
            StartDealing(static_cast<int>(wp));
            return 0;
        case kMsgHang:
            Hang(static_cast<int>(wp));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK NotesProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    NotesWindow* n = FindNotes(hwnd);
    switch (msg) {
        case WM_ACTIVATE:
            // The typed keys must reach the edit control, not the frame.
            if (n && LOWORD(wp) != WA_INACTIVE) {
                ++n->activations;
                UpdateNotesStatus(*n);
                SetFocus(n->edit);
            }
            return 0;
        case WM_SIZE:
            if (n && n->edit) {
                int w = LOWORD(lp), h = HIWORD(lp);
                MoveWindow(n->edit, 0, 0, w, h - 22, TRUE);
                MoveWindow(n->status, 4, h - 20, w - 8, 18, TRUE);
            }
            return 0;
        case kMsgClear:
            if (n) {
                SetWindowTextW(n->edit, L"");
                n->activations = 0;
                n->chars = 0;
                UpdateNotesStatus(*n);
            }
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool LoadScript(const std::wstring& path, std::wstring& error) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        error = L"cannot read " + path;
        return false;
    }
    std::string bytes;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got) bytes.append(buf, got);
    CloseHandle(f);
    std::vector<std::wstring> hand;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        if (nl == std::string::npos) nl = bytes.size();
        std::string line = bytes.substr(pos, nl - pos);
        pos = nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            if (!hand.empty()) g.scriptHands.push_back(hand);
            hand.clear();
        } else {
            hand.push_back(Utf8ToWide(line));
        }
    }
    if (!hand.empty()) g.scriptHands.push_back(hand);
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int show) {
    std::wstring error;
    if (!ParseOptions(g.opt, error) ||
        (!g.opt.script.empty() && !LoadScript(g.opt.script, error))) {
        MessageBoxW(nullptr, error.c_str(), L"Demo table", MB_OK);
        return 2;
    }
    if (!g.opt.seedGiven) g.opt.seed = GetTickCount();
    HandGenerator generator(g.opt.seed);
    g.generator = &generator;

    WNDCLASSW wc{};
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpfnWndProc = TableProc;
    wc.lpszClassName = kTableClass;
    RegisterClassW(&wc);
    wc.lpfnWndProc = NotesProc;
    wc.lpszClassName = kNotesClass;
    RegisterClassW(&wc);

    HMENU menu = CreateMenu();
    HMENU tableMenu = CreatePopupMenu();
    AppendMenuW(tableMenu, MF_STRING, kMenuDeal, L"&Deal");
    AppendMenuW(tableMenu, MF_STRING, kMenuHang, L"&Hang for 8 seconds\tCtrl+Alt+H");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(tableMenu), L"&Table");

    // The table stands right of Kibbo's corner, the notes windows at the right
    // edge, so that none of them covers the chat control.
    RECT r{0, 0, 590, 356};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);
    g.hwnd = CreateWindowExW(0, kTableClass, L"Demo table 1 - No Limit Hold'em 0.25/0.50",
                             WS_OVERLAPPEDWINDOW, 240, 40, r.right - r.left, r.bottom - r.top,
                             nullptr, menu, inst, nullptr);
    RegisterHotKey(g.hwnd, kHotKeyHang, MOD_CONTROL | MOD_ALT, 'H');

    AppendChat(L"Dealer: Welcome to demo table 1, No Limit Hold'em 0.25/0.50");
    AppendChat(L"Dealer: Seated: Ann, Boris, Chen, Dagny, Emeka, Farah");
    g.lines = 0;
    UpdateTableStatus();

    int y = 40;
    for (auto& title : g.opt.notesTitles) {
        NotesWindow n;
        n.hwnd = CreateWindowExW(0, kNotesClass, title.c_str(), WS_OVERLAPPEDWINDOW, 900, y, 320,
                                 200, nullptr, nullptr, inst, nullptr);
        // No scroll bar: under Wine its update per typed character costs
        // milliseconds, and the keys would then hold up the whole table.
        n.edit = Child(n.hwnd, L"EDIT", L"", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0, 0,
                       100, 100, kNotesEditId);
        n.status = Child(n.hwnd, L"STATIC", L"", SS_LEFT, 0, 0, 100, 18, kNotesStatusId);
        SendMessageW(n.edit, EM_SETLIMITTEXT, 0, 0);
        g.notes.push_back(n);
        y += 230;
    }
    for (auto& n : g.notes) {
        if (!g.notesEditProc)
            g.notesEditProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(n.edit, GWLP_WNDPROC));
        SetWindowLongPtrW(n.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NotesEditProc));
        RECT rc;
        GetClientRect(n.hwnd, &rc);
        SendMessageW(n.hwnd, WM_SIZE, 0, MAKELPARAM(rc.right, rc.bottom));
        UpdateNotesStatus(n);
        ShowWindow(n.hwnd, SW_SHOWNOACTIVATE);
    }
    ShowWindow(g.hwnd, show);
    SetForegroundWindow(g.hwnd);
    if (!g.opt.wait) StartDealing(g.opt.hands);
    CloseHandle(CreateThread(nullptr, 0, PaceThread, nullptr, 0, nullptr));

    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
