// How soon a window of another program answers: a thread of the driver's own
// sends it WM_NULL every 100 ms (SendMessageTimeout, SMTO_ABORTIFHUNG) and
// keeps the slowest answer. A message sent to a thread is answered also while
// that thread waits inside its own SendMessage, so this measures the window's
// message handling, not what a posted input would wait for.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

class AnswerProbe {
public:
    // Probes `window` until Stop(); a message unanswered after waitMs counts
    // as unanswered (and as that slow).
    explicit AnswerProbe(HWND window, UINT waitMs = 2000);
    ~AnswerProbe() { Stop(); }
    AnswerProbe(const AnswerProbe&) = delete;
    AnswerProbe& operator=(const AnswerProbe&) = delete;

    void Stop();
    int Samples() const { return samples_; }
    int Unanswered() const { return unanswered_; }
    long long WorstMs() const { return worstMs_; }
    // "N messages, the slowest answered after M ms, S s into the scenario; U
    // unanswered" for a check's message.
    std::string Shown() const;

private:
    static DWORD WINAPI Run(void* self);

    HWND window_;
    UINT waitMs_;
    volatile LONG stop_ = 0;
    int samples_ = 0, unanswered_ = 0;
    long long worstMs_ = 0;
    double worstAtS_ = 0;
    HANDLE thread_ = nullptr;
};

}  // namespace e2e
