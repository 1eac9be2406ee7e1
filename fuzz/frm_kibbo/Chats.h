// The clients' chats of the frm_kibbo target and their logs: each chat
// keeps only its last lines (from one to 24) and logs every line it shows.
// Every line carries a serial number of its own, so that what Kibbo may and
// must count is plain from the logs alone: the lines that a chat shows when
// a table finds it count as seen; from then on each line it shows is the
// table's to count, once, under the street that the dealer's lines before
// it announced, until the table leaves the chat. Only the dealer's lines
// count: what players write, the dealer's words among it, counts nothing.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ChatModel.h"
#include "Events.h"
#include "support/FakeDesktop.h"

namespace kibbo::fuzz::frm {

// What the logs of all chats say may and must be counted.
struct Logs {
    std::size_t serial = 0;  // every line of every chat carries its own number
    // The lines that were to count, each under the street of the table that
    // watched it: what the player table must equal while `exact` holds.
    ChatModel counted;
    // Every line that was to count, whether it was read or dropped unseen,
    // all under a street, so that every action adds up: the most that may
    // be counted, by player.
    ChatModel bound;
    std::u16string boundStreet = u"preflop";
    bool exact = true;

    // A line that may count from now on, once.
    void Bound(const std::u16string& line) {
        if (inBound.insert(line).second) bound.ParseAtTable(line, boundStreet);
    }

private:
    std::unordered_set<std::u16string> inBound;  // the lines in `bound`
};

class ClientChat {
public:
    // "Mallory: Dealer: ** Dealing down cards ** #36000" and its line end.
    static constexpr std::size_t kLongestLine = 50;

    ClientChat(Logs& logs, test::FakeWindow& window, std::size_t kept, std::u16string_view lineEnd)
        : logs_(logs), window_(window), kept_(kept), lineEnd_(lineEnd) {}

    // The client appends lines, dropping its oldest when full.
    void Append(const std::vector<Line>& lines);
    // The client drops one to four lines at its front with nothing new, or
    // clears its chat (0).
    void DropFront(std::size_t n);
    // Lines dropped at the front, and maybe new ones appended, between
    // Kibbo's length query and its copy: the window answers the query with
    // the text before, and copies the text after, cut at the length asked
    // for, so a longer chat is copied cut short, mid-line at times. Only
    // while a table follows the chat (a first sighting takes what it copied
    // as seen, a line cut short included) may the chat get longer.
    void EditWhileRead(const Event& e, bool followed);

    // A table has read the chat, with "Dealer:" in it; `copy` is what it
    // read. firstSighting: the table has just found the chat. street: the
    // table's street as the log has it.
    void Look(bool firstSighting, std::u16string_view copy, std::u16string& street);

private:
    std::vector<std::u16string> NewLines(const std::vector<Line>& lines);
    void AddLines(const std::vector<std::u16string>& lines);
    // n lines at the front; 0: all of them.
    void Drop(std::size_t n);
    void PopFront();
    void Show();

    Logs& logs_;
    test::FakeWindow& window_;
    std::size_t kept_;
    std::u16string_view lineEnd_;
    std::deque<std::u16string> lines_;
    std::size_t seenLeft_ = 0;  // lines of the chat as the table last saw it, still in it
    // The lines shown that the table watching the chat has not read yet (the
    // newest lines of the chat, or ones it dropped before they were read).
    std::deque<std::u16string> pending_;
};

}  // namespace kibbo::fuzz::frm
