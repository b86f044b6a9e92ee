// The start-up sequence of an instance: checks, the application window, the page canvas and
// the message loop.
#include "app/startup/entry_point.h"

#include <cstdio>
#include <string>

#include "app/menu_pages/game_page.h"
#include "app/startup/app_window.h"
#include "app/startup/memory_check.h"
#include "app/startup/page_text.h"
#include "app/startup/screen_setup.h"
#include "engine/layout/layout_scale.h"
#include "platform/host/host.h"
#include "platform/system/message_box.h"
#include "platform/system/system.h"
#include "platform/window/window.h"

namespace qn {

namespace {

bool askToContinue(const std::wstring& text) {
    return messageBox(text, L"Memory Warning", MB_YESNO | MB_ICONEXCLAMATION) == ID_YES;
}

} // namespace

bool answerInformationOption(int argc, char** argv) {
    switch (informationOption(argc, argv)) {
    case InformationOption::Help:
        for (const std::string& line : hostUsageLines()) {
            std::printf("%s\n", line.c_str());
        }
        return true;
    case InformationOption::Version:
        std::printf("quarnet %s\n", QN_VERSION);
        return true;
    case InformationOption::None:
        break;
    }
    return false;
}

int runGame() {
    // Too little free memory stops here unless the player goes on.
    if (!passMemoryCheck(availablePhysicalMemory(), REQUIRED_MEMORY_MB, executableName(),
                         askToContinue)) {
        return 0;
    }
    // The page text, and what the name field may not hand out.
    std::optional<std::wstring> pageText = findPageText(getCommandLine());
    setForbiddenNameCharacters(std::wstring(FORBIDDEN_NAME_CHARS));
    // The application window object (the files wait for its window).
    AppWindow app(APP_TITLE);
    // A portrait 3:4 content rectangle.
    int screenW = screenWidth();
    int screenH = screenHeight();
    std::optional<ScreenSetup> setup = setUpScreen(screenW, screenH);
    if (!setup) {
        messageBox(landscapeErrorText(executableName()), L"Error", MB_OK);
        return -1;
    }
    app.contentOriginX = setup->contentOriginX;
    app.contentOriginY = setup->contentOriginY;
    // One instance at a time: creation fails while another runs.
    const ScreenRect& rect = setup->window;
    if (!app.create(rect.x, rect.y, rect.width, rect.height)) {
        return 0;
    }
    // Template coordinates are for a 240-pixel-wide screen.
    int clientW = app.clientWidth();
    int clientH = app.clientHeight();
    app.contentWidth = clientW;
    app.contentHeight = clientH;
    setLayoutScale(static_cast<float>(clientW) * (1.0f / 240.0f));
    // The window covers the whole screen; the content keeps its own size.
    if (app.contentOriginX != 0 || app.contentOriginY != 0) {
        app.move(0, 0, screenW, screenH, false);
        app.redraw(true, nullptr);
    }
    // The page canvas, with a window of its own unless the race takes over.
    app.page = std::make_unique<GamePage>(app, pageText);
    if (app.page->pageText().kind != PageKind::RaceLaunch) {
        app.addChild(*app.page, app.contentOriginX, app.contentOriginY, clientW, clientH);
        app.page->focus();
    }
    // The page, then the message loop; the window object goes with this scope.
    app.page->run();
    return messageLoop(app);
}

} // namespace qn
