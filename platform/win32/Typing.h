// Typing a text into another program's focused control.
#pragma once

#include <string_view>

#include "platform/win32/WindowsApi.h"

namespace kibbo::win32 {

// Types text into the control, each character handed over and taken before
// the next one goes; the whole text shares one deadline. A line feed types a
// new line, and CR LF is one new line. false when a character was not taken
// in time.
bool TypeInto(HWND focus, std::u16string_view text);

}  // namespace kibbo::win32
