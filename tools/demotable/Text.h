// Conversions between the UTF-8 of files and the wide text of windows.
#pragma once

#include <windows.h>

#include <string>

namespace demotable {

// The first call, given no buffer, returns the length needed and the second fills it. Passing the
// size explicitly keeps a terminator out of the count. The API refuses length zero, hence the
// early return.
inline std::wstring Utf8ToWide(const std::string& s) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

// Measures and fills in two calls like Utf8ToWide. CP_UTF8 requires the last two arguments to be
// null.
inline std::string WideToUtf8(const std::wstring& w) {
    if (w.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

}  // namespace demotable
