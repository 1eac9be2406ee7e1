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
//     status      STATIC, id 102: "lines=N hands=N reads=N readms=N betchars=N
//                 state=S" (readms: time the chat took to copy its text for
//                 the last WM_GETTEXT; S: waiting, dealing, done, hung)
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
//   WM_APP + 5  stop: deal no further line, open every notes window that the
//               cycle has closed and stop the cycle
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
//   --prefill MB     the chat already holds about MB megabytes (million
//                    characters) of earlier generated play when the table opens
//   --log FILE       write every dealt line to FILE (UTF-8), after the street,
//                    player and action word that the generator meant by it:
//                    "street<TAB>player<TAB>action<TAB>line" (empty fields for
//                    lines that are no action, and for scripted lines); and
//                    every WM_GETTEXT of the chat: "read<TAB>buffer
//                    size<TAB>characters copied<TAB>N ms"
//   --catch-up       deal by the clock: a tick deals every line that is due
//                    since the deal started, in one edit of the chat (a chat
//                    of many megabytes is slow to edit under Wine)
//   --notes-cycle MS every MS milliseconds the next notes window in turn
//                    closes, or opens again when the cycle had closed it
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
constexpr UINT kMsgStop = WM_APP + 5;

constexpr UINT kMsgDealLine = WM_APP + 4;  // from the pace thread
constexpr int kHotKeyHang = 1;
constexpr int kMenuDeal = 1001;
constexpr int kMenuHang = 1002;
constexpr int kDefaultHangSeconds = 8;
constexpr UINT_PTR kTimerNotesCycle = 1;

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
    int prefillMb = 0;
    std::wstring log;
    int notesCycleMs = 0;
    bool catchUp = false;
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
        } else if (a == L"--prefill" && value(v)) {
            o.prefillMb = std::max(0, _wtoi(v.c_str()));
        } else if (a == L"--log" && value(v)) {
            o.log = v;
        } else if (a == L"--catch-up") {
            o.catchUp = true;
        } else if (a == L"--notes-cycle" && value(v)) {
            o.notesCycleMs = std::max(0, _wtoi(v.c_str()));
        } else if (ok) {
            error = L"unknown option " + a;
            ok = false;
        }
    }
    LocalFree(argv);
    return ok;
}

// ---------------------------------------------------------------- hands

// One chat line, with what the generator meant by it when it is an action.
struct ChatLine {
    std::wstring text;
    std::wstring street, player, action;  // empty for other lines
};

// Plays hold'em hands between six players and writes them as the dealer's
// chat lines. Only the lines matter: who wins is decided by a coin.
class HandGenerator {
public:
    explicit HandGenerator(std::uint32_t seed) : rng_(seed) {}

    std::vector<ChatLine> NextHand() {
        std::vector<ChatLine> out;
        std::wstring street;
        auto say = [&](const std::wstring& text) { out.push_back({text, L"", L"", L""}); };
        auto act = [&](const std::wstring& p, const std::wstring& action,
                       const std::wstring& rest = L"") {
            out.push_back({L"Dealer: " + p + L" " + action + (rest.empty() ? L"" : L" " + rest),
                           street, p, action});
        };
        ++handNo_;
        const int n = static_cast<int>(std::size(kNames));
        const int button = handNo_ % n;
        auto seat = [&](int k) { return std::wstring(kNames[(button + k) % n]); };
        wchar_t buf[128];
        swprintf(buf, 128, L"Dealer: Hand #%d, %ls has the button", 4100 + handNo_,
                 seat(0).c_str());
        say(buf);
        say(L"Dealer: " + seat(1) + L" posts small blind 0.25");
        say(L"Dealer: " + seat(2) + L" posts big blind 0.50");
        say(L"Dealer: ** Dealing down cards **");
        street = L"preflop";

        std::vector<std::wstring> in;
        for (int k = 3; k < 3 + n; ++k) in.push_back(seat(k));
        double bet = 0.50;
        bool raised = false;
        std::vector<std::wstring> stay;
        for (auto& p : in) {
            int r = Roll(100);
            if (r < 45) {
                act(p, L"folds");
            } else if (r < 80 || raised) {
                if (bet == 0.50 && p == seat(2)) {
                    act(p, L"checks");
                } else {
                    act(p, L"calls", Money(bet));
                }
                stay.push_back(p);
            } else {
                bet *= 3;
                raised = true;
                act(p, L"raises", L"to " + Money(bet));
                stay.push_back(p);
            }
            if (Roll(100) < 4) say(p + L": " + kChat[Roll(std::size(kChat))]);
        }
        if (stay.size() < 2) {
            say(L"Dealer: " + (stay.empty() ? seat(2) : stay[0]) + L" wins " + Money(bet + 0.75));
            return out;
        }
        const wchar_t* streets[] = {L"Flop", L"Turn", L"River"};
        const wchar_t* streetNames[] = {L"flop", L"turn", L"river"};
        std::wstring board;
        for (int s = 0; s < 3; ++s) {
            int cards = s == 0 ? 3 : 1;
            for (int c = 0; c < cards; ++c) board += (board.empty() ? L"" : L" ") + Card();
            say(std::wstring(L"Dealer: ** Dealing ") + streets[s] + L" ** [" + board + L"]");
            street = streetNames[s];
            bool betMade = false;
            std::vector<std::wstring> next;
            for (auto& p : stay) {
                int r = Roll(100);
                if (!betMade) {
                    if (r < 60) {
                        act(p, L"checks");
                    } else {
                        betMade = true;
                        act(p, L"bets", Money(1 + Roll(8)));
                    }
                    next.push_back(p);
                } else if (r < 40) {
                    act(p, L"folds");
                } else if (r < 85) {
                    act(p, L"calls");
                    next.push_back(p);
                } else {
                    act(p, L"raises", L"to " + Money(4 + Roll(12)));
                    next.push_back(p);
                }
            }
            stay = next;
            if (stay.size() < 2) break;
        }
        const std::wstring& winner = stay[Roll(stay.size())];
        say(L"Dealer: " + winner + L" shows [" + Card() + L" " + Card() + L"]");
        say(L"Dealer: " + winner + L" wins the pot");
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
    std::wstring title;
    int top = 0;
    HWND hwnd = nullptr;  // null while the notes cycle has it closed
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

    std::deque<ChatLine> pending;  // lines still to be dealt; an empty one ends a hand
    std::vector<std::vector<std::wstring>> scriptHands;
    FILE* log = nullptr;
    ULONGLONG dealStart = 0;  // for --catch-up
    long long slotsDealt = 0;
    size_t nextCycled = 0;  // the notes window that the cycle takes next
    size_t nextScriptHand = 0;
    HandGenerator* generator = nullptr;
    int handsLeft = 0;  // hands still to be queued; -1: endless
    int lines = 0;
    int handsDealt = 0;
    int reads = 0;
    int readMs = 0;  // how long the chat took to copy its text for the last read
    int betChars = 0;
    const wchar_t* state = L"waiting";
    bool dealing = false;
    std::atomic<bool> tickPosted{false};
};

Table g;

void UpdateTableStatus() {
    wchar_t buf[160];
    swprintf(buf, 160, L"lines=%d hands=%d reads=%d readms=%d betchars=%d state=%ls", g.lines,
             g.handsDealt, g.reads, g.readMs, g.betChars, g.state);
    SetWindowTextW(g.status, buf);
}

void UpdateNotesStatus(NotesWindow& n) {
    wchar_t buf[80];
    swprintf(buf, 80, L"activations=%d chars=%d", n.activations, n.chars);
    SetWindowTextW(n.status, buf);
}

NotesWindow* FindNotes(HWND hwnd) {
    for (auto& n : g.notes)
        if (hwnd && (n.hwnd == hwnd || n.edit == hwnd)) return &n;
    return nullptr;
}

// Appends lines, each ending in CR LF, in one edit of the chat.
void AppendChat(const std::vector<std::wstring>& lines) {
    if (lines.empty()) return;
    std::wstring text;
    for (auto& l : lines) text += l + L"\r\n";
    int len = GetWindowTextLengthW(g.chat);
    SendMessageW(g.chat, EM_SETSEL, len, len);
    SendMessageW(g.chat, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    g.lines += static_cast<int>(lines.size());
}

void AppendChat(const std::wstring& line) { AppendChat(std::vector<std::wstring>{line}); }

std::string WideToUtf8(const std::wstring& w) {
    if (w.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

void LogLine(const ChatLine& l) {
    if (!g.log) return;
    std::string row = WideToUtf8(l.street + L"\t" + l.player + L"\t" + l.action + L"\t" + l.text);
    std::fprintf(g.log, "%s\n", row.c_str());
    std::fflush(g.log);
}

// Earlier play from a generator of its own: whole hands until the text holds
// at least `chars` characters, set in one go before the table opens.
void PrefillChat(size_t chars, std::uint32_t seed) {
    HandGenerator earlier(seed);
    std::wstring text;
    text.reserve(chars + 4096);
    while (text.size() < chars)
        for (const ChatLine& l : earlier.NextHand()) text += l.text + L"\r\n";
    SetWindowTextW(g.chat, text.c_str());
}

// Queues the next hand; false when there is none left.
bool QueueHand() {
    if (g.handsLeft == 0) return false;
    std::vector<ChatLine> hand;
    if (!g.opt.script.empty()) {
        if (g.nextScriptHand >= g.scriptHands.size()) return false;
        for (auto& text : g.scriptHands[g.nextScriptHand++]) hand.push_back({text, L"", L"", L""});
    } else {
        hand = g.generator->NextHand();
    }
    if (g.handsLeft > 0) --g.handsLeft;
    for (auto& l : hand) g.pending.push_back(l);
    g.pending.push_back({});
    return true;
}

void StartDealing(int hands) {
    g.handsLeft = hands > 0 ? hands : -1;
    if (!g.opt.script.empty() && hands <= 0)
        g.handsLeft = static_cast<int>(g.scriptHands.size() - g.nextScriptHand);
    g.state = L"dealing";
    UpdateTableStatus();
    g.dealing = true;
    g.dealStart = GetTickCount64();
    g.slotsDealt = 0;
}

// Deals the next `slots` lines (a pause between hands takes one slot too) in
// one edit of the chat.
void DealLines(int slots) {
    std::vector<std::wstring> lines;
    for (int i = 0; i < slots; ++i) {
        if (g.pending.empty() && !QueueHand()) {
            g.dealing = false;
            g.state = L"done";
            break;
        }
        ChatLine line = g.pending.front();
        g.pending.pop_front();
        if (line.text.empty()) {
            ++g.handsDealt;
        } else {
            lines.push_back(line.text);
            LogLine(line);
        }
    }
    AppendChat(lines);
    UpdateTableStatus();
}

// With --catch-up, a tick deals every line that is due by the clock since the
// deal started, so that the pace holds while the chat is slow to edit.
int SlotsDue() {
    if (!g.opt.catchUp) return 1;
    const long long due = static_cast<long long>(GetTickCount64() - g.dealStart) / g.opt.paceMs;
    return static_cast<int>(std::clamp<long long>(due - g.slotsDealt, 0, 200));
}

void OpenNotes(NotesWindow& n);

void Stop() {
    g.dealing = false;
    g.pending.clear();
    g.handsLeft = 0;
    g.state = L"done";
    UpdateTableStatus();
    KillTimer(g.hwnd, kTimerNotesCycle);
    for (auto& n : g.notes)
        if (!n.hwnd) OpenNotes(n);
}

// The notes cycle: the next window in turn closes, or opens again.
void CycleNotes() {
    if (g.notes.empty()) return;
    NotesWindow& n = g.notes[g.nextCycled++ % g.notes.size()];
    if (n.hwnd)
        DestroyWindow(n.hwnd);
    else
        OpenNotes(n);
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
        const ULONGLONG start = GetTickCount64();
        LRESULT r = CallWindowProcW(g.chatProc, hwnd, msg, wp, lp);
        g.readMs = static_cast<int>(GetTickCount64() - start);
        ++g.reads;
        if (g.log) {
            std::fprintf(g.log, "read\t%llu\t%lld\t%d ms\n", static_cast<unsigned long long>(wp),
                         static_cast<long long>(r), g.readMs);
            std::fflush(g.log);
        }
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
            if (g.dealing) {
                int slots = SlotsDue();
                g.slotsDealt += slots;
                if (slots > 0) DealLines(slots);
            }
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
        case kMsgStop:
            Stop();
            return 0;
        case WM_TIMER:
            if (wp == kTimerNotesCycle) CycleNotes();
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
        case WM_NCDESTROY:
            if (n) n->hwnd = n->edit = n->status = nullptr;
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void OpenNotes(NotesWindow& n) {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    n.activations = n.chars = 0;
    n.hwnd = CreateWindowExW(0, kNotesClass, n.title.c_str(), WS_OVERLAPPEDWINDOW, 900, n.top, 320,
                             200, nullptr, nullptr, inst, nullptr);
    // No scroll bar: under Wine its update per typed character costs
    // milliseconds, and the keys would then hold up the whole table.
    n.edit = Child(n.hwnd, L"EDIT", L"", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0, 0, 100,
                   100, kNotesEditId);
    n.status = Child(n.hwnd, L"STATIC", L"", SS_LEFT, 0, 0, 100, 18, kNotesStatusId);
    SendMessageW(n.edit, EM_SETLIMITTEXT, 0, 0);
    if (!g.notesEditProc)
        g.notesEditProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(n.edit, GWLP_WNDPROC));
    SetWindowLongPtrW(n.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NotesEditProc));
    RECT rc;
    GetClientRect(n.hwnd, &rc);
    SendMessageW(n.hwnd, WM_SIZE, 0, MAKELPARAM(rc.right, rc.bottom));
    UpdateNotesStatus(n);
    ShowWindow(n.hwnd, SW_SHOWNOACTIVATE);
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

    if (g.opt.prefillMb > 0)
        PrefillChat(static_cast<size_t>(g.opt.prefillMb) * 1000000, g.opt.seed + 1);
    if (!g.opt.log.empty() && !(g.log = _wfopen(g.opt.log.c_str(), L"wb"))) {
        MessageBoxW(nullptr, (L"cannot write " + g.opt.log).c_str(), L"Demo table", MB_OK);
        return 2;
    }
    AppendChat(L"Dealer: Welcome to demo table 1, No Limit Hold'em 0.25/0.50");
    AppendChat(L"Dealer: Seated: Ann, Boris, Chen, Dagny, Emeka, Farah");
    g.lines = 0;
    UpdateTableStatus();

    int y = 40;
    for (auto& title : g.opt.notesTitles) {
        NotesWindow n;
        n.title = title;
        n.top = y;
        g.notes.push_back(n);
        y += 230;
    }
    for (auto& n : g.notes) OpenNotes(n);
    ShowWindow(g.hwnd, show);
    SetForegroundWindow(g.hwnd);
    if (!g.opt.wait) StartDealing(g.opt.hands);
    if (g.opt.notesCycleMs > 0)
        SetTimer(g.hwnd, kTimerNotesCycle, static_cast<UINT>(g.opt.notesCycleMs), nullptr);
    CloseHandle(CreateThread(nullptr, 0, PaceThread, nullptr, 0, nullptr));

    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
