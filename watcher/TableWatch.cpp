#include "watcher/TableWatch.h"

#include <optional>

#include "watcher/ActionParser.h"

namespace kibbo {
namespace {

// Counts each action line under the street of the table it came from.
class TableSink : public ActionSink {
public:
    TableSink(Players& players, const std::u16string& street)
        : players_(players), street_(street) {}
    void RecordAction(std::u16string_view sName, std::u16string_view sAction) override {
        players_.RecordAction(sName, sAction, street_);
    }

private:
    Players& players_;
    const std::u16string& street_;
};

}  // namespace

bool HoldsDealerMarker(std::u16string_view text) {
    return text.find(u"Dealer:") != std::u16string_view::npos;
}

void TableWatch::Idle() {
    lLastLen = 0;
    chatSeen.Forget();
}

bool TableWatch::Capture(std::u16string_view text, Players& players) {
    if (!HoldsDealerMarker(text)) {
        Idle();
        return false;
    }
    std::optional<std::u16string> slice = TakeNewText(text, lLastLen, chatSeen);
    if (!slice) return true;
    sNewText = std::move(*slice);
    TableSink sink(players, sStreet);
    ParseActionLines(sNewText, sStreet, sink);
    return true;
}

}  // namespace kibbo
