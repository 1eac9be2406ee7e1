#include "platform/win32/RunAndPump.h"

#include "platform/win32/ModalLoop.h"
#include "platform/win32/WaitsStopped.h"

namespace kibbo::win32 {

namespace {

// A thread that waits on other programs for us. Such a wait may take much
// longer than its timeouts: under Wine a WM_GETTEXT that the other program has
// begun to answer is waited for to its end, which for a chat of many megabytes
// takes more than a second, and a summary is typed one character after the
// other into a program that may be busy. Meanwhile our thread keeps taking its
// own messages, so that our window still answers the user.
class Helper {
public:
    // Runs job on the helper thread and returns when it is done; `own` is our
    // main window (for the dialog keys, as in the message loop).
    void RunAndPump(const std::function<void()>& job, HWND own) {
        if (busy_ || !Started()) return job();  // a wait from inside the pump: wait here
        busy_ = true;
        job_ = &job;
        SetEvent(request_);
        Pump(own);
        busy_ = false;
    }

private:
    bool Started() {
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

    static DWORD WINAPI Main(void* self) {
        auto* helper = static_cast<Helper*>(self);
        for (;;) {
            WaitForSingleObject(helper->request_, INFINITE);
            (*helper->job_)();
            SetEvent(helper->done_);
        }
    }

    // Takes this thread's messages until the job is done. A timer message
    // finds the tick still running and is dropped there, as it would be if it
    // came later; a quit message stops the job's waits and is posted again for
    // the main loop (or, when the job does not return in time, ends the
    // process). While a modal loop of ours runs, or waits to open, only sent
    // messages and paints are taken: a key taken here would be lost to the
    // menu or the message box that waits for it. A menu can be asked for by a
    // message taken here, so this is looked at again for every message.
    void Pump(HWND own) {
        bool quit = false;
        int quitCode = 0;
        for (;;) {
            const DWORD wake = ModalLoop::Running() ? QS_SENDMESSAGE | QS_PAINT : QS_ALLINPUT;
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
                // The job may be held inside a call to another program that
                // no flag reaches (an activation that waits on a busy thread).
                StopWaits();
                if (WaitForSingleObject(done_, kQuitWaitMs) != WAIT_OBJECT_0)
                    ExitProcess(static_cast<UINT>(quitCode));
                break;
            }
        }
        if (quit) PostQuitMessage(quitCode);
    }

    static UINT Take() {
        return ModalLoop::Running() ? PM_REMOVE | PM_QS_SENDMESSAGE | PM_QS_PAINT : PM_REMOVE;
    }

    HANDLE thread_ = nullptr, request_ = nullptr, done_ = nullptr;
    const std::function<void()>* job_ = nullptr;
    bool busy_ = false;
};

}  // namespace

void RunAndPump(const std::function<void()>& job, HWND own) {
    static Helper helper;
    helper.RunAndPump(job, own);
}

}  // namespace kibbo::win32
