// The program is ending: every wait on other programs stops, and nothing more
// is typed or activated. Read on every thread.
#pragma once

namespace kibbo::win32 {

// Whether the program is ending: a job stops typing, activating and waiting
// on other programs as soon as it sees this.
bool WaitsStopped();
// The program is ending (our window is being closed): from now on every
// wait on other programs stops.
void StopWaits();

}  // namespace kibbo::win32
