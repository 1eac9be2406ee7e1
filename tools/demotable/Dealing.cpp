// The table's play: the chat that grows line by line, the log of what was
// dealt, the notes cycle and the hang.
#include <algorithm>
#include <cwchar>

#include "Table.h"
#include "Text.h"

namespace demotable {

Table g;

void UpdateTableStatus() {
    wchar_t buf[300];
    swprintf(buf, 300,
             L"lines=%d chatlines=%d dropped=%d hands=%d reads=%d readms=%d betchars=%d clicks=%d "
             L"activations=%d clicktick=%lu activetick=%lu infront=%d state=%ls",
             g.lines, g.chatLines, g.dropped, g.handsDealt, g.reads, g.readMs, g.betChars, g.clicks,
             g.activations, g.clickTick, g.activeTick, g.activeInFront ? 1 : 0, g.state);
    SetWindowTextW(g.status, buf);
}

void UpdateNotesStatus(NotesWindow& n) {
    wchar_t buf[200];
    const int burstMs = static_cast<int>(n.lastKey - n.burstStart);
    if (n.loop)
        swprintf(buf, 200,
                 L"activations=%d chars=%d holds=%d sent=%d shortcuts=%d queued=%d burstkeys=%d "
                 L"burstms=%d",
                 n.activations, n.chars, static_cast<int>(n.held.size()), n.sent, n.shortcuts,
                 n.queued, n.burstKeys, burstMs);
    else
        swprintf(buf, 200, L"activations=%d chars=%d burstkeys=%d burstms=%d", n.activations,
                 n.chars, n.burstKeys, burstMs);
    SetWindowTextW(
        n.status,
        (buf + (L" activetick=" + std::to_wstring(n.activeTick)) + OddNotesStatus(n) +
         (n.reports == 0 ? L""
                         : L" reports=" + std::to_wstring(n.reports) + L" selstart=" +
                               std::to_wstring(n.selStart) + L" selend=" +
                               std::to_wstring(n.selEnd) + L" length=" + std::to_wstring(n.length)))
            .c_str());
}

void CountKey(NotesWindow& n) {
    const ULONGLONG now = GetTickCount64();
    if (n.burstKeys == 0 || now - n.lastKey > kBurstGapMs) {
        n.burstStart = now;
        n.burstKeys = 0;
    }
    ++n.burstKeys;
    n.lastKey = now;
}

NotesWindow* FindNotes(HWND hwnd) {
    for (auto& n : g.notes)
        if (hwnd && (n.hwnd == hwnd || n.edit == hwnd)) return &n;
    return nullptr;
}

// With --chat-lines, drops the oldest lines so that `incoming` more fit into
// what the chat keeps, as a client with a history limit does: the text from
// the start to the first line kept is selected and replaced by nothing. The
// chat does not wrap its lines then, so that a line of the control is a line
// of the chat.
void DropOldest(int incoming) {
    const int drop = std::min(g.chatLines, g.chatLines + incoming - g.opt.chatLines);
    if (drop <= 0) return;
    const LRESULT firstKept =
        drop == g.chatLines ? -1  // all of it
                            : SendMessageW(g.chat, EM_LINEINDEX, static_cast<WPARAM>(drop), 0);
    SendMessageW(g.chat, EM_SETSEL, 0, firstKept);
    SendMessageW(g.chat, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
    g.chatLines -= drop;
    g.dropped += drop;
}

// Appends lines, each ending in CR LF, in one edit of the chat. With
// --chat-lines the oldest lines go first, in the same message (a reader sees
// the chat before or after both), and the chat is drawn once, after both.
void AppendChat(const std::vector<std::wstring>& lines) {
    if (lines.empty()) return;
    const bool trims = g.opt.chatLines > 0;
    const bool hold = trims || g.opt.holdDrawingMs > 0;
    // Lines beyond what the chat keeps would go out with the same edit.
    const size_t skip = trims ? lines.size() - std::min<size_t>(lines.size(), g.opt.chatLines) : 0;
    std::wstring text;
    for (size_t i = skip; i < lines.size(); ++i) text += lines[i] + L"\r\n";
    if (hold) SendMessageW(g.chat, WM_SETREDRAW, FALSE, 0);
    if (trims) {
        DropOldest(static_cast<int>(lines.size() - skip));
        g.dropped += static_cast<int>(skip);
    }
    // A RichEdit reports a longer length than its positions count (a line end
    // is one position): the selection is cut at the end.
    int len = GetWindowTextLengthW(g.chat);
    SendMessageW(g.chat, EM_SETSEL, len, len);
    SendMessageW(g.chat, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    g.lines += static_cast<int>(lines.size());
    g.chatLines += static_cast<int>(lines.size() - skip);
    if (g.opt.holdDrawingMs > 0) {
        SetTimer(g.hwnd, kTimerHoldDrawing, static_cast<UINT>(g.opt.holdDrawingMs), nullptr);
    } else if (hold) {
        HoldDrawingTimer(kTimerHoldDrawing);
    }
}

bool HoldDrawingTimer(WPARAM timer) {
    if (timer != kTimerHoldDrawing) return false;
    KillTimer(g.hwnd, kTimerHoldDrawing);
    SendMessageW(g.chat, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(g.chat, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
    return true;
}

void AppendChat(const std::wstring& line) { AppendChat(std::vector<std::wstring>{line}); }

void LogLine(const ChatLine& l) {
    if (!g.log) return;
    std::string row = WideToUtf8(l.street + L"\t" + l.player + L"\t" + l.action + L"\t" + l.text);
    std::fprintf(g.log, "%s\n", row.c_str());
    std::fflush(g.log);
}

// Earlier play from a generator of its own: whole hands until the text holds
// at least `chars` characters, set in one go before the table opens. A chat
// with --chat-lines gets only the last lines of that play, as many as it keeps.
std::wstring EarlierPlay(size_t chars, std::uint32_t seed, int* lines) {
    HandGenerator earlier(seed);
    std::wstring text;
    text.reserve(chars + 4096);
    *lines = 0;
    while (text.size() < chars)
        for (const ChatLine& l : earlier.NextHand()) text += l.text + L"\r\n", ++*lines;
    return text;
}

void PrefillChat(size_t chars, std::uint32_t seed) {
    int lines = 0;
    std::wstring text = EarlierPlay(chars, seed, &lines);
    if (g.opt.chatLines > 0 && lines > g.opt.chatLines) {
        size_t from = text.size();  // the start of the first line kept
        for (int kept = 0; kept <= g.opt.chatLines; ++kept) from = text.rfind(L'\n', from - 1);
        text.erase(0, from + 1);
        lines = g.opt.chatLines;
    }
    SetWindowTextW(g.chat, text.c_str());
    g.chatLines = lines;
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

void Stop() {
    g.dealing = false;
    g.pending.clear();
    g.handsLeft = 0;
    g.state = L"done";
    UpdateTableStatus();
    KillTimer(g.hwnd, kTimerNotesCycle);
    g.busy = false;  // with --busy-table: answering again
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
        Sleep(static_cast<DWORD>(g.opt.editEveryMs > 0 ? g.opt.editEveryMs : g.opt.paceMs));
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

}  // namespace demotable
