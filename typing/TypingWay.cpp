#include "typing/TypingWay.h"

#include <algorithm>

#include "platform/EditControls.h"

namespace kibbo {

namespace {

// The system's controls that take no text: buttons, statics, the lists
// (a combo box that has the focus itself is a drop-down list; one that takes
// text gives the focus to its Edit) and the tree.
constexpr std::u16string_view kTakeNoText[] = {
    u"Button", u"Static", u"ListBox", u"ComboLBox", u"ComboBox", u"SysListView32", u"SysTreeView32",
};

// Answers of a button of any kind and of a static control.
constexpr std::uint32_t kButtonOrStatic =
    kDlgcButton | kDlgcDefPushButton | kDlgcUndefPushButton | kDlgcRadioButton | kDlgcStatic;

// Folds ASCII letters only; any other character compares as it is.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool SameClass(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

template <std::size_t N>
bool OneOf(std::u16string_view windowClass, const std::u16string_view (&classes)[N]) {
    return std::any_of(std::begin(classes), std::end(classes),
                       [&](std::u16string_view known) { return SameClass(windowClass, known); });
}

}  // namespace

bool NewLineAsReplacedSelection(std::u16string_view windowClass) {
    const EditClass edit = ClassifyEdit(windowClass);
    return edit.system && edit.kind == EditKind::RichEdit;
}

TypingWay TypingWayFor(const FocusControl& focus) {
    if (focus.empty) return TypingWay::None;
    // EDIT and the system's RichEdits take WM_CHAR as a typed character.
    if (ClassifyEdit(focus.windowClass).system) return TypingWay::SentCharacters;
    if (OneOf(focus.windowClass, kTakeNoText)) return TypingWay::None;
    if (!focus.dialogCode) return TypingWay::NoAnswer;
    if (*focus.dialogCode & kButtonOrStatic) return TypingWay::None;
    return TypingWay::Keystrokes;
}

}  // namespace kibbo
