#include "notes/NotesPass.h"

namespace kibbo {

WindowHandle NotesPass::Fill(OtherWindows& windows, NotesTyping& typing, QuietWriting& writing,
                             const StatStringSource& stats, const OwnModalOpen& ownModalOpen,
                             const Closed& closed) {
    if (!quiet_) {
        // What the quiet way knew of the windows goes stale while keys are
        // typed into them.
        quietNotes_.ForgetWindows();
        const WindowHandle front = typing.ForegroundWindow();
        // The window may be closed while a notes window is filled (it
        // answers meanwhile): the pass ends there.
        windows.EnumTopLevelWindows([&](WindowHandle hWnd) {
            return !ownModalOpen() && !closed() &&
                   NotesEnumProc(hWnd, windows, typing, stats) != 0 && !closed();
        });
        // The player's window back in front: the table's bet box or chat,
        // a notes window, or Kibbo's own.
        if (front == 0 || ownModalOpen() || closed() || typing.ForegroundWindow() == front)
            return 0;
        return typing.ActivateWindow(front) ? front : 0;
    }
    // Quietly, a window that fails holds up none of the others.
    if (ownModalOpen()) return 0;
    quietNotes_.BeginTick();
    bool whole = true;
    windows.EnumTopLevelWindows([&](WindowHandle hWnd) {
        if (closed()) return whole = false;
        quietNotes_.Visit(hWnd, windows, writing, stats);
        return true;
    });
    if (closed()) whole = false;
    quietNotes_.EndTick(windows, whole);
    return 0;
}

}  // namespace kibbo
