/*
 * Sorts the class indexes into a ranking and renders it as plain text or as an SVG chart. The
 * position in the list is all that the output depends on: it gives the percentile, and the
 * percentile gives the colour. The chart walks the classes in index order, so it first inverts the
 * ranking into a position for each class.
 */
#include "Ranking.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>

namespace kibbo::rank {

// stronger must be a strict weak order, false for two equal classes, as std::stable_sort requires.
std::vector<HandClass> RankClasses(const std::function<bool(int, int)>& stronger) {
    std::vector<int> order(kClasses);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), stronger);
    std::vector<HandClass> ranking;
    for (int index : order) ranking.push_back(HandClass::FromIndex(index));
    return ranking;
}

std::string RankingText(const std::vector<HandClass>& ranking) {
    std::string text;
    for (const HandClass& hand : ranking) text += hand.Name() + "\r\n";
    return text;
}

// Of 169 hands, position 1 gives 16900 / 169 = 100, position 2 gives 99 and position 169 gives 100
// / 169 = 0. The last place comes to 0 only when n is above 100, and n must not be 0.
int Percentile(int position, int n) { return (n + 1 - position) * 100 / n; }

namespace {

// Red for the weakest through yellow to green for the strongest.
std::string Colour(int percentile) {
    struct Stop {
        int at, r, g, b;
    };
    static constexpr std::array<Stop, 5> kStops = {{{0, 0xD7, 0x30, 0x27},
                                                    {25, 0xFC, 0x8D, 0x59},
                                                    {50, 0xFE, 0xE0, 0x8B},
                                                    {75, 0x91, 0xCF, 0x60},
                                                    {100, 0x1A, 0x98, 0x50}}};
    // Finds the pair of stops around the percentile; one that equals a stop takes that stop's
    // colour exactly. For 60 the pair is 50 and 75, and red goes from 254 towards 145: 254 - 109 *
    // 10 / 25 = 211, which makes #D3DA7A with the other two.
    std::size_t i = 1;
    while (i + 1 < kStops.size() && percentile > kStops[i].at) ++i;
    const Stop& a = kStops[i - 1];
    const Stop& b = kStops[i];
    auto mix = [&](int x, int y) { return x + (y - x) * (percentile - a.at) / (b.at - a.at); };
    // Room for the sign, six digits and the terminating zero, which holds as long as the
    // percentile is from 0 to 100.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
    return buf;
}

// Each character of the input is looked at once, so the ampersand of an entity just written is not
// escaped again.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string ChartSvg(const std::vector<HandClass>& ranking, std::string_view title) {
    constexpr int kCell = 48, kMargin = 10, kTop = 40, kLegend = 50;
    const int n = static_cast<int>(ranking.size());
    const int width = 2 * kMargin + kRanks * kCell;
    const int height = kTop + kRanks * kCell + kLegend;
    // Indexed by class, counting from 1. The ranking must hold every class once: a class left out
    // would stay at 0 and get a percentile above 100.
    std::array<int, kClasses> position{};
    for (int p = 1; p <= n; ++p) position[ranking[p - 1].Index()] = p;

    std::string svg;
    auto add = [&](const char* format, auto... args) {
        // snprintf cuts off what does not fit, so one call must produce fewer than 256 characters.
        char buf[256];
        std::snprintf(buf, sizeof buf, format, args...);
        svg += buf;
    };
    add("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
        "viewBox=\"0 0 %d %d\" font-family=\"Helvetica, Arial, sans-serif\">\n",
        width, height, width, height);
    add("<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", width, height);
    // The title can be of any length, so it is appended directly and not through the buffer of
    // add.
    svg += "<text x=\"" + std::to_string(width / 2) +
           "\" y=\"26\" font-size=\"16\" font-weight=\"bold\" text-anchor=\"middle\">" +
           Escape(title) + "</text>\n";
    for (int index = 0; index < kClasses; ++index) {
        const HandClass hand = HandClass::FromIndex(index);
        const int p = position[index];
        const int x = kMargin + hand.Column() * kCell;
        const int y = kTop + hand.Row() * kCell;
        const int percentile = Percentile(p, n);
        add("<g><title>%s: #%d, %d%%</title>", hand.Name().c_str(), p, percentile);
        add("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\" stroke=\"white\"/>", x,
            y, kCell, kCell, Colour(percentile).c_str());
        add("<text x=\"%d\" y=\"%d\" font-size=\"14\" font-weight=\"%s\" "
            "text-anchor=\"middle\">%s</text>",
            x + kCell / 2, y + 21, hand.IsPair() ? "bold" : "normal", hand.Name().c_str());
        add("<text x=\"%d\" y=\"%d\" font-size=\"11\" text-anchor=\"middle\">%d%%</text></g>\n",
            x + kCell / 2, y + 38, percentile);
    }
    // Legend: the colour scale from 0 to 100 percent.
    const int legendY = kTop + kRanks * kCell + 14;
    const int legendWidth = kRanks * kCell;
    // One strip for each whole percentile, 101 in all. Each is half a unit wider than its step, so
    // that neighbours overlap and no white lines show between them. Dividing by 101.0 keeps the
    // fractions and gives the double that %.2f needs.
    for (int i = 0; i <= 100; ++i) {
        add("<rect x=\"%.2f\" y=\"%d\" width=\"%.2f\" height=\"12\" fill=\"%s\"/>\n",
            kMargin + legendWidth * i / 101.0, legendY, legendWidth / 101.0 + 0.5,
            Colour(i).c_str());
    }
    add("<text x=\"%d\" y=\"%d\" font-size=\"11\">0%% (weakest)</text>\n", kMargin, legendY + 28);
    add("<text x=\"%d\" y=\"%d\" font-size=\"11\" text-anchor=\"end\">100%% (strongest)</text>\n",
        kMargin + legendWidth, legendY + 28);
    svg += "</svg>\n";
    return svg;
}

}  // namespace kibbo::rank
