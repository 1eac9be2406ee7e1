// The one way this folder includes the system headers: wide-character API,
// no min/max macros, and without the MessageBox macro, which would otherwise
// rename OwnWindow::MessageBox in the files that see it.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#ifdef MessageBox
#undef MessageBox
#endif

#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the program's text is UTF-16");

namespace kibbo::win32 {

inline const wchar_t* Wide(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}
inline std::u16string FromWide(const wchar_t* s, std::size_t n) {
    return std::u16string(reinterpret_cast<const char16_t*>(s), n);
}

}  // namespace kibbo::win32
