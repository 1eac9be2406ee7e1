// Helpers shared by the fuzz targets: a check that stops the run with a
// message (libFuzzer then keeps the input), and text made from fuzz bytes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/Utf.h"

namespace kibbo::fuzz {

[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "\n*** invariant broken at %s:%d: %s\n", file, line, what);
    std::abort();
}

// Bytes as the system's single-byte code page widens them (one character each).
inline std::u16string Widen(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (unsigned char c : bytes) text.push_back(static_cast<char16_t>(c));
    return text;
}

inline std::string Show(std::u16string_view text) { return U16ToUtf8(text); }

}  // namespace kibbo::fuzz

#define FUZZ_CHECK(cond, what)                                        \
    do {                                                              \
        if (!(cond)) ::kibbo::fuzz::Broken(what, __FILE__, __LINE__); \
    } while (0)
