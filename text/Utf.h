// Conversions between UTF-8 and the program's 16-bit text, for the edges
// (test output, file names, the platform layer). Invalid input never throws:
// bad sequences become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace kibbo {

std::u16string Utf8ToU16(std::string_view utf8);
std::string U16ToUtf8(std::u16string_view text);

}  // namespace kibbo
