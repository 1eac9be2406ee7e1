// Waiting on other programs without leaving our own window unanswered: the
// helper thread that runs such waits, and the wait that keeps answering the
// messages other threads send to ours.
#pragma once

#include <algorithm>
#include <functional>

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

// Marks the time that one of our own modal loops runs on this thread: a
// pop-up menu or a message box. Such a loop takes the keyboard and the mouse
// from the queue itself (the arrow keys of a menu, Enter on a message box),
// and the timer ticks it lets through wait on other programs. While it runs,
// those waits leave every input message queued for it.
class ModalLoop {
public:
    ModalLoop() { ++depth_; }
    ~ModalLoop() { --depth_; }
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
    static bool Running() { return depth_ > 0; }

private:
    static inline thread_local int depth_ = 0;
};

// Runs job on a helper thread and takes this thread's messages until it is
// done, so that our window (`own`, for its dialog keys) still answers the
// user while the job waits on another program. Inside one of our modal
// loops it answers only sent messages and paints, and leaves the rest queued
// for that loop. Called from inside such a wait, it runs the job here.
//
// When the program's quit message comes meanwhile (our window was closed),
// every wait on other programs is told to stop (WaitsStopped), and the job is
// given kQuitWaitMs to return; a job still held by another program then is
// not waited for: the process ends at once with the quit message's code.
void RunAndPump(const std::function<void()>& job, HWND own);

inline constexpr DWORD kQuitWaitMs = 1000;

// Whether the program is ending: a job stops typing, activating and waiting
// on other programs as soon as it sees this.
bool WaitsStopped();
// The program is ending (our window is being closed): from now on every
// wait on other programs stops.
void StopWaits();

}  // namespace kibbo::win32
