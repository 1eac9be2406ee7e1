// A notes box as the quiet way fills it: the player's own text and, on a
// line of its own below it, one summary of Kibbo's, its line ends CR LF.
#pragma once

#include <string>

#include "Expected.h"

namespace e2e {

std::wstring WithCrLf(const std::wstring& text);   // every LF a CR LF
std::wstring WithoutCr(const std::wstring& text);  // every CR gone
// The box's text with the summary of c below it, on a line of its own.
std::wstring Below(const std::wstring& text, const Counts& c);
// Whether text is `before` and one whole summary below it; *counts gets its counts.
bool OneSummaryBelow(const std::wstring& text, const std::wstring& before, Counts* counts);
size_t Occurrences(const std::wstring& text, const std::wstring& part);

}  // namespace e2e
