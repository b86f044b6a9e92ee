// Starting the next instance of the program and ending this one.
#include "app/startup/relaunch.h"

#include "platform/display/game_display.h"
#include "platform/system/message_box.h"
#include "platform/system/system.h"

namespace qn {

bool relaunch(WindowHandle mainWindow, const std::wstring& pageText) {
    gameDisplay().closeGameDevices();
    // The window goes first: the next instance must find neither it nor the extracted files.
    if (Window* window = windowFromHandle(mainWindow)) {
        window->destroyWindow();
    } else {
        postQuitMessage(0);
    }
    if (!startNewInstance(pageText)) {
        messageBox(L"Can not start the next page of the game.", L"Error", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

} // namespace qn
