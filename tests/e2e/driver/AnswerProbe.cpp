#include "AnswerProbe.h"

#include <cstdio>

#include "Desktop.h"

namespace e2e {

AnswerProbe::AnswerProbe(HWND window, UINT waitMs) : window_(window), waitMs_(waitMs) {
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

void AnswerProbe::Stop() {
    if (!thread_) return;
    InterlockedExchange(&stop_, 1);
    WaitForSingleObject(thread_, waitMs_ + 5000);
    CloseHandle(thread_);
    thread_ = nullptr;
}

std::string AnswerProbe::Shown() const {
    char at[32];
    std::snprintf(at, sizeof at, "%.1f", worstAtS_);
    return std::to_string(samples_) + " messages, the slowest answered after " +
           std::to_string(worstMs_) + " ms, " + at + " s into the scenario; " +
           std::to_string(unanswered_) + " unanswered within " + std::to_string(waitMs_) + " ms";
}

DWORD WINAPI AnswerProbe::Run(void* self) {
    auto* p = static_cast<AnswerProbe*>(self);
    while (InterlockedCompareExchange(&p->stop_, 0, 0) == 0) {
        DWORD_PTR result = 0;
        const auto sent = Clock::now();
        const bool answered = SendMessageTimeoutW(p->window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                                                  p->waitMs_, &result) != 0;
        const long long ms = answered ? MsSince(sent) : p->waitMs_;
        ++p->samples_;
        if (!answered) ++p->unanswered_;
        if (ms > p->worstMs_) {
            p->worstMs_ = ms;
            p->worstAtS_ = MsSince(g_scenarioStart) / 1000.0;
        }
        Sleep(100);
    }
    return 0;
}

}  // namespace e2e
