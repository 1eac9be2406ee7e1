#include "app/NotFilledNotice.h"

#include "text/Utf.h"

namespace kibbo {

std::u16string NotFilledNotice(std::size_t windows) {
    if (windows == 0) return {};
    return u"Not filled: " + Utf8ToU16(std::to_string(windows));
}

std::u16string NotFilledMessage(const std::vector<std::u16string>& titles) {
    const bool one = titles.size() == 1;
    std::u16string text = one ? u"Kibbo does not fill this notes window:\n\n"
                              : u"Kibbo does not fill these notes windows:\n\n";
    for (const std::u16string& title : titles) text += title + u"\n";
    text += one ? u"\nIts notes box is not a standard edit box\n"
                : u"\nTheir notes box is not a standard edit box\n";
    text +=
        u"(EDIT or RichEdit), so Kibbo cannot write\n"
        u"into it without the keyboard.\n"
        u"\n"
        u"Only \"Type notes with the keyboard\" in\n"
        u"Kibbo's right-click menu can fill ";
    text += one ? u"it" : u"them";
    text +=
        u". That\n"
        u"takes the keyboard for a moment every\n"
        u"second while a notes window is open: keys\n"
        u"you type then may land in a notes window.";
    return text;
}

}  // namespace kibbo
