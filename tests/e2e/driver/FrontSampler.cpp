#include "FrontSampler.h"

#include "Desktop.h"

namespace e2e {

FrontSampler::FrontSampler(HWND front, HWND focus) : front_(front), focus_(focus) {
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

void FrontSampler::Stop() {
    if (!thread_) return;
    InterlockedExchange(&stop_, 1);
    WaitForSingleObject(thread_, 5000);
    CloseHandle(thread_);
    thread_ = nullptr;
}

std::string FrontSampler::Shown() const {
    return std::to_string(wrong_) + " of " + std::to_string(samples_) + " samples not" +
           (wrong_ ? "; first: " + firstWrong_ : "");
}

DWORD WINAPI FrontSampler::Run(void* self) {
    auto* s = static_cast<FrontSampler*>(self);
    while (InterlockedCompareExchange(&s->stop_, 0, 0) == 0) {
        const HWND fg = GetForegroundWindow();
        const HWND focus = FocusOf(s->front_);
        ++s->samples_;
        if (fg != s->front_ || focus != s->focus_) {
            if (s->wrong_++ == 0)
                s->firstWrong_ = "in front " + Utf8(Caption(fg)) + " (" + Utf8(ClassOf(fg)) +
                                 "), focus on a " + Utf8(ClassOf(focus));
        }
        Sleep(100);
    }
    return 0;
}

}  // namespace e2e
