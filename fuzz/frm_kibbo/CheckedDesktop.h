// The fake desktop of the frm_kibbo target, with every key the program
// types checked as it lands: only in a notes window that was in the
// foreground when it was typed, and there that window's player's summary.
// (Filling quietly, NotesDesktop lets no key and no activation through.)
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "NotesModel.h"

namespace kibbo::fuzz::frm {

class CheckedDesktop : public NotesDesktop {
public:
    // The summary of a player's counts now, as Kibbo types it; empty for a
    // player without a record.
    std::function<std::u16string(const std::u16string&)> summaryOf;

    TypingResult SendKeys(WindowHandle target, std::u16string_view text) override;
};

}  // namespace kibbo::fuzz::frm
