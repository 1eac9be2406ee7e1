// The action-line parser: follows the street from the dealer's announcements
// and passes every action line of a chat slice on for counting.
#pragma once

#include <string>
#include <string_view>

namespace kibbo {

// Receives one call per action line, in line order. The window forwards these
// to its player table, which reads the street current at the time of the call.
class ActionSink {
public:
    virtual ~ActionSink() = default;
    virtual void RecordAction(std::u16string_view sName, std::u16string_view sAction) = 0;
};

// Splits the slice into lines at CR and LF, sets sStreet from announcement
// lines and calls sink.RecordAction(second word, third word) for every line
// whose third word (words split at blanks and full stops) is an action word.
void ParseActionLines(std::u16string_view slice, std::u16string& sStreet, ActionSink& sink);

} // namespace kibbo
