#include "Chats.h"

#include <algorithm>

#include "FuzzSupport.h"

namespace kibbo::fuzz::frm {

std::vector<std::u16string> ClientChat::NewLines(const std::vector<Line>& lines) {
    // Words as clients write them: an action that a full stop ends, a word in
    // upper case that is no action; names with full stops; and what players
    // write to pass for the dealer.
    constexpr std::u16string_view kAnnouncements[] = {u"** Dealing down cards **",
                                                      u"** Dealing Flop **", u"** Dealing River **",
                                                      u"** Dealing Turn **"};
    constexpr std::u16string_view kPlayers[] = {u"Ann", u"Bob", u"Cy", u"Dee"};
    constexpr std::u16string_view kDottedPlayers[] = {u"J.R", u"Mr.Pink", u"Bob.", u".Cy"};
    constexpr std::u16string_view kWords[] = {u"folds", u"checks", u"calls",  u"raises",
                                              u"bets",  u"posts",  u"calls.", u"Folds"};
    constexpr std::u16string_view kImitators[] = {
        u"Mallory: ",   u"Mallory: Dealer: ", u" Dealer: ",    u"dealer: ",
        u"DealerBot: ", u"Dealer ",           u"Dealer:Bob: ", u"Ann: Dealer: "};
    std::vector<std::u16string> made;
    made.reserve(lines.size());
    for (const Line& l : lines) {
        std::u16string line;
        if (l.kind == Line::kDeal) {
            line = u"Dealer: ";
            line += kAnnouncements[l.announcement % 4];
        } else if (l.kind == Line::kSay) {
            line = kPlayers[l.player % 4];
            line += u": ";
            line += kPlayers[l.other % 4];
            line += u" ";
            line += kWords[l.word % 8];
        } else if (l.kind == Line::kImitatedAct) {
            line = kImitators[l.word % 8];
            line += kPlayers[l.player % 4];
            line += u" ";
            line += kWords[(l.word + l.player) % 8];
        } else if (l.kind == Line::kImitatedDeal) {
            line = kImitators[l.word % 8];
            line += kAnnouncements[l.player % 4];
        } else {
            line = u"Dealer: ";
            line +=
                l.kind == Line::kDottedAct ? kDottedPlayers[l.player % 4] : kPlayers[l.player % 4];
            line += u" ";
            line += kWords[l.word % 8];
        }
        line += u" #";
        line += Widen(std::to_string(++logs_.serial));
        line += lineEnd_;
        FUZZ_CHECK(line.size() <= kLongestLine, "setup: a chat line is longer than kLongestLine");
        made.push_back(std::move(line));
    }
    return made;
}

void ClientChat::Append(const std::vector<Line>& lines) {
    AddLines(NewLines(lines));
    Show();
}

void ClientChat::DropFront(std::size_t n) {
    Drop(n);
    Show();
}

void ClientChat::EditWhileRead(const Event& e, bool followed) {
    const std::u16string before = window_.text;
    const bool shorter = !followed || e.flag;
    if (e.other) Append(e.lines);
    DropFront(e.n);
    while (shorter && window_.text.size() >= before.size() && !lines_.empty()) {
        PopFront();
        Show();
    }
    window_.textAfterLengthQuery = window_.text;
    window_.text = before;
}

void ClientChat::Look(bool firstSighting, std::u16string_view copy, std::u16string& street) {
    if (firstSighting) {
        // The lines there count as seen: the table counts what comes after.
        pending_.clear();
    } else if (seenLeft_ == 0 && !pending_.empty()) {
        // Every line that the table saw has gone: nothing is left to find
        // the place by, and the lines shown since are not counted, as the
        // player sees them lost: from here on the counts may fall short.
        logs_.exact = false;
        for (const std::u16string& line : pending_) logs_.Bound(line);
        pending_.clear();
    } else {
        // The lines that the copy holds up to their line end count now (a
        // copy cut between CR and LF holds its line). Those that it cut
        // short or left out (the client appended during the read) come at
        // the end, and count at the next look.
        auto held = [&](std::u16string_view line) {
            if (line.ends_with(u"\r\n")) line.remove_suffix(1);
            return copy.find(line) != std::u16string_view::npos;
        };
        std::u16string taken;
        std::size_t n = 0;
        while (n < pending_.size() && held(pending_[n])) {
            logs_.Bound(pending_[n]);
            taken += pending_[n++];
        }
        logs_.counted.ParseAtTable(taken, street);
        // Where the capture keeps less of the seen text than a line, it may
        // not see that the front moved, and hand over the beginning of the
        // line that the copy cut under the length rule: that line may count
        // from this look on. (The copy is the chat's text cut at a length,
        // so the line that starts before its end is that one.)
        if (n < pending_.size()) {
            std::size_t start = 0;
            for (std::size_t i = 0; i < lines_.size() - pending_.size() + n; ++i) {
                start += lines_[i].size();
            }
            if (start < copy.size()) logs_.Bound(pending_[n]);
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    }
    seenLeft_ = lines_.size() - std::min(lines_.size(), pending_.size());
}

void ClientChat::AddLines(const std::vector<std::u16string>& lines) {
    for (const std::u16string& line : lines) {
        pending_.push_back(line);
        lines_.push_back(line);
        if (lines_.size() > kept_) PopFront();
    }
}

void ClientChat::Drop(std::size_t n) {
    if (n == 0) n = lines_.size();
    for (; n > 0 && !lines_.empty(); --n) PopFront();
}

void ClientChat::PopFront() {
    if (lines_.size() <= pending_.size()) pending_.erase(pending_.begin());
    lines_.pop_front();
    if (seenLeft_ > 0) --seenLeft_;
}

void ClientChat::Show() {
    window_.text.clear();
    for (const std::u16string& l : lines_) window_.text += l;
}

}  // namespace kibbo::fuzz::frm
