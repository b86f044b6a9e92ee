// The race side is not part of this build yet: a race launch says so and goes back to the main
// menu, and no race can end. Replaced by the real race launch once the race canvas links.
#include "app/menu_pages/game_page.h"
#include "app/startup/app_window.h"
#include "app/startup/page_text.h"
#include "app/startup/race_launch.h"
#include "app/startup/relaunch.h"
#include "platform/system/message_box.h"

namespace qn {

void launchRace(AppWindow& app, GamePage& page) {
    (void)page;
    messageBox(L"The race is not available in this build.", L"Error", MB_OK | MB_ICONERROR);
    relaunch(app.handle(), std::wstring(MAIN_MENU_PAGE_TEXT));
}

void endRace(AppWindow& app, const std::wstring& racerName, int endKind) {
    (void)racerName, (void)endKind;
    relaunch(app.handle(), std::wstring(MAIN_MENU_PAGE_TEXT));
}

std::wstring pageTextAfterRace(bool completed, float averageFrameRate, int raceMode,
                               const std::wstring& trackName) {
    if (!completed) {
        return std::wstring(MAIN_MENU_PAGE_TEXT);
    }
    return buildScoreboardText(averageFrameRate, raceMode, trackName);
}

} // namespace qn
