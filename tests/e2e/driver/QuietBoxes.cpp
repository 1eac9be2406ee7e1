#include "QuietBoxes.h"

namespace e2e {
namespace {

bool EndsInLineEnd(const std::wstring& text) {
    return !text.empty() && (text.back() == L'\n' || text.back() == L'\r');
}

// A box's text and the line end that Kibbo's summary comes after, where the
// text does not end in one: the summary goes on a line of its own.
std::wstring LineEnded(const std::wstring& text) {
    return text.empty() || EndsInLineEnd(text) ? text : text + L"\r\n";
}

}  // namespace

std::wstring WithCrLf(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n') out.push_back(L'\r');
        out.push_back(c);
    }
    return out;
}

std::wstring WithoutCr(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text)
        if (c != L'\r') out.push_back(c);
    return out;
}

std::wstring Below(const std::wstring& text, const Counts& c) {
    return LineEnded(text) + WithCrLf(Summary(c));
}

bool OneSummaryBelow(const std::wstring& text, const std::wstring& before, Counts* counts) {
    const std::wstring start = LineEnded(before);
    if (text.size() <= start.size() || text.compare(0, start.size(), start) != 0) return false;
    const std::wstring rest = text.substr(start.size());
    const Parsed p = ParseNotes(rest);
    if (!p.ok || p.full.size() != 1 || WithCrLf(Summary(p.full[0])) != rest) return false;
    *counts = p.full[0];
    return true;
}

size_t Occurrences(const std::wstring& text, const std::wstring& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace e2e
