// Typing a text into another program's focused control.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/win32/StopFlag.h"
#include "platform/win32/WindowsApi.h"

namespace kibbo::win32 {

// One character may take this long to be taken by the target's thread, and
// the whole text gets a deadline that grows with its length. They tell a
// program that has stopped answering from one that is only slow: on a busy
// machine (both cores loaded) a cross-process character under Wine was seen
// to take 20 ms and more on average, and a tighter deadline then cut
// summaries in half, leaving a broken summary in the notes window. Typing
// runs on the helper thread, so our window answers meanwhile. Both ways of
// typing (sent and posted characters) share them.
constexpr UINT kKeyTimeoutMs = 1000;
constexpr DWORD KeysWaitMs(std::size_t chars) {
    return 2000 + static_cast<DWORD>(std::min<std::size_t>(chars, 10000) * 100);
}

// Types text into the control, each character handed over and taken before
// the next one goes; the whole text shares one deadline, and our window
// closing (stop raised) stops it. A line feed types a new line, and CR LF is one new line:
// a carriage return sent as a character, or, with newLineReplaces, put in as
// a replaced selection (NewLineAsReplacedSelection). false when a character
// was not taken in time.
bool TypeInto(HWND focus, std::u16string_view text, bool newLineReplaces, const StopFlag& stop);

}  // namespace kibbo::win32
