#include "platform/win32/WaitsStopped.h"

#include <atomic>

namespace kibbo::win32 {

namespace {

std::atomic<bool> g_stopped{false};

}  // namespace

bool WaitsStopped() { return g_stopped; }

void StopWaits() { g_stopped = true; }

}  // namespace kibbo::win32
