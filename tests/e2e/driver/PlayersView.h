// Kibbo's players window as the driver sees it: the window, its list and the
// list's header, the header's items read from Kibbo's process, and the rows
// copied as a player copies them (Ctrl+A, Ctrl+C through the X server) and
// read back from the clipboard, by the window system and by the X server.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The players window's title.
inline const std::wstring kPlayersTitle = L"Kibbo \u2013 players at a glance";

struct HeaderItem {
    std::wstring text;
    RECT screen{};  // where it is on the screen
};

// What one copy put on the clipboard.
struct CopiedRows {
    bool copied = false;            // the clipboard changed after the keys
    long long ms = 0;               // from starting xdotool to the change
    std::wstring text;              // its Unicode text, as the window system holds it
    std::optional<std::wstring> x;  // the same as an X program reads it
};

class PlayersView {
public:
    // The players window of the process `kibbo` (a handle with the rights
    // to read and write its memory), once it is shown; false when it does
    // not appear within ms.
    bool Find(HANDLE kibbo, DWORD pid, int ms);

    // The header's items, left to right as the header orders them; empty
    // when they cannot be read.
    std::vector<HeaderItem> Header() const;
    // Ctrl+A and Ctrl+C typed through the X server into the window, which
    // must have the keyboard; then the clipboard, read once it changed.
    CopiedRows Copy() const;

    HWND hwnd = nullptr, list = nullptr, header = nullptr;

private:
    HANDLE kibbo_ = nullptr;
};

}  // namespace e2e
