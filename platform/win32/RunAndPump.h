// Waiting on other programs without leaving our own window unanswered: the
// job runs on a helper thread while the window's thread takes its messages.
#pragma once

#include <functional>

#include "platform/win32/ModalLoop.h"
#include "platform/win32/StopFlag.h"
#include "platform/win32/WindowsApi.h"

namespace kibbo::win32 {

// A thread that waits on other programs for our window's thread. Such a wait
// may take much longer than its timeouts: under Wine a WM_GETTEXT that the
// other program has begun to answer is waited for to its end, which for a
// chat of many megabytes takes more than a second, and a summary is typed one
// character after the other into a program that may be busy. Meanwhile our
// thread keeps taking its own messages, so that our window still answers the
// user. The thread starts with the first job and ends with this object, which
// waits for it.
class HelperThread {
public:
    // loops: the modal loops of the window's thread; stop: raised when the
    // program ends. Both outlive this object.
    HelperThread(const ModalLoops& loops, StopFlag& stop) : loops_(loops), stop_(stop) {}
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Runs job on the helper thread and takes this thread's messages until it
    // is done, so that our window (`own`, for its dialog keys) still answers
    // the user while the job waits on another program. While one of our modal
    // loops runs or waits to open (ModalLoop.h) it answers only sent messages
    // and paints, and leaves the rest queued for that loop. Called from inside
    // such a wait, or when the thread cannot be started, it runs the job here.
    //
    // When the program's quit message comes meanwhile (our window was
    // closed), the stop flag is raised, so that every wait on other programs
    // stops, and the job is given kQuitWaitMs to return; a job still held by
    // another program then is not waited for: the process ends at once with
    // the quit message's code.
    void RunAndPump(const std::function<void()>& job, HWND own);

private:
    bool Started();
    static DWORD WINAPI Main(void* self);
    void Pump(HWND own);
    UINT Take() const;

    const ModalLoops& loops_;
    StopFlag& stop_;
    HANDLE thread_ = nullptr, request_ = nullptr, done_ = nullptr;
    // The job the thread runs next; none when it is asked to end.
    const std::function<void()>* job_ = nullptr;
    bool busy_ = false;
};

inline constexpr DWORD kQuitWaitMs = 1000;

}  // namespace kibbo::win32
