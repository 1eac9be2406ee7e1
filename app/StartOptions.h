// The options kibbo.exe is started with: which ranking to load, how the
// notes windows are filled, and whether the players window opens at start.
//
//   kibbo.exe                    the ranking beside the program (169.txt)
//   kibbo.exe --opponents N      rankings\169-vsN.txt beside the program, N 1 to 9
//   kibbo.exe --ranking FILE     any file in 169.txt's format
//   kibbo.exe --typed-notes      notes typed into each notes window with the
//                                keyboard (with either of the above too)
//   kibbo.exe --quiet-notes      notes filled quietly, as without an option
//   kibbo.exe --players          the players window open from the start
//                                (with any of the above too)
//   kibbo.exe --help (-h, /?)    the usage, alone
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace kibbo {

// The exit code of a start that ends before the window is shown because the
// options were not understood (ranking/HandRanking.h has the ranking's), and
// of one that showed the help the player asked for.
inline constexpr int kExitUsage = 2;
inline constexpr int kExitHelp = 0;

// The most opponents a ranking is made for (rankings\169-vs1.txt to -vs9.txt).
inline constexpr int kMaxOpponents = 9;

struct StartOptions {
    int opponents = 0;           // --opponents N: 1 to 9; 0 when not given
    std::u16string rankingFile;  // --ranking FILE, as given; empty when not given
    bool typedNotes = false;     // --typed-notes; else filled quietly (--quiet-notes or nothing)
    bool players = false;        // --players: the players window opens at start
    bool help = false;           // --help, -h or /?, given alone
};

// Arguments that are not understood; problem says which.
struct UsageError {
    std::u16string problem;
};

// The arguments after the program's name. At most one ranking option, one
// way of filling notes, each option at most once, and a help option alone.
std::variant<StartOptions, UsageError> ParseStartOptions(const std::vector<std::u16string>& args);

// The usage: every option with what it does, each whole on a line of its
// own with its value, and no line so long that a message box wraps it.
std::u16string UsageText();

// The message box text for a usage error: the problem, then the usage.
std::u16string UsageMessage(const UsageError& error);

}  // namespace kibbo
