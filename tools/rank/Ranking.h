// The ranking of the 169 starting hands as the program reads it, and its
// 13 x 13 chart as an SVG picture.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Cards.h"

namespace kibbo::rank {

// All 169 classes, strongest first, by stronger(a, b) on class indexes;
// classes that neither beats keep chart order.
std::vector<HandClass> RankClasses(const std::function<bool(int, int)>& stronger);

// One hand name per line, each line ended by CR LF.
std::string RankingText(const std::vector<HandClass>& ranking);

// Percentile of ranking position p (1 = strongest) among n hands, in whole
// percent rounded down: 100 for the first, 0 for the last.
int Percentile(int position, int n);

// The 13 x 13 chart of the ranking: pairs on the diagonal, suited hands
// above it, unsuited below, each cell coloured by its percentile.
std::string ChartSvg(const std::vector<HandClass>& ranking, std::string_view title);

}  // namespace kibbo::rank
