// Text handed to a control in its own buffer: a list asks for a cell's text
// with a buffer of a given size and shows what fits. Plain C++, so the
// cutting can be checked on any machine.
#pragma once

#include <cstddef>
#include <string_view>

namespace kibbo::win32 {

// Copies as much of text as fits into out, a buffer of capacity characters,
// and ends it with a NUL; a surrogate pair that does not fit whole is left
// out whole. Returns the characters copied, the NUL not counted. Nothing is
// written when capacity is 0.
inline std::size_t CopyCut(std::u16string_view text, char16_t* out, std::size_t capacity) {
    if (capacity == 0 || out == nullptr) return 0;
    std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    text.copy(out, n);
    out[n] = u'\0';
    return n;
}

}  // namespace kibbo::win32
