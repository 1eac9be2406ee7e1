// A short wait on another program's thread that keeps answering the
// messages other threads send to ours.
#pragma once

#include <algorithm>

#include "platform/win32/WindowsApi.h"

namespace kibbo::win32 {

// Waits up to timeoutMs for done() while answering the messages that other
// threads send to ours (activation changes are among them), so that nobody
// waits on us while we wait on them. Posted messages stay queued.
template <typename Done>
bool WaitFor(DWORD timeoutMs, Done done) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        const DWORD slice = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 10));
        MsgWaitForMultipleObjectsEx(0, nullptr, slice, QS_SENDMESSAGE, 0);
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // runs sent messages
    }
}

}  // namespace kibbo::win32
