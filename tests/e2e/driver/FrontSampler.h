// Where the player's window and its focus are while a scenario goes on: the
// foreground window and the focus inside it, sampled every 100 ms on a
// thread of the driver's own, against where the player put them.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

class FrontSampler {
public:
    // Samples until Stop(): `front` in front, `focus` its focus control.
    FrontSampler(HWND front, HWND focus);
    ~FrontSampler() { Stop(); }
    FrontSampler(const FrontSampler&) = delete;
    FrontSampler& operator=(const FrontSampler&) = delete;

    void Stop();
    int Samples() const { return samples_; }
    int Wrong() const { return wrong_; }
    // What the first wrong sample saw; empty when none was wrong.
    const std::string& FirstWrong() const { return firstWrong_; }
    // "N of M samples not; first: ..." for a check's message.
    std::string Shown() const;

private:
    static DWORD WINAPI Run(void* self);

    HWND front_, focus_;
    volatile LONG stop_ = 0;
    int samples_ = 0, wrong_ = 0;
    std::string firstWrong_;
    HANDLE thread_ = nullptr;
};

}  // namespace e2e
