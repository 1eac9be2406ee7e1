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

// The lines first..count-1 of a RichEdit: each comes with its CR, which the
// text holds as CR LF; only the last line of the chat may come without one.
// Wine's RichEdit closes its document with a CR that its text does not hold:
// after lines appended to it, a last line of that CR alone follows the
// chat's final line end. A last line whose CR makes the lines two characters
// longer than the text ends in that closing CR.
std::optional<std::vector<ReadLine>> ReadRichLines(Platform& platform, WindowHandle hWnd,
                                                   std::int32_t first, std::int32_t count,
                                                   std::int32_t textChars) {
    std::vector<ReadLine> lines;
    std::int64_t total = 0;
    for (std::int32_t i = first; i < count; ++i) {
        std::optional<std::u16string> got = GetLine(platform, hWnd, i);
        if (!got) return std::nullopt;
        ReadLine line;
        line.controlChars = static_cast<std::int32_t>(got->size());
        line.text = std::move(*got);
        if (!line.text.empty() && line.text.back() == u'\r') line.text.push_back(u'\n');
        total += static_cast<std::int64_t>(line.text.size());
        lines.push_back(std::move(line));
    }
    if (total == textChars + 2 && !lines.empty() && lines.back().text.ends_with(u"\r\n") &&
        first + static_cast<std::int32_t>(lines.size()) == count) {
        lines.back().text.resize(lines.back().text.size() - 2);
        total -= 2;
    }
    if (total != textChars) return std::nullopt;
    return lines;
}

// An EDIT's lines first..count-1 as read, and whether all but the last end
// in CR LF. Lines that end in CR LF are whole lines of the chat, which a
// client that appends to its chat never changes: the chat may grow while
// they are read.
struct EditLines {
    std::vector<ReadLine> lines;
    bool appendsAllowed = false;
};

// The lines first..count-1 of an EDIT, whose line `first` starts at
// `lineStart`, up to the text's first `length` characters. Its line comes
// without its line end: between two lines the text holds CR LF, or nothing
// where the control wraps a line on the screen. Every line message makes
// Wine's EDIT walk its lines from the first, so the messages are few: the
// last line's start tells its length, and the last line of a chat whose
// every line ends in CR LF is empty and not read. Where the lines before it,
// taken as all ending in CR LF, do not reach that start, each line's start
// tells which of them wrap.
std::optional<EditLines> ReadEditLines(Platform& platform, WindowHandle hWnd, std::int32_t first,
                                       std::int32_t count, std::int32_t lineStart,
                                       std::int32_t length) {
    EditLines read;
    std::vector<ReadLine>& lines = read.lines;
    std::int64_t total = 0;  // of the lines before the last, each with CR LF
    for (std::int32_t i = first; i + 1 < count; ++i) {
        std::optional<std::u16string> got = GetLine(platform, hWnd, i);
        if (!got) return std::nullopt;
        ReadLine line;
        line.text = std::move(*got) + u"\r\n";
        line.controlChars = static_cast<std::int32_t>(line.text.size());
        total += static_cast<std::int64_t>(line.text.size());
        lines.push_back(std::move(line));
    }
    const std::optional<std::int32_t> lastStart = platform.EditLineIndex(hWnd, count - 1);
    if (!lastStart || *lastStart < lineStart || *lastStart > length) return std::nullopt;
    read.appendsAllowed = lineStart + total == *lastStart;
    if (!read.appendsAllowed) {
        // Wrapped lines: where each line starts says how many characters end it.
        std::int32_t start = lineStart;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            ReadLine& line = lines[k];
            const std::int32_t i = first + static_cast<std::int32_t>(k);
            const std::size_t own = line.text.size() - 2;  // taken as CR LF above
            const std::optional<std::int32_t> next =
                i + 2 < count ? platform.EditLineIndex(hWnd, i + 1) : lastStart;
            if (!next) return std::nullopt;
            const std::int64_t gap =
                static_cast<std::int64_t>(*next) - start - static_cast<std::int64_t>(own);
            if (gap != 0 && gap != 2) return std::nullopt;
            line.text.resize(own);
            if (gap == 2) line.text += u"\r\n";
            line.controlChars = static_cast<std::int32_t>(line.text.size());
            start = *next;
        }
        if (start != *lastStart) return std::nullopt;
    }
    // The last line as far as the text's length reaches: all of it, or, in a
    // chat that grew since, its start.
    ReadLine last;
    const std::int32_t lastChars = length - *lastStart;
    if (lastChars > 0) {
        std::optional<std::u16string> got = GetLine(platform, hWnd, count - 1);
        const auto size = static_cast<std::int32_t>(got ? got->size() : 0);
        if (!got || size < lastChars || (size > lastChars && !read.appendsAllowed))
            return std::nullopt;
        got->resize(static_cast<std::size_t>(lastChars));
        last.text = std::move(*got);
        last.controlChars = lastChars;
    }
    lines.push_back(std::move(last));
    return read;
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

    std::optional<std::vector<ReadLine>> lines;
    bool appendsAllowed = false;
    if (control == ChatControl::Edit) {
        std::optional<EditLines> read =
            ReadEditLines(platform, hWnd, first, *count, lineStart, length);
        if (read) {
            lines = std::move(read->lines);
            appendsAllowed = read->appendsAllowed;
        }
    } else {
        lines = ReadRichLines(platform, hWnd, first, *count, length - textStart);
    }
    if (!lines) return std::nullopt;
    // The chat did not change while it was read, other than by lines
    // appended after the whole ones read: the line count and the length are
    // what they were (or larger), and so is its front, which a client that
    // drops its oldest lines changes. In a RichEdit, whose lines' lengths do
    // not give where they start, the first line read starts where it did.
    const std::optional<std::int32_t> countNow = platform.EditLineCount(hWnd);
    const std::optional<std::int32_t> lengthNow = platform.WindowTextLength(hWnd);
    if (!countNow || !lengthNow) return std::nullopt;
    if (appendsAllowed ? *countNow < *count || *lengthNow < length
                       : *countNow != *count || *lengthNow != length)
        return std::nullopt;
    if (control == ChatControl::RichEdit) {
        const std::optional<std::int32_t> startNow = platform.EditLineIndex(hWnd, first);
        if (!startNow || *startNow != lineStart) return std::nullopt;
    }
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
