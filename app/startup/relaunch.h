// app/startup/relaunch.h - public: app
#pragma once

#include <string>

#include "platform/window/window.h"

namespace qn {

// Ends this instance and starts the next one with pageText as its whole command line: the game
// display goes, the main window is destroyed (which removes the extraction folder and posts the
// quit message), then the new process starts. The caller returns to the message loop.
// False when the new process could not be started.
bool relaunch(WindowHandle mainWindow, const std::wstring& pageText);

} // namespace qn
