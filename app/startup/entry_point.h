// app/startup/entry_point.h - public: app
#pragma once

namespace qn {

// The start-up sequence of an instance on a running host, then the message loop. Returns the
// loop's exit code, 0 when start-up stops early, -1 on a landscape screen.
int runGame();

// Handles "--help" and "--version" (anywhere before the game's command line): prints the
// answer on standard output and gives true, so the caller ends with 0.
bool answerInformationOption(int argc, char** argv);

} // namespace qn
