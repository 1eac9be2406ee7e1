// Chat-only windows (--chat-windows N): small windows "Demo chat K", each with
// a chat that holds dealer lines and gains one every second, so that Kibbo can
// be pointed at many chats at once. Their title counts the reads of the chat:
// "Demo chat K reads=N".
#include <windows.h>

#include <string>
#include <vector>

#include "Table.h"

namespace demotable {
namespace {

constexpr wchar_t kChatWindowClass[] = L"KibboDemoChat";
constexpr UINT_PTR kTimerChatLine = 11;

struct ChatWindow {
    int number = 0;
    HWND hwnd = nullptr;
    HWND chat = nullptr;
    // The EDIT control's own procedure, to which ChatEditProc hands every message it receives for
    // this chat.
    WNDPROC chatProc = nullptr;
    int reads = 0;
};
// Find returns pointers into this vector and OpenChatWindows holds references to its elements, so
// it must not grow once windows exist.
std::vector<ChatWindow> g_chats;

// Accepts either the outer window or its chat. Messages that arrive while CreateWindowExW is still
// running find no entry, because the handle is stored only afterwards; callers therefore check for
// null.
ChatWindow* Find(HWND h) {
    for (ChatWindow& c : g_chats)
        if (c.hwnd == h || c.chat == h) return &c;
    return nullptr;
}

void ShowReads(ChatWindow& c) {
    SetWindowTextW(
        c.hwnd, (L"Demo chat " + std::to_wstring(c.number) + L" reads=" + std::to_wstring(c.reads))
                    .c_str());
}

// Puts an empty selection at the end and replaces it, which inserts the line without rewriting the
// text. It asks only for the length, not the text, so appending does not raise the read count.
void Append(HWND chat, const std::wstring& line) {
    const LRESULT end = SendMessageW(chat, WM_GETTEXTLENGTH, 0, 0);
    SendMessageW(chat, EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageW(chat, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>((line + L"\r\n").c_str()));
}

LRESULT CALLBACK ChatEditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    ChatWindow* c = Find(hwnd);
    if (!c) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_GETTEXT) {
        // Counted before the control answers, so the title already includes this read when the
        // reader gets its text.
        ++c->reads;
        ShowReads(*c);
    }
    return CallWindowProcW(c->chatProc, hwnd, msg, wp, lp);
}

LRESULT CALLBACK ChatWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER && wp == kTimerChatLine) {
        if (ChatWindow* c = Find(hwnd)) Append(c->chat, L"Dealer: Kofi folds");
        return 0;
    }
    if (msg == WM_SIZE) {
        if (ChatWindow* c = Find(hwnd)) MoveWindow(c->chat, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

void OpenChatWindows(HINSTANCE inst) {
    if (g.opt.chatWindows <= 0) return;
    WNDCLASSW wc{};
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpfnWndProc = ChatWindowProc;
    wc.lpszClassName = kChatWindowClass;
    RegisterClassW(&wc);
    g_chats.resize(static_cast<size_t>(g.opt.chatWindows));  // no reallocation after this
    // The eighth window has i = 7 and lands at x = 240 + 205 * 2 = 650, y = 480 + 135 = 615.
    for (int i = 0; i < g.opt.chatWindows; ++i) {
        ChatWindow& c = g_chats[static_cast<size_t>(i)];
        c.number = i + 1;
        // Five to a row, below the table.
        c.hwnd = CreateWindowExW(0, kChatWindowClass, L"", WS_OVERLAPPEDWINDOW, 240 + 205 * (i % 5),
                                 480 + 135 * (i / 5), 200, 130, nullptr, nullptr, inst, nullptr);
        // WM_SIZE keeps the chat filling the client area later on; its first size has to be taken
        // from the parent here.
        RECT r{};
        GetClientRect(c.hwnd, &r);
        c.chat = CreateWindowExW(
            0, L"EDIT", L"",
            WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 0, 0,
            r.right, r.bottom, c.hwnd, nullptr, inst, nullptr);
        // c.chat is already set at this point, so Find recognises the control as soon as
        // ChatEditProc starts to receive its messages.
        c.chatProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(c.chat, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ChatEditProc)));
        Append(c.chat, L"Dealer: Welcome to chat " + std::to_wstring(c.number));
        Append(c.chat, L"Dealer: ** Dealing down cards **");
        ShowReads(c);
        // Shown without activation, so that opening many windows does not take the focus away from
        // the table.
        ShowWindow(c.hwnd, SW_SHOWNOACTIVATE);
        SetTimer(c.hwnd, kTimerChatLine, 1000, nullptr);
    }
}

}  // namespace demotable
