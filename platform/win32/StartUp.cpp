// The platform operations of the program's start: its arguments, paths made
// absolute, files that may be there, and the early end with an exit code.
#include "platform/win32/Win32Platform.h"
// after windows.h, which it needs
#include <shellapi.h>

#include <vector>

namespace kibbo::win32 {

std::vector<std::u16string> Win32Platform::CommandLineArguments() {
    std::vector<std::u16string> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return args;
    for (int i = 1; i < count; ++i) {
        args.push_back(FromWide(argv[i], wcslen(argv[i])));
    }
    LocalFree(argv);
    return args;
}

std::u16string Win32Platform::FullPath(const std::u16string& path) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetFullPathNameW(Wide(path), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (n == 0) return path;
        if (n < buffer.size()) return FromWide(buffer.data(), n);
        buffer.resize(n + 1);  // n counts the terminating NUL when the buffer is too small
    }
}

bool Win32Platform::FileExists(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void Win32Platform::EndProgram(int exitCode) {
    exitCode_ = exitCode;
    if (IsWindow(window_)) DestroyWindow(window_);  // WM_DESTROY ends the message loop
}

}  // namespace kibbo::win32
