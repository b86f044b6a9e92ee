// app/startup/screen_setup.h - public: app
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qn {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// A 3:4 content rectangle fitted on the screen.
struct ScreenSetup {
    int contentOriginX = 0; // top-left of the content on the screen
    int contentOriginY = 0;
    int contentWidth = 0;
    int contentHeight = 0;
    ScreenRect window; // where the application window is created
};

// None for a landscape screen (wider than high), which the game refuses.
std::optional<ScreenSetup> setUpScreen(int screenWidth, int screenHeight);

std::wstring landscapeErrorText(std::wstring_view executableName);

} // namespace qn
