// The platform's pop-up menu: made from the items, shown where it was asked
// for, and destroyed once a choice was made or the menu was closed.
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

std::optional<std::size_t> Win32OwnWindow::ShowMenu(const std::vector<MenuItem>& items,
                                                    std::optional<Point> at) {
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

    POINT pt{};
    if (at) {
        pt = {at->x, at->y};
    } else {
        // From the keyboard: at the top-left corner of the window's client area.
        ClientToScreen(window_, &pt);
    }
    ModalLoop modal(loops_);
    const UINT command = static_cast<UINT>(TrackPopupMenuEx(
        menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, pt.x,
        pt.y, window_, nullptr));
    DestroyMenu(menu);
    if (command == 0 || command > items.size()) return std::nullopt;
    return command - 1;
}

}  // namespace kibbo::win32
