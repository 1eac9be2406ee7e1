#include "app/StartOptions.h"

namespace kibbo {
namespace {

constexpr char16_t kOpponents[] = u"--opponents";
constexpr char16_t kRanking[] = u"--ranking";
constexpr char16_t kTypedNotes[] = u"--typed-notes";
constexpr char16_t kQuietNotes[] = u"--quiet-notes";
constexpr char16_t kPlayers[] = u"--players";

UsageError Problem(std::u16string text) { return UsageError{std::move(text)}; }

bool IsHelp(const std::u16string& arg) { return arg == u"--help" || arg == u"-h" || arg == u"/?"; }

// 1 to 9 from a text of decimal digits only; 0 for anything else.
int OpponentCount(const std::u16string& value) {
    // Three digits at most keep n within 999, so the sum can't overflow. Leading zeros pass: "007"
    // gives 7, while "10" and "0007" give 0.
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
    for (const std::u16string& arg : args) {
        if (!IsHelp(arg)) continue;
        if (args.size() > 1) return Problem(arg + u" cannot be given with other options.");
        options.help = true;
        return options;
    }
    bool chosen = false;
    bool typed = false, quiet = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::u16string& name = args[i];
        if (name == kTypedNotes || name == kQuietNotes) {
            bool& given = name == kTypedNotes ? typed : quiet;
            if (given) return Problem(name + u" can be given only once.");
            given = true;
            if (typed && quiet)
                return Problem(u"Only one of --typed-notes and --quiet-notes\ncan be given.");
            continue;
        }
        if (name == kPlayers) {
            if (options.players) return Problem(name + u" can be given only once.");
            options.players = true;
            continue;
        }
        if (name != kOpponents && name != kRanking) return Problem(u"Unknown option: " + name);
        if (chosen) return Problem(u"Only one of --opponents and --ranking\ncan be given.");
        chosen = true;
        // The next argument is the value; another option in its place is not one.
        if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with(u"--"))
            return Problem(name + u" needs a value.");
        const std::u16string& value = args[++i];
        if (name == kOpponents) {
            options.opponents = OpponentCount(value);
            if (options.opponents == 0)
                return Problem(u"--opponents takes a number from 1 to 9,\nnot " + value + u".");
        } else {
            options.rankingFile = value;
        }
    }
    options.typedNotes = typed;
    return options;
}

// Each option on a line of its own, with its value; what it does on the
// lines below it, indented. No line is longer than 44 characters, so that
// the message box wraps none and no option is ever split across two (a box
// breaks a line at a hyphen too: "[--quiet-" and "notes]"). Under Wine, at
// 1280 x 1024 and 96 DPI, a message box wraps its text at 264 pixels, and the
// widest of these lines took 209. The problems above keep to it too, where
// the player's own words in them are short.
std::u16string UsageText() {
    return u"Usage:\n"
           u"kibbo.exe [--opponents N | --ranking FILE]\n"
           u"    [--typed-notes | --quiet-notes]\n"
           u"    [--players]\n"
           u"kibbo.exe --help\n"
           u"\n"
           u"--opponents N\n"
           u"    the ranking against N opponents (N from\n"
           u"    1 to 9): rankings\\169-vsN.txt beside\n"
           u"    kibbo.exe\n"
           u"--ranking FILE\n"
           u"    the ranking in FILE, in the format of\n"
           u"    169.txt\n"
           u"--typed-notes\n"
           u"    type the notes into each notes window\n"
           u"    with the keyboard: takes the keyboard\n"
           u"    for a moment every second\n"
           u"--quiet-notes\n"
           u"    write the notes into the notes boxes,\n"
           u"    without the keyboard (the default)\n"
           u"--players\n"
           u"    open the players window at start: every\n"
           u"    player counted, with hands and rates\n"
           u"--help, -h, /?\n"
           u"    show this text\n"
           u"\n"
           u"Without an option Kibbo reads 169.txt\n"
           u"beside kibbo.exe and fills the notes\n"
           u"quietly.";
}

std::u16string UsageMessage(const UsageError& error) {
    return error.problem + u"\n\n" + UsageText();
}

}  // namespace kibbo
