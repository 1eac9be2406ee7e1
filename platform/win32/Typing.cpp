#include "platform/win32/Typing.h"

#include "platform/win32/BoundedMessages.h"
#include "typing/KeystrokeTyping.h"

namespace kibbo::win32 {

bool TypeInto(HWND focus, std::u16string_view text, bool newLineReplaces, const StopFlag& stop) {
    const ULONGLONG deadline = GetTickCount64() + KeysWaitMs(text.size());
    for (char16_t ch : KeysOf(text)) {  // a new line is '\r', as an EDIT takes it
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline || stop.Raised()) return false;
        const UINT wait = static_cast<UINT>(std::min<ULONGLONG>(deadline - now, kKeyTimeoutMs));
        DWORD_PTR ignored = 0;
        const bool taken =
            ch == u'\r' && newLineReplaces
                ? SendBounded(focus, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"\r"), wait,
                              ignored)
                : SendBounded(focus, WM_CHAR, static_cast<WPARAM>(ch), 1, wait, ignored);
        if (!taken) return false;
    }
    return true;
}

}  // namespace kibbo::win32
