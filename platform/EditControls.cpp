#include "platform/EditControls.h"

#include <algorithm>

namespace kibbo {
namespace {

char16_t Folded(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c; }

bool StartsFolded(std::u16string_view text, std::u16string_view start) {
    return text.size() >= start.size() &&
           std::equal(start.begin(), start.end(), text.begin(),
                      [](char16_t a, char16_t b) { return Folded(a) == Folded(b); });
}

bool SameFolded(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && StartsFolded(a, b);
}

constexpr std::u16string_view kSystemRichEdits[] = {u"RichEdit", u"RichEdit20A", u"RichEdit20W",
                                                    u"RICHEDIT50W"};

bool CrLfAt(std::u16string_view text, std::size_t i) {
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
}

}  // namespace

EditClass ClassifyEdit(std::u16string_view windowClass) {
    if (SameFolded(windowClass, u"Edit")) return {EditKind::Edit, true};
    for (std::u16string_view rich : kSystemRichEdits) {
        if (SameFolded(windowClass, rich)) return {EditKind::RichEdit, true};
    }
    if (StartsFolded(windowClass, u"WindowsForms10.EDIT.")) return {EditKind::Edit, false};
    if (StartsFolded(windowClass, u"RichEdit")) return {EditKind::RichEdit, false};
    if (StartsFolded(windowClass, u"WindowsForms10.RichEdit")) return {EditKind::RichEdit, false};
    return {};
}

std::int32_t ControlPosition(std::u16string_view text, std::size_t textPos, EditKind kind) {
    textPos = std::min(textPos, text.size());
    std::size_t pos = textPos;
    if (kind == EditKind::RichEdit) {
        for (std::size_t i = 0; i + 1 < textPos; ++i) {
            if (CrLfAt(text, i)) --pos;
        }
    }
    return static_cast<std::int32_t>(pos);
}

std::size_t TextPosition(std::u16string_view text, std::int32_t controlPos, EditKind kind) {
    std::size_t i = 0;
    for (std::int32_t n = 0; n < controlPos && i < text.size(); ++n) {
        i += kind == EditKind::RichEdit && CrLfAt(text, i) ? 2 : 1;
    }
    return i;
}

}  // namespace kibbo
