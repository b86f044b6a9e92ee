// platform/host/script.h - platform-internal
#pragma once

#include "platform/host/host.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace qn {

// One line of a run script (the format is described in docs/SCRIPTS.md).
struct ScriptStep {
    enum class Kind {
        Wait,    // a: idle passes since the step before
        WaitMs,  // a: milliseconds since the step before
        Frame,   // a: this instance's idle pass number
        Page,    // text: the instance's command line contains it
        Down,    // a, b, button
        Move,    // a, b, button (held)
        Up,      // a, b, button
        Tap,     // a, b, button: down, then up one pass later
        Key,     // a: key code; down, then up one pass later
        KeyDown, // a
        KeyUp,   // a
        Type,    // text
        Answer,  // text: a button label or its number (1 first)
        Capture, // text: file name in the capture folder
        Quit,
    };
    Kind kind = Kind::Quit;
    int line = 0;
    int a = 0;
    int b = 0;
    int button = POINTER_LEFT;
    std::wstring text;
    std::wstring source; // the line as written, for the log
};

// Reads a script; on a line that does not parse, error names the file and the line.
bool parseScript(const std::wstring& text, const std::wstring& fileName,
                 std::vector<ScriptStep>& steps, std::wstring& error);

// The virtual-key code of a key name ("Return", "Left", "HwA", "F1", "A", "0x41", ...); 0 when
// the name is unknown.
int keyCodeOfName(const std::wstring& name);

// Plays a script in one instance of a chain: the first instance starts the log, later ones
// (--continue-script) go on after the last step the log records.
class ScriptPlayer {
public:
    ScriptPlayer(std::vector<ScriptStep> steps, std::string logFile, bool continueChain,
                 const std::wstring& commandLine);

    // Next input event for the host, if a step gives one now. capture is called for "capture".
    bool next(HostEvent& event, std::uint32_t now, const std::string& captureDir, Host& host);
    // One idle pass went by.
    void idlePassed() {
        ++frames;
        inputThisPass = false;
    }
    // The answer for a message box with these buttons, if the script has one ready.
    std::optional<int> answerFor(const std::vector<std::wstring>& buttons,
                                 const std::wstring& title, const std::wstring& text);
    // The instance started a new one: it takes no further steps.
    void relaunched(const std::wstring& commandLine);
    // The instance ends; the last of a chain writes "end".
    void finish(int exitCode);

    void log(const std::wstring& line);
    bool finished() const { return position >= steps.size(); }

    // Headless runs end by themselves when the script makes no progress for this long (of the
    // clock, or of real time), so a stuck run never spins on unattended.
    static constexpr std::uint32_t STALL_CLOCK_MS = 30u * 60u * 1000u;
    static constexpr std::uint32_t STALL_REAL_MS = 120u * 1000u;
    void setWatchdog(bool on) { watchdog = on; }

private:
    bool stepDue(const ScriptStep& step, std::uint32_t now) const;
    bool stalled(std::uint32_t now);
    void done(const ScriptStep& step);

    std::vector<ScriptStep> steps;
    std::string logFile;
    size_t position = 0;
    int instance = 1;
    std::uint64_t frames = 0;
    std::uint64_t stepStartFrame = 0;
    std::uint32_t stepStartTime = 0;
    bool timerStarted = false;
    bool inputThisPass = false;
    bool stopped = false;
    bool handedOn = false; // started the next instance
    bool watchdog = false;
    bool progressSeen = false;
    std::uint32_t progressClock = 0;
    std::uint32_t progressReal = 0;
    std::wstring commandLine;
    std::deque<HostEvent> pending; // second halves of taps and key presses
    std::deque<std::wstring> answers;
};

} // namespace qn
