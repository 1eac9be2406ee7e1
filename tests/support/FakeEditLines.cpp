#include "support/FakeEditLines.h"

namespace kibbo::test {

std::vector<EditRow> EditLinesOf(std::u16string_view text, bool richEdit, int wrapWidth,
                                 bool richEndRow) {
    std::vector<EditRow> lines;
    std::int32_t position = 0;  // in the control's positions
    std::size_t i = 0;
    for (;;) {
        const std::size_t end = text.find(u"\r\n", i);
        const std::u16string_view line =
            text.substr(i, end == std::u16string_view::npos ? std::u16string_view::npos : end - i);
        // The pieces the control shows on screen, of the wrap width.
        std::size_t at = 0;
        do {
            const std::size_t n = wrapWidth > 0 ? std::min<std::size_t>(wrapWidth, line.size() - at)
                                                : line.size() - at;
            EditRow piece{position, std::u16string(line.substr(at, n))};
            at += n;
            position += static_cast<std::int32_t>(n);
            const bool last = at >= line.size();
            if (last && end != std::u16string_view::npos) {
                if (richEdit) piece.text.push_back(u'\r');
                position += richEdit ? 1 : 2;
            }
            lines.push_back(std::move(piece));
        } while (at < line.size());
        if (end == std::u16string_view::npos) break;
        i = end + 2;
        // A RichEdit starts no line after its final line end, or one that
        // holds only the document's closing CR.
        if (richEdit && i == text.size()) {
            if (richEndRow) lines.push_back(EditRow{position, u"\r"});
            break;
        }
    }
    return lines;
}

}  // namespace kibbo::test
