// The lines of a multi-line edit control as its line messages answer them,
// worked out from its text as WM_GETTEXT gives it, for the fake desktop.
//
// An EDIT's positions are the text's: a line end is CR LF, two positions. Its
// lines are the text's lines, each cut into pieces of the wrap width where
// it wraps on screen; a line's text comes without its line end, and after a
// final line end there is one more, empty, line.
// A RichEdit's text gives each line end as CR LF too, but the control counts
// it as one position, CR; a line's text comes with its CR, and a final line
// end starts no line of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kibbo::test {

struct EditRow {
    std::int32_t start = 0;  // in the control's positions
    std::u16string text;     // as EM_GETLINE copies it
};

std::vector<EditRow> EditLinesOf(std::u16string_view text, bool richEdit, int wrapWidth);

}  // namespace kibbo::test
