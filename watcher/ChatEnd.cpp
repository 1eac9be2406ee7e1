#include "watcher/ChatEnd.h"

#include <algorithm>
#include <vector>

namespace kibbo {
namespace {

// EM_GETLINE takes its buffer's size in a 16-bit word: a line that fills
// the largest buffer is not read by its end, the whole text is.
constexpr std::int32_t kLongestLine = 65535;
constexpr std::int32_t kFirstBuffer = 1024;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool SameClass(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

// One line of the control as EM_GETLINE copies it; a buffer that it fills
// may have cut the line, so it is read again into a larger one.
std::optional<std::u16string> GetLine(Platform& platform, WindowHandle hWnd, std::int32_t line) {
    for (std::int32_t buffer = kFirstBuffer;; buffer = std::min(buffer * 4, kLongestLine)) {
        std::optional<std::u16string> got = platform.EditLine(hWnd, line, buffer);
        if (!got) return std::nullopt;
        if (static_cast<std::int32_t>(got->size()) < buffer) return got;
        if (buffer >= kLongestLine) return std::nullopt;
    }
}

// A line of the control read, as the whole text holds it.
struct ReadLine {
    std::u16string text;            // with its line end, if it has one
    std::int32_t controlChars = 0;  // how many positions it takes in the control
};

// The lines first..count-1 of the control. An EDIT's line comes without its
// line end: between two lines the text holds CR LF, or nothing where the
// control wraps a line on the screen. Each line's start (EM_LINEINDEX) tells
// which, and is only asked for when the lines taken as all ending in CR LF
// do not add up to the text's length (a chat that the control wraps).
// A RichEdit's line carries its CR, which the text holds as CR LF.
std::optional<std::vector<ReadLine>> ReadLines(Platform& platform, WindowHandle hWnd,
                                               ChatControl control, std::int32_t first,
                                               std::int32_t count, std::int32_t lineStart,
                                               std::int32_t textChars) {
    std::vector<ReadLine> lines;
    std::int64_t total = 0;
    for (std::int32_t i = first; i < count; ++i) {
        std::optional<std::u16string> got = GetLine(platform, hWnd, i);
        if (!got) return std::nullopt;
        ReadLine line;
        line.controlChars = static_cast<std::int32_t>(got->size());
        line.text = std::move(*got);
        if (control == ChatControl::RichEdit) {
            if (!line.text.empty() && line.text.back() == u'\r') line.text.push_back(u'\n');
        } else if (i + 1 < count) {
            line.text += u"\r\n";
            line.controlChars += 2;
        }
        total += static_cast<std::int64_t>(line.text.size());
        lines.push_back(std::move(line));
    }
    if (total == textChars) return lines;
    if (control != ChatControl::Edit) return std::nullopt;
    // Wrapped lines: where each line starts says how many characters end it.
    std::int32_t start = lineStart;
    total = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        ReadLine& line = lines[k];
        const std::int32_t i = first + static_cast<std::int32_t>(k);
        std::size_t own = line.text.size();
        if (i + 1 < count) {
            own -= 2;  // taken as CR LF above
            const std::optional<std::int32_t> next = platform.EditLineIndex(hWnd, i + 1);
            if (!next) return std::nullopt;
            const std::int64_t gap =
                static_cast<std::int64_t>(*next) - start - static_cast<std::int64_t>(own);
            if (gap != 0 && gap != 2) return std::nullopt;
            line.text.resize(own);
            if (gap == 2) line.text += u"\r\n";
            line.controlChars = static_cast<std::int32_t>(line.text.size());
            start = *next;
        }
        total += static_cast<std::int64_t>(line.text.size());
    }
    if (total != textChars) return std::nullopt;
    return lines;
}

}  // namespace

ChatControl ChatControlOf(std::u16string_view windowClass) {
    if (SameClass(windowClass, u"Edit")) return ChatControl::Edit;
    for (std::u16string_view rich : {u"RichEdit", u"RichEdit20A", u"RichEdit20W", u"RICHEDIT50W"}) {
        if (SameClass(windowClass, rich)) return ChatControl::RichEdit;
    }
    return ChatControl::Other;
}

std::optional<ChatEnd> ReadChatEnd(Platform& platform, WindowHandle hWnd, ChatControl control,
                                   std::int32_t length, std::int32_t from, std::int32_t nextFrom,
                                   std::size_t frontChars, const ChatMark& mark) {
    if (control == ChatControl::Other || length <= 0) return std::nullopt;
    from = std::clamp(from, 0, length);
    ChatEnd end;
    const auto front = static_cast<std::int32_t>(std::min<std::size_t>(frontChars, length));
    std::optional<std::u16string> copied = platform.WindowText(hWnd, front + 1);
    if (!copied || static_cast<std::int32_t>(copied->size()) != front) return std::nullopt;
    end.front = std::move(*copied);

    const std::optional<std::int32_t> count = platform.EditLineCount(hWnd);
    if (!count || *count <= 0) return std::nullopt;

    // The first line to read and where it starts: the mark of the look
    // before, where it is still where it was; else, in an EDIT, whose
    // positions are the text's, the line that holds `from`. A RichEdit's
    // positions cannot be told from the text's without the text before them.
    std::int32_t first = 0;
    std::int32_t lineStart = 0;
    std::int32_t textStart = 0;
    if (mark.hWnd == hWnd && mark.line >= 0 && mark.line < *count && mark.textStart <= from) {
        first = mark.line;
        lineStart = mark.lineStart;
        textStart = mark.textStart;
    } else if (control == ChatControl::Edit) {
        const std::optional<std::int32_t> line = platform.EditLineFromChar(hWnd, from);
        if (!line || *line < 0 || *line >= *count) return std::nullopt;
        const std::optional<std::int32_t> start = platform.EditLineIndex(hWnd, *line);
        if (!start || *start < 0 || *start > from) return std::nullopt;
        first = *line;
        lineStart = *start;
        textStart = *start;
    } else {
        return std::nullopt;
    }

    std::optional<std::vector<ReadLine>> lines =
        ReadLines(platform, hWnd, control, first, *count, lineStart, length - textStart);
    if (!lines) return std::nullopt;
    // The chat did not change while it was read: the mark's line starts where
    // it did, and the line count and the length are what they were.
    const std::optional<std::int32_t> startNow = platform.EditLineIndex(hWnd, first);
    const std::optional<std::int32_t> countNow = platform.EditLineCount(hWnd);
    const std::optional<std::int32_t> lengthNow = platform.WindowTextLength(hWnd);
    if (!startNow || *startNow != lineStart || countNow != count || lengthNow != length)
        return std::nullopt;
    // Nor did its front: a client that drops its oldest line and appends one
    // as long keeps the length, the line count and the line starts.
    if (platform.WindowText(hWnd, front + 1) != end.front) return std::nullopt;

    end.textStart = textStart;
    std::int32_t lineText = textStart;
    std::int32_t lineControl = lineStart;
    for (std::size_t k = 0; k < lines->size(); ++k) {
        const ReadLine& line = (*lines)[k];
        if (lineText <= nextFrom) {
            end.next =
                ChatMark{hWnd, first + static_cast<std::int32_t>(k), lineControl, lineText, *count};
        }
        end.lines += line.text;
        lineText += static_cast<std::int32_t>(line.text.size());
        lineControl += line.controlChars;
    }
    return end;
}

ChatMark MarkInText(Platform& platform, WindowHandle hWnd, ChatControl control,
                    std::u16string_view text, std::int32_t nextFrom) {
    if (control != ChatControl::RichEdit || nextFrom < 0 ||
        static_cast<std::size_t>(nextFrom) > text.size())
        return {};
    // Not between the CR and the LF of a line end.
    auto at = static_cast<std::size_t>(nextFrom);
    if (at > 0 && at < text.size() && text[at - 1] == u'\r' && text[at] == u'\n') --at;
    std::size_t lineEnds = 0;
    for (std::size_t i = 1; i < at; ++i) lineEnds += text[i - 1] == u'\r' && text[i] == u'\n';
    const auto position = static_cast<std::int32_t>(at - lineEnds);
    const std::optional<std::int32_t> line = platform.EditLineFromChar(hWnd, position);
    if (!line || *line < 0) return {};
    const std::optional<std::int32_t> start = platform.EditLineIndex(hWnd, *line);
    const std::optional<std::int32_t> count = platform.EditLineCount(hWnd);
    if (!start || !count || *start < 0 || *start > position) return {};
    // Back from `at` to the line's start, a line end one position.
    std::size_t t = at;
    for (std::int32_t p = position; p > *start; --p) {
        if (t == 0) return {};
        --t;
        if (t > 0 && text[t] == u'\n' && text[t - 1] == u'\r') --t;
    }
    return ChatMark{hWnd, *line, *start, static_cast<std::int32_t>(t), *count};
}

}  // namespace kibbo
