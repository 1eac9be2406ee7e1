// What the program reads at start and when a ranking is chosen: its
// arguments, paths made absolute, its folder, files that may be there and
// their text.
#include "platform/win32/Win32Platform.h"
// after windows.h, which it needs
#include <shellapi.h>

#include <climits>
#include <vector>

#include "text/Error.h"

namespace kibbo::win32 {

namespace {

constexpr int kErrPathFileAccess = 75;
constexpr int kErrOutOfMemory = 7;

std::u16string WithPath(const char16_t* what, const std::u16string& path) {
    return std::u16string(what) + u": " + path;
}

}  // namespace

std::vector<std::u16string> Win32StartUp::CommandLineArguments() {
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

std::u16string Win32StartUp::FullPath(const std::u16string& path) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetFullPathNameW(Wide(path), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (n == 0) return path;
        if (n < buffer.size()) return FromWide(buffer.data(), n);
        buffer.resize(n + 1);  // n counts the terminating NUL when the buffer is too small
    }
}

bool Win32StartUp::FileExists(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::u16string Win32StartUp::ProgramFolder() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            std::u16string path = FromWide(buffer.data(), n);
            const auto cut = path.find_last_of(u"\\/");
            return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::u16string Win32StartUp::ReadTextFile(const std::u16string& path) {
    HANDLE file = CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            throw Error(kErrFileNotFound, WithPath(u"File not found", path));
        if (error == ERROR_PATH_NOT_FOUND)
            throw Error(kErrPathNotFound, WithPath(u"Path not found", path));
        throw Error(kErrPathFileAccess, WithPath(u"Path/File access error", path));
    }
    std::string bytes;
    char chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        bytes.append(chunk, got);
        if (bytes.size() > static_cast<std::size_t>(INT_MAX / 2)) {
            CloseHandle(file);
            throw Error(kErrOutOfMemory, u"Out of memory");
        }
    }
    CloseHandle(file);
    if (!ok) throw Error(kErrPathFileAccess, WithPath(u"Path/File access error", path));
    if (bytes.empty()) return {};

    const int n = static_cast<int>(bytes.size());
    const int wide = MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, nullptr, 0);
    std::u16string text(static_cast<std::size_t>(wide), u'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, reinterpret_cast<wchar_t*>(text.data()), wide);
    return text;
}

}  // namespace kibbo::win32
