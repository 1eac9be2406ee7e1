// Marks the time that one of our own modal loops runs on the window's thread,
// or is about to open: a pop-up menu or a message box. Such a loop takes the
// keyboard and the mouse from the queue itself (the arrow keys of a menu,
// Enter on a message box), and the timer ticks that it lets through wait on
// other programs. While it runs, or waits to open, those waits leave every
// input message queued for it, and no other program's window is brought to
// the front or typed into: it would take the keys meant for the loop.
#pragma once

#include <atomic>

namespace kibbo::win32 {

// The modal loops of one window's thread. The window owns it; the helper
// thread that waits on other programs for the window reads it.
class ModalLoops {
public:
    ModalLoops() = default;
    ModalLoops(const ModalLoops&) = delete;
    ModalLoops& operator=(const ModalLoops&) = delete;

    // One runs, or one was asked for and opens as soon as the tick that
    // waits now returns. Read on the helper thread too.
    bool Running() const { return depth_ > 0 || awaited_; }
    // A menu asked for while a tick waits: set until it opens.
    void Awaited(bool awaited) { awaited_ = awaited; }

private:
    friend class ModalLoop;
    std::atomic<int> depth_ = 0;
    std::atomic<bool> awaited_ = false;
};

// One modal loop of ours, for as long as it is in scope.
class ModalLoop {
public:
    explicit ModalLoop(ModalLoops& loops) : loops_(loops) { ++loops_.depth_; }
    ~ModalLoop() { --loops_.depth_; }
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

private:
    ModalLoops& loops_;
};

}  // namespace kibbo::win32
