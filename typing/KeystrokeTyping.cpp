/*
 * Turns a text into keys and sends them one at a time, each taken by the target before the checks
 * for the next begin, and reports how many got through when a step fails.
 */
#include "typing/KeystrokeTyping.h"

namespace kibbo {

std::u16string KeysOf(std::u16string_view text) {
    std::u16string keys;
    keys.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t ch = text[i];
        if (ch == u'\n') {
            // The carriage return before it already gave the key: CR LF yields one '\r', two line
            // feeds yield two.
            if (i > 0 && text[i - 1] == u'\r') continue;  // CR LF is one new line
            ch = u'\r';
        }
        keys.push_back(ch);
    }
    return keys;
}

KeystrokeResult TypeKeystrokes(std::u16string_view text, KeystrokeTarget& target) {
    KeystrokeResult result;
    for (char16_t key : KeysOf(text)) {
        if (!target.WaitIdle()) return {KeystrokeStop::NotIdle, result.taken};
        if (target.PastDeadline()) return {KeystrokeStop::PastDeadline, result.taken};
        if (!target.InFront()) return {KeystrokeStop::NotInFront, result.taken};
        if (!target.FocusUnchanged()) return {KeystrokeStop::FocusMoved, result.taken};
        if (target.ModifierHeld()) return {KeystrokeStop::ModifierHeld, result.taken};
        if (!target.Press(key)) return {KeystrokeStop::NotQueued, result.taken};
        // A key that was queued but not seen taken in time is left out of the count.
        if (!target.WaitTaken()) return {KeystrokeStop::NotTaken, result.taken};
        ++result.taken;
    }
    return result;
}

}  // namespace kibbo
