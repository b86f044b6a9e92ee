/*
 * Fits an upright 3:4 content area to the given screen size and words the refusal for a screen
 * that is wider than high.
 */
#include "app/startup/screen_setup.h"

#include "platform/core/wide_string.h"

namespace qn {

std::optional<ScreenSetup> setUpScreen(int screenWidth, int screenHeight) {
    if (screenWidth > screenHeight) {
        return std::nullopt; // landscape is refused
    }
    ScreenSetup setup;
    setup.contentWidth = screenWidth;
    setup.contentHeight = screenHeight;
    // Integer division forgives a pixel or two: 242 x 320 gives 80 and 80 and keeps its full size.
    // A 600 x 640 screen gives 200 and 160, so the content becomes 480 wide with origin 60.
    if (screenWidth / 3 != screenHeight / 4) {
        // Not 3:4: a 3:4 rectangle of the full height, centred across.
        setup.contentWidth = static_cast<int>(static_cast<float>(screenHeight) * 0.75f + 0.5f);
        setup.contentOriginX = (screenWidth - setup.contentWidth) >> 1;
    }
    setup.window = {(screenWidth - setup.contentWidth) / 2,
                    (screenHeight - setup.contentHeight) / 2, setup.contentWidth,
                    setup.contentHeight};
    return setup;
}

std::wstring landscapeErrorText(std::wstring_view executableName) {
    const std::wstring name(executableName);
    return formatWide(L"'%ls' can not run under landscape mode.\nChange the screen orientation to "
                      L"portrait mode and run again.",
                      name.c_str());
}

} // namespace qn
