// The one place where the quiet_notes target touches the program: the
// quiet notes filler, driven through its four calls, and the one query of
// what it leaves alone.
#pragma once

#include "notes/QuietNotes.h"

namespace kibbo::fuzz::quiet {

class Product {
public:
    void BeginTick() { filler_.BeginTick(); }
    void Visit(WindowHandle hWnd, OtherWindows& windows, QuietWriting& writing,
               const StatStringSource& summaries) {
        filler_.Visit(hWnd, windows, writing, summaries);
    }
    void EndTick(OtherWindows& windows, bool wholeEnumeration) {
        filler_.EndTick(windows, wholeEnumeration);
    }
    void ForgetWindows() { filler_.ForgetWindows(); }
    // The notes windows it leaves alone, for want of a notes box.
    std::vector<UnfilledWindow> Unfilled() const { return filler_.Unfilled(); }

private:
    QuietNotes filler_;
};

}  // namespace kibbo::fuzz::quiet
