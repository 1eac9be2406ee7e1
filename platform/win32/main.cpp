// Entry point of kibbo.exe: the program is its one window.
#include "platform/win32/MainWindow.h"
#include "platform/win32/WindowsApi.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // The manifest selects the version-6 common controls; registering them here
    // makes sure their library is loaded before the first control is made.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);

    kibbo::win32::MainWindow window(instance);
    return window.Run(showCommand);
}
