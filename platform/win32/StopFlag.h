// The program is ending: every wait on other programs stops, and nothing more
// is typed or activated.
#pragma once

#include <atomic>

namespace kibbo::win32 {

// Raised once, when our window is being closed; read on every thread. The
// window owns it and hands it to the waits on other programs: a job stops
// typing, activating and waiting as soon as it sees it raised.
class StopFlag {
public:
    StopFlag() = default;
    StopFlag(const StopFlag&) = delete;
    StopFlag& operator=(const StopFlag&) = delete;

    bool Raised() const { return raised_; }
    void Raise() { raised_ = true; }

private:
    std::atomic<bool> raised_ = false;
};

}  // namespace kibbo::win32
