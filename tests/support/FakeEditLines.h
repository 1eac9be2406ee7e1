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

// richEndRow: the RichEdit shows, after a final line end, one more line that
// holds only the CR that closes its document (as Wine's RichEdit does once
// lines were appended with EM_REPLACESEL); that CR is not in its text.
std::vector<EditRow> EditLinesOf(std::u16string_view text, bool richEdit, int wrapWidth,
                                 bool richEndRow = false);

}  // namespace kibbo::test
