#include "platform/win32/Typing.h"

#include <algorithm>

#include "platform/win32/BoundedMessages.h"

namespace kibbo::win32 {

namespace {

// One character may take this long to be taken by the target's thread, and
// the whole text gets a deadline that grows with its length. They tell a
// program that has stopped answering from one that is only slow: on a busy
// machine (both cores loaded) a cross-process character under Wine was seen
// to take 20 ms and more on average, and a tighter deadline then cut
// summaries in half, leaving a broken summary in the notes window. Typing
// runs on the helper thread, so our window answers meanwhile.
constexpr UINT kKeyTimeoutMs = 1000;
constexpr DWORD KeysWaitMs(std::size_t chars) {
    return 2000 + static_cast<DWORD>(std::min<std::size_t>(chars, 10000) * 100);
}

}  // namespace

bool TypeInto(HWND focus, std::u16string_view text) {
    const ULONGLONG deadline = GetTickCount64() + KeysWaitMs(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t ch = text[i];
        if (ch == u'\n') {
            if (i > 0 && text[i - 1] == u'\r') continue;  // CR LF is one new line
            ch = u'\r';                                   // an EDIT's new line
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        const UINT wait = static_cast<UINT>(std::min<ULONGLONG>(deadline - now, kKeyTimeoutMs));
        DWORD_PTR ignored = 0;
        if (!SendBounded(focus, WM_CHAR, static_cast<WPARAM>(ch), 1, wait, ignored)) return false;
    }
    return true;
}

}  // namespace kibbo::win32
