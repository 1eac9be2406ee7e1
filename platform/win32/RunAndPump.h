// Waiting on other programs without leaving our own window unanswered: the
// job runs on a helper thread while the window's thread takes its messages.
#pragma once

#include <functional>

#include "platform/win32/WindowsApi.h"

namespace kibbo::win32 {

// Runs job on a helper thread and takes this thread's messages until it is
// done, so that our window (`own`, for its dialog keys) still answers the
// user while the job waits on another program. While one of our modal loops
// runs or waits to open (ModalLoop.h) it answers only sent messages and
// paints, and leaves the rest queued for that loop. Called from inside such a
// wait, it runs the job here.
//
// When the program's quit message comes meanwhile (our window was closed),
// every wait on other programs is told to stop (WaitsStopped), and the job is
// given kQuitWaitMs to return; a job still held by another program then is
// not waited for: the process ends at once with the quit message's code.
void RunAndPump(const std::function<void()>& job, HWND own);

inline constexpr DWORD kQuitWaitMs = 1000;

}  // namespace kibbo::win32
