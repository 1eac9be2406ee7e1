// What the window tells the player of the notes windows that the quiet way
// leaves alone (their notes box is no standard edit box): a short notice in
// the window's bottom-right corner, and the box that a click on it shows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kibbo {

// "Not filled: N" for N such windows; empty (no notice) for none.
std::u16string NotFilledNotice(std::size_t windows);

// Names the windows, by their titles, and says why the quiet way cannot
// fill them, what can, and what that costs.
std::u16string NotFilledMessage(const std::vector<std::u16string>& titles);

}  // namespace kibbo
