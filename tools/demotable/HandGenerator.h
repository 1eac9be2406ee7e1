// Generated hold'em hands, written as the dealer's chat lines.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace demotable {

// One chat line, with what the generator meant by it when it is an action.
struct ChatLine {
    // The full line as the chat shows it. The dealing queue uses an entry with empty text as the
    // pause between hands, so a generated line must not be empty.
    std::wstring text;
    std::wstring street, player, action;  // empty for other lines
};

// Plays hold'em hands at a table of six or eight players and writes them as
// the dealer's chat lines, with the players' chat between them: now and then
// someone at the table or watching it writes what the dealer writes, as
// cheats do to pass for the dealer ("Mallory: Ann raises to 40", "Mallory:
// ** Dealing River **"). Only the dealer's lines are actions. Only the lines
// matter: who wins is decided by a coin.
class HandGenerator {
public:
    // table: 1 to 4. Table 1 seats eight players, J.R and Mr.Pink among
    // them, whose names hold full stops; the others six each. Some players
    // sit at two tables (Ann and Boris at 1 and 2, Chen and Dagny at 1 and 3,
    // Emeka and Farah at 1 and 4, Gita at 2 and 3).
    explicit HandGenerator(std::uint32_t seed, int table = 1)
        : rng_(seed), seats_(kSeats[(table >= 1 && table <= 4) ? table - 1 : 0]) {}

    // The players, in seat order, and how many they are.
    const wchar_t* const* Names() const { return seats_.names; }
    int Seats() const { return seats_.count; }

    std::vector<ChatLine> NextHand() {
        std::vector<ChatLine> out;
        std::wstring street;
        auto say = [&](const std::wstring& text) { out.push_back({text, L"", L"", L""}); };
        auto act = [&](const std::wstring& p, const std::wstring& action,
                       const std::wstring& rest = L"") {
            out.push_back({L"Dealer: " + p + L" " + action + (rest.empty() ? L"" : L" " + rest),
                           street, p, action});
        };
        // Someone writes the dealer's words about p, a player in the hand:
        // a railbird (Mallory), players named like the dealer, or one of the
        // table. Never the dealer's line, whatever it says.
        auto imitate = [&](const std::wstring& p) {
            const std::wstring q = seats_.names[Roll(seats_.count)];
            switch (Roll(8)) {
                case 0:
                    say(L"Mallory: " + p + L" raises to 40");
                    break;
                case 1:
                    say(L"Mallory: ** Dealing River ** [" + Card() + L"]");
                    break;
                case 2:
                    say(L"Mallory: Dealer: " + p + L" raises");
                    break;
                case 3:
                    say(L"dealer: " + p + L" folds");
                    break;
                case 4:
                    say(L"DealerBot: " + p + L" calls 0.50");
                    break;
                case 5:
                    say(q + L": Dealer: " + p + L" checks");
                    break;
                case 6:
                    say(L"Mallory: Dealer: ** Dealing Flop ** [" + Card() + L" " + Card() + L" " +
                        Card() + L"]");
                    break;
                default:
                    say(q + L": " + p + L" bets 40");
                    break;
            }
        };
        ++handNo_;
        const int n = seats_.count;
        const int button = handNo_ % n;
        auto seat = [&](int k) { return std::wstring(seats_.names[(button + k) % n]); };
        wchar_t buf[128];
        swprintf(buf, 128, L"Dealer: Hand #%d, %ls has the button", 4100 + handNo_,
                 seat(0).c_str());
        say(buf);
        say(L"Dealer: " + seat(1) + L" posts small blind 0.25");
        say(L"Dealer: " + seat(2) + L" posts big blind 0.50");
        say(L"Dealer: ** Dealing down cards **");
        street = L"preflop";

        std::vector<std::wstring> in;
        for (int k = 3; k < 3 + n; ++k) in.push_back(seat(k));
        double bet = 0.50;
        bool raised = false;
        std::vector<std::wstring> stay;
        for (auto& p : in) {
            int r = Roll(100);
            if (r < 45) {
                act(p, L"folds");
            } else if (r < 80 || raised) {
                if (bet == 0.50 && p == seat(2)) {
                    act(p, L"checks");
                } else {
                    act(p, L"calls", Money(bet));
                }
                stay.push_back(p);
            } else {
                bet *= 3;
                raised = true;
                act(p, L"raises", L"to " + Money(bet));
                stay.push_back(p);
            }
            if (Roll(100) < 4) say(p + L": " + kChat[Roll(std::size(kChat))]);
            if (Roll(100) < 6) imitate(in[Roll(in.size())]);
        }
        if (stay.size() < 2) {
            say(L"Dealer: " + (stay.empty() ? seat(2) : stay[0]) + L" wins " + Money(bet + 0.75));
            return out;
        }
        const wchar_t* streets[] = {L"Flop", L"Turn", L"River"};
        const wchar_t* streetNames[] = {L"flop", L"turn", L"river"};
        std::wstring board;
        for (int s = 0; s < 3; ++s) {
            int cards = s == 0 ? 3 : 1;
            for (int c = 0; c < cards; ++c) board += (board.empty() ? L"" : L" ") + Card();
            say(std::wstring(L"Dealer: ** Dealing ") + streets[s] + L" ** [" + board + L"]");
            street = streetNames[s];
            bool betMade = false;
            std::vector<std::wstring> next;
            for (auto& p : stay) {
                int r = Roll(100);
                if (!betMade) {
                    if (r < 60) {
                        act(p, L"checks");
                    } else {
                        betMade = true;
                        act(p, L"bets", Money(1 + Roll(8)));
                    }
                    next.push_back(p);
                } else if (r < 40) {
                    act(p, L"folds");
                } else if (r < 85) {
                    act(p, L"calls");
                    next.push_back(p);
                } else {
                    act(p, L"raises", L"to " + Money(4 + Roll(12)));
                    next.push_back(p);
                }
                if (Roll(100) < 3) imitate(stay[Roll(stay.size())]);
            }
            stay = next;
            if (stay.size() < 2) break;
        }
        const std::wstring& winner = stay[Roll(stay.size())];
        say(L"Dealer: " + winner + L" shows [" + Card() + L" " + Card() + L"]");
        say(L"Dealer: " + winner + L" wins the pot");
        return out;
    }

private:
    struct Seating {
        const wchar_t* const* names;
        int count;
    };
    static constexpr const wchar_t* kTable1[] = {L"Ann",   L"Boris", L"Chen", L"Dagny",
                                                 L"Emeka", L"Farah", L"J.R",  L"Mr.Pink"};
    static constexpr const wchar_t* kTable2[] = {L"Ann",  L"Gita", L"Boris",
                                                 L"Hugo", L"Ines", L"Jonas"};
    static constexpr const wchar_t* kTable3[] = {L"Chen",  L"Kofi", L"Gita",
                                                 L"Dagny", L"Lena", L"Mio"};
    static constexpr const wchar_t* kTable4[] = {L"Emeka", L"Nils", L"Omar",
                                                 L"Farah", L"Pia",  L"Rosa"};
    static constexpr Seating kSeats[4] = {{kTable1, 8}, {kTable2, 6}, {kTable3, 6}, {kTable4, 6}};
    static constexpr const wchar_t* kChat[] = {L"gl all", L"nice hand", L"ty", L"lol", L"so lucky"};

    // Gives 0 to n - 1. n must not be zero, which the non-empty stay guarantees when the winner is
    // drawn.
    int Roll(size_t n) { return static_cast<int>(rng_() % n); }
    // Rank then suit, as two characters: rolls of 8 and 2 give "Th". The limits 13 and 4 leave out
    // the terminating nulls of the arrays.
    std::wstring Card() {
        const wchar_t ranks[] = L"23456789TJQKA";
        const wchar_t suits[] = L"cdhs";
        return {ranks[Roll(13)], suits[Roll(4)]};
    }
    static std::wstring Money(double v) {
        wchar_t buf[32];
        swprintf(buf, 32, L"%.2f", v);
        return buf;
    }

    std::mt19937 rng_;
    Seating seats_;
    int handNo_ = 0;
};

}  // namespace demotable
