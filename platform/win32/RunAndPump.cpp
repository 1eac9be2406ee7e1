#include "platform/win32/RunAndPump.h"

namespace kibbo::win32 {

HelperThread::~HelperThread() {
    if (thread_) {
        // Idle here: every job has returned (RunAndPump waits for it, or ends
        // the process). No job is the request to end.
        job_ = nullptr;
        SetEvent(request_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    for (HANDLE event : {request_, done_})
        if (event) CloseHandle(event);
}

void HelperThread::RunAndPump(const std::function<void()>& job, HWND own) {
    if (busy_ || !Started()) return job();  // a wait from inside the pump: wait here
    busy_ = true;
    job_ = &job;
    SetEvent(request_);
    Pump(own);
    busy_ = false;
}

bool HelperThread::Started() {
    if (thread_) return true;
    request_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (request_ && done_) thread_ = CreateThread(nullptr, 0, Main, this, 0, nullptr);
    if (thread_) return true;
    // No thread: the waits run here; the events are not kept for a later try.
    for (HANDLE* event : {&request_, &done_}) {
        if (*event) CloseHandle(*event);
        *event = nullptr;
    }
    return false;
}

DWORD WINAPI HelperThread::Main(void* self) {
    auto* helper = static_cast<HelperThread*>(self);
    for (;;) {
        WaitForSingleObject(helper->request_, INFINITE);
        if (!helper->job_) return 0;
        (*helper->job_)();
        SetEvent(helper->done_);
    }
}

// Takes this thread's messages until the job is done. A timer message finds
// the tick still running and is dropped there, as it would be if it came
// later; a quit message stops the job's waits and is posted again for the
// main loop (or, when the job does not return in time, ends the process).
// While a modal loop of ours runs, or waits to open, only sent messages and
// paints are taken: a key taken here would be lost to the menu or the message
// box that waits for it. A menu can be asked for by a message taken here, so
// this is looked at again for every message.
void HelperThread::Pump(HWND own) {
    bool quit = false;
    int quitCode = 0;
    for (;;) {
        const DWORD wake = loops_.Running() ? QS_SENDMESSAGE | QS_PAINT : QS_ALLINPUT;
        if (MsgWaitForMultipleObjectsEx(1, &done_, INFINITE, wake, MWMO_INPUTAVAILABLE) ==
            WAIT_OBJECT_0)
            break;
        MSG msg;
        while (!quit && PeekMessageW(&msg, nullptr, 0, 0, Take())) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(msg.wParam);
            } else if (!(own && IsWindow(own) && IsDialogMessageW(own, &msg))) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (quit) {
            // The job may be held inside a call to another program that no
            // flag reaches (an activation that waits on a busy thread).
            stop_.Raise();
            if (WaitForSingleObject(done_, kQuitWaitMs) != WAIT_OBJECT_0)
                ExitProcess(static_cast<UINT>(quitCode));
            break;
        }
    }
    if (quit) PostQuitMessage(quitCode);
}

UINT HelperThread::Take() const {
    return loops_.Running() ? PM_REMOVE | PM_QS_SENDMESSAGE | PM_QS_PAINT : PM_REMOVE;
}

}  // namespace kibbo::win32
