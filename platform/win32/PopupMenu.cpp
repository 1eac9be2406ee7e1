// The pop-up menus of the program's windows, and where the main window's
// opens.
#include "platform/win32/PopupMenu.h"

#include "platform/win32/ModalLoop.h"
#include "platform/win32/Win32Platform.h"

namespace kibbo::win32 {

namespace {

// An "&" in a menu text would underline the next letter: double it. The
// item's access key gets the one "&" before it.
std::u16string Literal(const std::u16string& text, std::optional<std::size_t> accessKey) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (accessKey && *accessKey == i) out.push_back(u'&');
        out.push_back(text[i]);
        if (text[i] == u'&') out.push_back(u'&');
    }
    return out;
}

}  // namespace

std::optional<std::size_t> TrackOwnMenu(HWND owner, const std::vector<MenuItem>& items, POINT at,
                                        ModalLoops& loops) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return std::nullopt;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        if (item.separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT flags =
            MF_STRING | (item.greyed ? MF_GRAYED : 0u) | (item.checked ? MF_CHECKED : 0u);
        const std::u16string text = Literal(item.text, item.accessKey);
        AppendMenuW(menu, flags, i + 1, Wide(text));  // 0 is "no choice"
    }
    ModalLoop modal(loops);
    const UINT command = static_cast<UINT>(TrackPopupMenuEx(
        menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, at.x,
        at.y, owner, nullptr));
    DestroyMenu(menu);
    if (command == 0 || command > items.size()) return std::nullopt;
    return command - 1;
}

std::optional<std::size_t> Win32OwnWindow::ShowMenu(const std::vector<MenuItem>& items,
                                                    std::optional<Point> at) {
    POINT pt{};
    if (at) {
        pt = {at->x, at->y};
    } else {
        // From the keyboard: at the top-left corner of the window's client area.
        ClientToScreen(window_, &pt);
    }
    return TrackOwnMenu(window_, items, pt, loops_);
}

}  // namespace kibbo::win32
