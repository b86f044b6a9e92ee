// The application window: program folder, extraction folder, archives and the sound switch.
#include "app/startup/app_window.h"

#include "app/menu_pages/game_page.h"
#include "app/startup/race_launch.h"
#include "platform/core/path.h"
#include "platform/properties/properties.h"
#include "platform/resource/resource_file.h"
#include "platform/resource/user_files.h"
#include "platform/sound/wave_sound.h"
#include "platform/system/system.h"
#include "race/canvas/game_canvas.h"

namespace qn {

std::wstring resourceFolder(const std::wstring& programFolder, const std::wstring& sub) {
    std::wstring folder = programFolder + L"..\\resources\\" + sub;
    normalizePath(folder);
    return folder;
}

AppWindow::AppWindow(const std::wstring& title) : Window(title) {
    setStyle(WS_VISIBLE);
    programFolder_ = qn::programFolder();
    // An installed, read-only resources folder sends the game's writes to the player's own.
    routeUserFiles(resourceFolder(programFolder_, L""));
    guiFolder_ = resourceFolder(programFolder_, L"GUI\\");
    setBackgroundColour(0x000000);
    // Before the window exists this asks the platform to repaint the whole screen.
    redraw(true, nullptr);
}

void AppWindow::onCreate() {
    // Only an instance that passed the one-instance test touches files: a second instance
    // must leave the running one's extracted copies alone.
    setUpResources();
}

void AppWindow::setUpResources() {
    // Extracted copies live under the user's documents, in a folder of this instance's own so
    // that instances side by side never empty each other's; leftovers of an earlier run go.
    const std::wstring personal = specialFolderPath(FOLDER_PERSONAL);
    setExtractionFolder(personal.empty() ? std::wstring()
                                         : personal + L"\\" + EXTRACTION_FOLDER_NAME + L"\\" +
                                               instanceName() + L"\\");
    addArchive(L"scenes.zip", resourceFolder(programFolder_, L"scenes"));
    addArchive(L"vehicle.zip", resourceFolder(programFolder_, L"vehicle"));
    addArchive(L"manual.zip", resourceFolder(programFolder_, L"GUI"));
    // The page templates as shipped: what a damaged template on disk gives way to.
    addArchive(L"defaults.zip", resourceFolder(programFolder_, L"GUI"));
    Properties settings;
    settings.load(guiFolder_, L"gsetting.properties");
    soundSwitch = settings.getInt(L"soundEffect", L"selected", -1) == 0;
}

AppWindow::~AppWindow() {
    // The window (and with it the canvases' windows) goes before the canvases themselves.
    destroyWindow();
}

void AppWindow::onDestroy() {
    closeArchives();
}

void AppWindow::raceEnd(int endKind) {
    endRace(*this, endKind);
}

} // namespace qn
