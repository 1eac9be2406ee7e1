#include "Expected.h"

#include <algorithm>
#include <cwctype>

#include "Desktop.h"

namespace e2e {

// ---------------------------------------------------------------- the ranking

bool Ranking::Load(const std::wstring& path) {
    std::string bytes;
    if (!ReadWholeFile(path, &bytes)) return false;
    std::string cur;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        // Commas and line ends both close an entry, and empty ones are dropped, so "AA,KK\r\nQQ"
        // gives three entries and a trailing separator adds none.
        if (c == ',' || c == '\r') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            if (!cur.empty()) entries.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) entries.push_back(cur);
    // Lookup indexes the first 169 entries without a bounds check, so a shorter list must count as
    // a failed load.
    return entries.size() >= 169;
}

// Needs a pair of two characters. Either order matches, and a suffix "s" selects the suited entry:
// "KA" finds both "AK" and "AKs". A form that is not in the list comes back as an empty string.
std::pair<std::wstring, std::wstring> Ranking::Lookup(const std::string& pair) const {
    std::string rev{pair[1], pair[0]};
    std::wstring unsuited, suited;
    for (int p = 1; p <= 169; ++p) {
        const std::string& e = entries[static_cast<size_t>(p - 1)];
        // Integer division rounds down: place 1 gives 16900 / 169 = 100%, place 85 gives 8500 /
        // 169 = 50%, and place 169 gives 0%.
        std::wstring pct = std::to_wstring((170 - p) * 100 / 169) + L"%";
        if (e == pair || e == rev) unsuited = pct;
        if (e == pair + "s" || e == rev + "s") suited = pct;
    }
    return {unsuited, suited};
}

// ---------------------------------------------------------------- the summaries

std::wstring Summary(const Counts& c) {
    std::wstring s;
    auto a = c.Arr();
    for (size_t i = 0; i < 5; ++i) s += kLabels[i] + std::to_wstring(a[i]) + L"\n";
    return s;
}

bool IsCountLine(const std::wstring& line, size_t index) {
    const std::wstring& label = kLabels[index];
    // The strict size test demands at least one digit; without it a bare label would pass, since
    // all_of is true for an empty range.
    return line.size() > label.size() && line.compare(0, label.size(), label) == 0 &&
           std::all_of(line.begin() + static_cast<std::ptrdiff_t>(label.size()), line.end(),
                       iswdigit);
}

// Where the first whole summary starts when the text may begin with the end
// of one (the window was cleared while a summary was being typed); npos when
// that beginning is no end of a summary.
size_t SkipSummaryTail(const std::wstring& t) {
    // Moves line by line to the first line that opens with the first label. Text that already
    // begins there leaves start at 0 and has no tail to check.
    size_t start = 0;
    while (start < t.size() && t.compare(start, kLabels[0].size(), kLabels[0]) != 0) {
        size_t nl = t.find(L'\n', start);
        if (nl == std::wstring::npos) return t.size();  // all of it one unfinished line
        start = nl + 1;
    }
    std::vector<std::wstring> lines;
    for (size_t p = 0; p < start;) {
        size_t nl = t.find(L'\n', p);
        lines.push_back(t.substr(p, nl - p));
        p = nl + 1;
    }
    if (lines.size() > 5) return std::wstring::npos;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Lines up the tail with the last labels: two lines are checked against indexes 3 and 4,
        // five against 0 to 4.
        size_t index = 5 - lines.size() + i;
        if (i > 0) {
            if (!IsCountLine(lines[i], index)) return std::wstring::npos;
            continue;
        }
        // Only the first line can be cut in mid-label, so what is left after removing its digits
        // must be a suffix of the label. An empty rest also passes, because the cut may fall
        // inside the number.
        std::wstring head = lines[0];  // the end of a label, then digits
        while (!head.empty() && iswdigit(head.back())) head.pop_back();
        const std::wstring& label = kLabels[index];
        if (head.size() > label.size() ||
            label.compare(label.size() - head.size(), head.size(), head) != 0)
            return std::wstring::npos;
    }
    return start;
}

Parsed ParseNotes(const std::wstring& raw, bool mayStartInside) {
    std::wstring t;  // the edit control turns each typed new line into CR LF
    for (size_t i = 0; i < raw.size(); ++i) {
        // Positions from here on, errorAt included, refer to the text without these CRs, not to
        // raw.
        if (raw[i] == L'\r' && i + 1 < raw.size() && raw[i + 1] == L'\n') continue;
        t += raw[i];
    }
    Parsed out;
    size_t pos = 0;
    if (mayStartInside && (pos = SkipSummaryTail(t)) == std::wstring::npos)
        return out.ok = false, out.errorAt = 0, out;
    while (pos < t.size()) {
        std::array<int, 5> v{};
        for (size_t line = 0; line < 5; ++line) {
            const std::wstring& label = kLabels[line];
            // Compares only as many characters as remain, so a label broken off at the end of the
            // text is accepted as a prefix.
            size_t n = std::min(label.size(), t.size() - pos);
            if (t.compare(pos, n, label, 0, n) != 0) return out.ok = false, out.errorAt = pos, out;
            pos += n;
            if (pos == t.size()) return out;  // still being typed
            size_t digits = 0;
            while (pos < t.size() && iswdigit(t[pos]))
                v[line] = v[line] * 10 + (t[pos++] - L'0'), ++digits;
            // A number that ends the text may still gain digits, so this summary is left out of
            // full; only a new line completes a count.
            if (pos == t.size()) return out;
            if (digits == 0 || t[pos] != L'\n') return out.ok = false, out.errorAt = pos, out;
            ++pos;
        }
        out.full.push_back({v[0], v[1], v[2], v[3], v[4]});
    }
    return out;
}

// Compares count by count, so it is no total order: if each side is larger somewhere, it is false
// both ways.
bool AtMost(const Counts& a, const Counts& b) {
    auto x = a.Arr(), y = b.Arr();
    for (size_t i = 0; i < 5; ++i)
        if (x[i] > y[i]) return false;
    return true;
}

// True when the text is nothing but summaries whose counts only rise, up to
// `final`, and the last `repeats` of them are `final` itself.
bool HoldsSummaries(const std::wstring& text, const Counts& final, size_t repeats,
                    bool mayStartInside, std::string* why) {
    // Writes why only on failure. An unfinished last summary is tolerated but does not count
    // towards repeats.
    Parsed p = ParseNotes(text, mayStartInside);
    if (!p.ok) {
        // What stands around that character, typed new lines as \n.
        std::wstring t;
        for (size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')) t += text[i];
        const size_t from = p.errorAt > 120 ? p.errorAt - 120 : 0;
        *why = "text that is no summary at character " + std::to_string(p.errorAt) + ": " +
               Shown(t.substr(from, p.errorAt - from)) + " then " + Shown(t.substr(p.errorAt, 40));
        return false;
    }
    for (size_t i = 0; i < p.full.size(); ++i) {
        if (!AtMost(p.full[i], final)) return *why = "a count above the expected one", false;
        if (i && !AtMost(p.full[i - 1], p.full[i])) return *why = "a count that went down", false;
    }
    size_t tail = 0;
    // Counts backwards and stops at the first summary that differs; i is lowered before it is used
    // as an index, so an empty list is fine.
    for (size_t i = p.full.size(); i-- > 0 && p.full[i] == final;) ++tail;
    if (tail < repeats) {
        *why = std::to_string(p.full.size()) + " summaries, the last " + std::to_string(tail) +
               " of them the expected one";
        return false;
    }
    return true;
}

bool EndsInSummary(const std::wstring& raw, const Counts& c, size_t times) {
    std::wstring t;  // typed new lines come back as CR LF
    for (size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == L'\r' && i + 1 < raw.size() && raw[i + 1] == L'\n')) t += raw[i];
    std::wstring want;
    // Repeats the summary so that one suffix comparison covers all the copies at once.
    for (size_t i = 0; i < times; ++i) want += Summary(c);
    if (t.size() < want.size() || t.compare(t.size() - want.size(), want.size(), want) != 0)
        return false;
    // Whole summaries: what comes before is nothing or the end of a line.
    return t.size() == want.size() || t[t.size() - want.size() - 1] == L'\n';
}

// ---------------------------------------------------------------- scripted hands

Script MakeScript(unsigned seed, int handCount) {
    unsigned state = seed;
    auto roll = [&](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    Script s;
    std::map<std::wstring, Counts> tally;
    for (int h = 0; h < handCount; ++h) {
        std::vector<std::wstring> lines;
        auto say = [&](const std::wstring& l) { lines.push_back(l); };
        const auto& sb = kPlayers[static_cast<size_t>(h + 1) % 6];
        const auto& bb = kPlayers[static_cast<size_t>(h + 2) % 6];
        say(L"Dealer: Hand #" + std::to_wstring(7700 + h) + L" starts");
        say(L"Dealer: " + sb + L" posts small blind 0.25");
        say(L"Dealer: " + bb + L" posts big blind 0.50");
        tally[sb], tally[bb];
        say(L"Dealer: ** Dealing down cards **");
        std::vector<std::wstring> stay;
        for (size_t k = 3; k < 9; ++k) {
            // A player who writes the dealer's announcement amid the preflop
            // actions moves no street: the actions after it are preflop ones.
            if (k == 6 && h % 2 == 1) say(L"Mallory: ** Dealing River ** [Kh 7d 2c 9s 4h]");
            const auto& p = kPlayers[(static_cast<size_t>(h) + k) % 6];
            Counts& c = tally[p];
            switch (roll(10)) {
                case 0:
                case 1:
                case 2:
                case 3:
                    say(L"Dealer: " + p + L" folds");
                    ++c.folds;
                    break;
                case 4:
                    say(L"Dealer: " + p + L" checks");
                    ++c.checks, stay.push_back(p);
                    break;
                case 5:
                case 6:
                    say(L"Dealer: " + p + L" calls 0.50");
                    ++c.calls, stay.push_back(p);
                    break;
                case 7:
                case 8:
                    say(L"Dealer: " + p + L" raises to 1.50");
                    ++c.raises, stay.push_back(p);
                    break;
                default:
                    say(L"Dealer: " + p + L" bets 1.00");
                    ++c.bets, stay.push_back(p);
                    break;
            }
        }
        if (h == 1) {
            // Table chat in the dealer's words counts for nothing.
            say(L"Emeka: Chen calls it");
            say(L"dealer: " + kPlayers[static_cast<size_t>(h)] + L" raises to 40");
        }
        if (stay.size() >= 2) {
            say(L"Dealer: ** Dealing Flop ** [Kh 7d 2c]");
            say(L"Dealer: " + stay[0] + L" bets 1.00");
            say(L"Dealer: " + stay[1] + L" raises to 3.00");
            say(L"Dealer: " + stay[0] + L" calls 2.00");
            say(L"Dealer: ** Dealing Turn ** [Kh 7d 2c 9s]");
            say(L"Dealer: " + stay[0] + L" checks");
            say(L"Dealer: " + stay[1] + L" checks");
            say(L"Dealer: ** Dealing River ** [Kh 7d 2c 9s 4h]");
            say(L"Dealer: " + stay[0] + L" bets 5.00");
            say(L"Dealer: " + stay[1] + L" folds");
            say(L"Dealer: " + stay[0] + L" wins 9.50");
        } else {
            say(L"Dealer: " + (stay.empty() ? bb : stay[0]) + L" wins 1.25");
        }
        s.hands.push_back(lines);
        s.after.push_back(tally);
    }
    return s;
}

// ---------------------------------------------------------------- counts of chat lines

std::map<std::wstring, Counts> CountsOfLines(const std::vector<std::wstring>& lines,
                                             bool everyone) {
    static const wchar_t* const kAnnounced[][2] = {{L"** Dealing down cards **", L"preflop"},
                                                   {L"** Dealing Flop **", L"flop"},
                                                   {L"** Dealing River **", L"river"},
                                                   {L"** Dealing Turn **", L"turn"}};
    std::map<std::wstring, Counts> counts;
    std::wstring street;
    for (const std::wstring& line : lines) {
        std::vector<std::wstring> words;
        for (size_t at = 0; at < line.size() && words.size() < 3;) {
            const size_t end = std::min(line.find(L' ', at), line.size());
            if (end > at) words.push_back(line.substr(at, end - at));
            at = end + 1;
        }
        const bool dealers = line.rfind(L"Dealer: ", 0) == 0 || line == L"Dealer:";
        if (!dealers && !everyone) continue;
        for (const auto& [text, name] : kAnnounced)
            if (line.find(text) != std::wstring::npos) street = name;
        if (words.size() < 3 || street != L"preflop") continue;
        std::wstring action = words[2];
        while (!action.empty() && action.back() == L'.') action.pop_back();
        Counts& c = counts[words[1]];
        if (action == L"folds")
            ++c.folds;
        else if (action == L"checks")
            ++c.checks;
        else if (action == L"calls")
            ++c.calls;
        else if (action == L"bets")
            ++c.bets;
        else if (action == L"raises")
            ++c.raises;
    }
    return counts;
}

bool SameCounts(const std::map<std::wstring, Counts>& a, const std::map<std::wstring, Counts>& b) {
    auto within = [](const std::map<std::wstring, Counts>& x,
                     const std::map<std::wstring, Counts>& y) {
        for (const auto& [player, c] : x) {
            const auto it = y.find(player);
            if (!(c == (it == y.end() ? Counts{} : it->second))) return false;
        }
        return true;
    };
    return within(a, b) && within(b, a);
}

// ---------------------------------------------------------------- the table's log

bool ReadTableLog(const std::wstring& path, TableLog* log) {
    *log = {};
    std::string bytes;
    if (!ReadWholeFile(path, &bytes)) return false;
    int sinceRead = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        // Lets a last row without a new line be read as well; pos then passes the end and the loop
        // stops.
        if (nl == std::string::npos) nl = bytes.size();
        const std::string row = bytes.substr(pos, nl - pos);
        pos = nl + 1;
        std::vector<std::string> fields;
        size_t p = 0;
        for (int i = 0; i < 3; ++i) {
            size_t tab = row.find('\t', p);
            if (tab == std::string::npos) break;
            fields.push_back(row.substr(p, tab - p));
            p = tab + 1;
        }
        // Three tabs are required, even in a "read" row; rows with fewer are ignored. The text
        // after the third tab is the table line itself.
        if (fields.size() != 3) continue;
        if (fields[0] == "read") {
            ++log->reads;
            sinceRead = 0;
            continue;
        }
        log->lines.push_back(Wide(row.substr(p)));
        // Updated on every line, so a run before the first read or after the last one counts too.
        log->mostLinesBetweenReads = std::max(log->mostLinesBetweenReads, ++sinceRead);
        if (fields[0] != "preflop") continue;
        // Indexing creates the player's entry before the action is known, so an unrecognised
        // action can leave a player with all counts zero while actions stays unchanged.
        Counts& c = log->counts[Wide(fields[1])];
        const std::string& a = fields[2];
        if (a == "folds")
            ++c.folds;
        else if (a == "checks")
            ++c.checks;
        else if (a == "calls")
            ++c.calls;
        else if (a == "bets")
            ++c.bets;
        else if (a == "raises")
            ++c.raises;
        else
            continue;
        ++log->actions;
    }
    return true;
}

}  // namespace e2e
