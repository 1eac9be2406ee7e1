#include "PlayersView.h"

#include <commctrl.h>

#include "Desktop.h"

namespace e2e {
namespace {

// Memory in another process, for the common controls' messages whose
// pointers the system does not carry across processes.
class RemoteMemory {
public:
    RemoteMemory(HANDLE process, size_t size)
        : process_(process),
          at_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
    ~RemoteMemory() {
        if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    bool Ok() const { return at_ != nullptr; }
    char* At(size_t offset = 0) const { return static_cast<char*>(at_) + offset; }
    bool Write(size_t offset, const void* from, size_t size) const {
        SIZE_T done = 0;
        return WriteProcessMemory(process_, At(offset), from, size, &done) && done == size;
    }
    bool Read(size_t offset, void* to, size_t size) const {
        SIZE_T done = 0;
        return ReadProcessMemory(process_, At(offset), to, size, &done) && done == size;
    }

private:
    HANDLE process_;
    void* at_;
};

// A message with a bounded wait; nullopt when the window did not answer.
std::optional<LRESULT> Ask(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutW(h, msg, wp, lp, SMTO_ABORTIFHUNG, 2000, &r)) return std::nullopt;
    return static_cast<LRESULT>(r);
}

}  // namespace

bool PlayersView::Find(HANDLE kibbo, DWORD pid, int ms) {
    kibbo_ = kibbo;
    hwnd = WaitTop(pid, nullptr, kPlayersTitle.c_str(), ms);
    if (!hwnd) return false;
    const std::vector<HWND> lists = Children(hwnd, WC_LISTVIEWW);
    list = lists.size() == 1 ? lists[0] : nullptr;
    const std::optional<LRESULT> h = list ? Ask(list, LVM_GETHEADER, 0, 0) : std::nullopt;
    header = h ? reinterpret_cast<HWND>(*h) : nullptr;
    return list != nullptr && header != nullptr;
}

std::vector<HeaderItem> PlayersView::Header() const {
    constexpr size_t kTextChars = 64;
    const size_t textAt = sizeof(HDITEMW), rectAt = textAt + kTextChars * sizeof(wchar_t);
    RemoteMemory remote(kibbo_, rectAt + sizeof(RECT));
    const std::optional<LRESULT> count = Ask(header, HDM_GETITEMCOUNT, 0, 0);
    if (!remote.Ok() || !count || *count <= 0) return {};
    std::vector<HeaderItem> items;
    for (int i = 0; i < *count; ++i) {
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_ORDER;
        item.pszText = reinterpret_cast<wchar_t*>(remote.At(textAt));
        item.cchTextMax = static_cast<int>(kTextChars);
        wchar_t text[kTextChars] = {};
        RECT r{};
        if (!remote.Write(0, &item, sizeof item) || !remote.Write(textAt, text, sizeof text) ||
            Ask(header, HDM_GETITEMW, static_cast<WPARAM>(i),
                reinterpret_cast<LPARAM>(remote.At())) != 1 ||
            Ask(header, HDM_GETITEMRECT, static_cast<WPARAM>(i),
                reinterpret_cast<LPARAM>(remote.At(rectAt))) != 1 ||
            !remote.Read(0, &item, sizeof item) || !remote.Read(textAt, text, sizeof text) ||
            !remote.Read(rectAt, &r, sizeof r))
            return {};
        text[kTextChars - 1] = L'\0';
        MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&r), 2);
        if (item.iOrder < 0) return {};
        if (items.size() <= static_cast<size_t>(item.iOrder)) items.resize(item.iOrder + 1);
        items[static_cast<size_t>(item.iOrder)] = {text, r};
    }
    return items;
}

CopiedRows PlayersView::Copy() const {
    CopiedRows out;
    const DWORD before = GetClipboardSequenceNumber();
    const auto sent = Clock::now();
    if (!XdoTool("key ctrl+a ctrl+c")) return out;
    out.copied = WaitFor(
        5000, [&] { return GetClipboardSequenceNumber() != before; }, 5);
    out.ms = MsSince(sent);
    if (!out.copied) return out;
    out.text = ClipboardText().value_or(L"");
    out.x = XClipboardText();
    return out;
}

}  // namespace e2e
