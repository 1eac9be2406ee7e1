// The one place where the quiet_notes target touches the program: the
// quiet notes filler, driven through its four calls.
#pragma once

#include "notes/QuietNotes.h"

namespace kibbo::fuzz::quiet {

class Product {
public:
    void BeginTick() { filler_.BeginTick(); }
    void Visit(WindowHandle hWnd, Platform& platform, const StatStringSource& summaries) {
        filler_.Visit(hWnd, platform, summaries);
    }
    void EndTick(Platform& platform, bool wholeEnumeration) {
        filler_.EndTick(platform, wholeEnumeration);
    }
    void ForgetWindows() { filler_.ForgetWindows(); }

private:
    QuietNotes filler_;
};

}  // namespace kibbo::fuzz::quiet
