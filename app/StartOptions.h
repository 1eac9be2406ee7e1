// The options kibbo.exe is started with: which ranking to load.
//
//   kibbo.exe                    the ranking beside the program (169.txt)
//   kibbo.exe --opponents N      rankings\169-vsN.txt beside the program, N 1 to 9
//   kibbo.exe --ranking FILE     any file in 169.txt's format
//   kibbo.exe --quiet-notes      notes windows filled quietly (with either of the above too)
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace kibbo {

// The exit code of a start that ends before the window is shown because the
// options were not understood (ranking/HandRanking.h has the ranking's).
inline constexpr int kExitUsage = 2;

// The most opponents a ranking is made for (rankings\169-vs1.txt to -vs9.txt).
inline constexpr int kMaxOpponents = 9;

struct StartOptions {
    int opponents = 0;           // --opponents N: 1 to 9; 0 when not given
    std::u16string rankingFile;  // --ranking FILE, as given; empty when not given
    bool quietNotes = false;     // --quiet-notes
};

// Arguments that are not understood; problem says which, in one line.
struct UsageError {
    std::u16string problem;
};

// The arguments after the program's name. At most one ranking option, and
// each option at most once.
std::variant<StartOptions, UsageError> ParseStartOptions(const std::vector<std::u16string>& args);

// The message box text for a usage error: the problem, then the usage.
std::u16string UsageMessage(const UsageError& error);

}  // namespace kibbo
