#include "app/StartOptions.h"

namespace kibbo {
namespace {

constexpr char16_t kOpponents[] = u"--opponents";
constexpr char16_t kRanking[] = u"--ranking";
constexpr char16_t kQuietNotes[] = u"--quiet-notes";

UsageError Problem(std::u16string text) { return UsageError{std::move(text)}; }

// 1 to 9 from a text of decimal digits only; 0 for anything else.
int OpponentCount(const std::u16string& value) {
    if (value.empty() || value.size() > 3) return 0;
    int n = 0;
    for (char16_t c : value) {
        if (c < u'0' || c > u'9') return 0;
        n = n * 10 + (c - u'0');
    }
    return n >= 1 && n <= kMaxOpponents ? n : 0;
}

}  // namespace

std::variant<StartOptions, UsageError> ParseStartOptions(const std::vector<std::u16string>& args) {
    StartOptions options;
    bool chosen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::u16string& name = args[i];
        if (name == kQuietNotes) {
            if (options.quietNotes) return Problem(u"--quiet-notes can be given only once.");
            options.quietNotes = true;
            continue;
        }
        if (name != kOpponents && name != kRanking) return Problem(u"Unknown option: " + name);
        if (chosen) return Problem(u"Only one of --opponents and --ranking can be given.");
        chosen = true;
        // The next argument is the value; another option in its place is not one.
        if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with(u"--"))
            return Problem(name + u" needs a value.");
        const std::u16string& value = args[++i];
        if (name == kOpponents) {
            options.opponents = OpponentCount(value);
            if (options.opponents == 0)
                return Problem(u"--opponents takes a number from 1 to 9, not " + value + u".");
        } else {
            options.rankingFile = value;
        }
    }
    return options;
}

std::u16string UsageMessage(const UsageError& error) {
    return error.problem +
           u"\n\n"
           u"Usage: kibbo.exe [--opponents N | --ranking FILE] [--quiet-notes]\n\n"
           u"--opponents N: the ranking against N opponents, rankings\\169-vsN.txt "
           u"beside kibbo.exe (N from 1 to 9)\n"
           u"--ranking FILE: the ranking in FILE, in the format of 169.txt\n"
           u"--quiet-notes: fill the notes windows quietly, without taking the keyboard\n\n"
           u"Without an option Kibbo reads 169.txt beside kibbo.exe.";
}

}  // namespace kibbo
