// Typing a text into another program's focused control.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/win32/WindowsApi.h"

namespace kibbo::win32 {

// The whole text gets a deadline that grows with its length.
constexpr DWORD KeysWaitMs(std::size_t chars) {
    return 1000 + static_cast<DWORD>(std::min<std::size_t>(chars, 10000) * 10);
}

// Types text into the control, each character handed over and taken before
// the next one goes; the whole text shares one deadline. A line feed types a
// new line, and CR LF is one new line. false when a character was not taken
// in time.
bool TypeInto(HWND focus, std::u16string_view text);

}  // namespace kibbo::win32
