// The window frmKibbo wired to a fake desktop and three fake text boxes, the
// way the window procedure wires it on Windows; plus a ranking file to load.
#pragma once

#include <string>
#include <vector>

#include "app/frmKibbo.h"
#include "support/FakeDesktop.h"

namespace kibbo::test {

// The 169 starting hands, strongest first: pairs by rank, then the other
// hands by high card, kicker and suitedness (a plausible order, not a solved one).
std::vector<std::u16string> RankedHands();

// The hands as "169.txt" writes them: comma-separated, thirteen to a line,
// CR LF line ends.
std::u16string RankingFileText(const std::vector<std::u16string>& hands);

// "<p>%" for the last position p at which hand stands, empty when it is not
// listed; p counts from 1 and the share is (170 - p) * 100 / 169 rounded down.
std::u16string ExpectedPercentile(const std::vector<std::u16string>& hands,
                                  std::u16string_view hand);

class KibboHarness {
public:
    // Puts the given ranking beside the program; no file at all when empty.
    explicit KibboHarness(std::vector<std::u16string> ranking = RankedHands());

    // What the platform does when the program starts: the load event, then,
    // unless the window was unloaded, the first activation.
    void Start();
    void Tick() { form.Timer1_Timer(); }

    std::u16string RankingPath() const { return desk.programFolder + u"\\169.txt"; }

    std::vector<std::u16string> ranking;
    FakeDesktop desk;
    FakeTextBox txtPair{u"AA"};
    FakeTextBox txtSuited{u"100%"};
    FakeTextBox txtUnSuited{u"100%"};
    Players players;  // the window counts into it
    frmKibbo form{desk.AsDesktop(), players, txtPair, txtSuited, txtUnSuited};
};

}  // namespace kibbo::test
