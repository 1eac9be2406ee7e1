// The program's files and window as the ranking loader sees them: what it
// may ask for is left to the stand-in that derives from this; everything else
// is reported to `unasked`, with what was asked for, and answers nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/OwnWindow.h"
#include "platform/StartUp.h"

namespace kibbo::test {

class LoaderHost : public StartUp, public OwnWindow {
public:
    explicit LoaderHost(std::function<void(const char* what)> unasked)
        : unasked_(std::move(unasked)) {}

    std::vector<std::u16string> CommandLineArguments() override {
        unasked_("the arguments");
        return {};
    }
    std::u16string FullPath(const std::u16string& path) override {
        unasked_("a full path");
        return path;
    }
    bool FileExists(const std::u16string&) override {
        unasked_("whether a file exists");
        return false;
    }
    WindowHandle Handle() override {
        unasked_("the window's handle");
        return 0;
    }
    void MakeTopmost() override { unasked_("the window made topmost"); }
    std::int32_t ScreenHeightTwips() override {
        unasked_("the screen's height");
        return 0;
    }
    std::int32_t WindowOuterHeightTwips() override {
        unasked_("the window's height");
        return 0;
    }
    void MoveWindow(std::int32_t, std::int32_t) override { unasked_("the window moved"); }
    void SetNotice(const std::u16string&) override { unasked_("a notice"); }
    std::optional<std::size_t> ShowMenu(const std::vector<MenuItem>&,
                                        std::optional<Point>) override {
        unasked_("a menu");
        return std::nullopt;
    }

private:
    std::function<void(const char* what)> unasked_;
};

}  // namespace kibbo::test
