#include "CheckedDesktop.h"

#include "FuzzSupport.h"

namespace kibbo::fuzz::frm {

TypingResult CheckedDesktop::SendKeys(WindowHandle target, std::u16string_view text) {
    const WindowHandle front = foreground;
    const bool frontOpen = front != 0 && Window(front).open;
    const std::size_t before = keystrokes.size();
    const TypingResult delivered = NotesDesktop::SendKeys(target, text);
    if (keystrokes.size() == before) return delivered;
    for (std::size_t i = before; i < keystrokes.size(); ++i) {
        FUZZ_CHECK(frontOpen && keystrokes[i].receiver == front,
                   "a key landed in a window that was not in the foreground");
    }
    const auto player = model->PlayerOf(front);
    FUZZ_CHECK(player.has_value(), "keys landed in a window that is not a notes window");
    FUZZ_CHECK(player->has_value(), "keys landed in a window that is no player's notes");
    FUZZ_CHECK(target == front, "keys meant for one window landed in another");
    FUZZ_CHECK(text == summaryOf(**player),
               "a notes window was sent something else than its summary");
    return delivered;
}

}  // namespace kibbo::fuzz::frm
