/*
 * Chooses how a control is typed into from its class, size and wish for characters. Both public
 * functions search one list, so a class added there changes both answers.
 */
#include "typing/TypingWay.h"

#include <algorithm>

namespace kibbo {

namespace {

// EDIT, and RichEdit from riched32 (1.0), riched20 (2.0/3.0) and msftedit
// (4.1, 5.0): their window procedures take WM_CHAR as a typed character.
constexpr std::u16string_view kTakeSentCharacters[] = {
    u"Edit", u"RichEdit", u"RichEdit20A", u"RichEdit20W", u"RICHEDIT50W",
};

// Folds ASCII letters only; any other character compares as it is.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool SameClass(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

}  // namespace

bool NewLineAsReplacedSelection(std::u16string_view windowClass) {
    for (std::u16string_view known : kTakeSentCharacters) {
        if (SameClass(windowClass, known)) return !SameClass(windowClass, u"Edit");
    }
    return false;
}

TypingWay TypingWayFor(const FocusControl& focus) {
    // Tested before the class, so even an Edit without area gets None.
    if (focus.empty) return TypingWay::None;
    for (std::u16string_view known : kTakeSentCharacters) {
        if (SameClass(focus.windowClass, known)) return TypingWay::SentCharacters;
    }
    // No answer counts as a no: nullopt gives None.
    return focus.wantsChars.value_or(false) ? TypingWay::Keystrokes : TypingWay::None;
}

}  // namespace kibbo
