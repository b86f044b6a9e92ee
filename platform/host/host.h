// platform/host/host.h - public: any layer (the entry point starts the host; platform/ talks to it)
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qn {

class Bitmap;

// The emulated handheld's screen. Its memory belongs to the host; the display presentation path
// and the window drawing contexts write into it, the host shows it (SDL) or keeps it (headless).
struct VirtualScreen {
    std::uint8_t* pixels = nullptr; // pixel (0, 0); rows follow from top to bottom
    int width = 0;
    int height = 0;
    int depth = 16; // 16: RGB565, 32: 0x00RRGGBB
    int stride = 0; // bytes from one row to the next
};

// The platform's own command-line options. They stand before the game's command line ("ARG:...")
// and are carried over to the next instance by the relaunch.
struct HostOptions {
    bool headless = false; // --headless (also chosen when no display exists)
    int screenWidth = 480; // --screen WxH
    int screenHeight = 640;
    int depth = 16;          // --depth 16|32
    int scale = 0;           // --scale N; 0: the largest integer factor that fits the desktop
    bool vsync = true;       // --no-vsync turns it off
    bool fullscreen = false; // --fullscreen (F11 switches it)
    int fixedStepMs = 0;     // --fixed-step MS; 0: real clock
    bool seedGiven = false;  // --seed N
    unsigned seed = 0;
    std::wstring scriptFile;     // --script FILE
    std::wstring captureDir;     // --capture-dir DIR
    std::wstring dataDir;        // --data-dir DIR (host form, '/' separators)
    bool continueScript = false; // --continue-script: set by the relaunch, the script goes on
    // The one-instance test between processes (on for runs started from a command line; unit
    // tests that start a host from options keep it off so parallel test processes never meet).
    bool instanceTest = false;
    std::vector<std::wstring> platformArgs; // the options exactly as given, for the relaunch
    std::wstring commandLine;               // everything after the options, joined by single blanks
};

// One entry of the platform's option table: parseHostOptions knows only these, --help lists them.
enum class HostOptionKind {
    Switch,      // stands alone
    Value,       // takes the next argument as its value
    Information, // --help, --version: answered before any host starts
    Relaunch,    // given by the relaunch only, so not listed
};

struct HostOptionInfo {
    const char* name;  // "--screen"
    const char* value; // its value in --help ("WxH"); "" when it takes none
    HostOptionKind kind;
    const char* help; // the --help line
};

// The table, in the order --help lists it.
std::span<const HostOptionInfo> hostOptionTable();
// The table entry named exactly name, null when none is.
const HostOptionInfo* findHostOption(std::string_view name);

// The --help text: the usage line, then one line per listed option of the table.
std::vector<std::string> hostUsageLines();

// The information option asked for in the process arguments (argv[0] is the program), looked for
// among the platform options only: the values of options that take one are skipped, and the
// game's command line is not read.
enum class InformationOption { None, Help, Version };
InformationOption informationOption(int argc, char** argv);

// Exit code of a run whose command line could not be understood.
constexpr int HOST_USAGE_ERROR = 2;

// Reads the platform options from args (without the program name). The first argument that is
// not an option starts the game's command line; "--" ends the options explicitly. Returns false
// with a one-line error for an unknown option, a missing or malformed value (a --screen that is
// not WxH with positive sizes, a --depth other than 16 or 32, ...).
bool parseHostOptions(const std::vector<std::wstring>& args, HostOptions& options,
                      std::wstring& error);

// What the host reports between frames.
enum class HostEventKind {
    PointerDown, // x, y, button
    PointerMove, // x, y, buttons
    PointerUp,   // x, y, button
    KeyDown,     // keyCode (the platform's virtual-key codes)
    KeyUp,
    Text,  // text typed (SDL text input, or a script's "type")
    Focus, // focused: the host window gained or lost the focus
    Quit,  // the host window was closed, or the script's "quit"
};

constexpr int POINTER_LEFT = 0;
constexpr int POINTER_RIGHT = 1;
constexpr int POINTER_MIDDLE = 2;

struct HostEvent {
    HostEventKind kind = HostEventKind::Quit;
    int x = 0; // virtual-screen coordinates
    int y = 0;
    int button = POINTER_LEFT; // for down and up
    unsigned buttons = 0;      // bit (1 << button) per button held, for moves
    int keyCode = 0;
    std::wstring text;
    bool focused = false;
};

enum class MessageIcon { None, Error, Question, Warning, Information };

// The handful of calls a host implements; the SDL host and the headless host each do so once.
class Host {
public:
    virtual ~Host() = default;

    virtual const char* name() const = 0; // "sdl" or "headless"
    virtual const HostOptions& options() const = 0;

    // The virtual screen (valid for the host's whole life), also as a Bitmap so that drawing
    // contexts can draw on it.
    virtual VirtualScreen screen() = 0;
    virtual Bitmap& screenBitmap() = 0;
    // Shows the virtual screen (SDL: streaming texture, vsync); headless does nothing.
    virtual void present() = 0;

    // Takes the next waiting event, false when none waits. Script steps are delivered here.
    virtual bool pollEvent(HostEvent& event) = 0;
    // Milliseconds; on the virtual clock it starts at a fixed value.
    virtual std::uint32_t ticks() = 0;
    // Waits (real clock) or advances the virtual clock by ms.
    virtual void sleep(std::uint32_t ms) = 0;
    // One pass of the message loop that found no message: on the virtual clock the time
    // advances by the fixed step when the idle handler ran; the script counts frames.
    virtual void idlePassed(bool handlerRan) = 0;

    // A message box: the SDL host shows one; the headless host prints "title: text" to standard
    // error. buttons: the button labels in order; returns the index chosen (the script's answer,
    // or defaultIndex).
    virtual int messageBox(const std::wstring& text, const std::wstring& title,
                           const std::vector<std::wstring>& buttons, int defaultIndex,
                           MessageIcon icon) = 0;
    // Brings the host window to the front (nothing headless).
    virtual void raise() = 0;
    // Text input for the native edit controls on or off.
    virtual void textInput(bool on) = 0;
    // The pointer's cursor (CURSOR_ARROW, CURSOR_IBEAM or CURSOR_HAND of window.h).
    virtual void setCursor(int cursor) = 0;

    // Audio device (a queue of PCM bytes played in order). open returns 0 when there is no
    // device (headless, or no sound server): the game then goes on silently.
    virtual std::uint32_t openAudio(int samplesPerSecond, int channels, int bitsPerSample) = 0;
    virtual bool queueAudio(std::uint32_t device, const void* data, std::size_t size) = 0;
    virtual std::size_t queuedAudio(std::uint32_t device) = 0; // bytes not yet played
    virtual void clearAudio(std::uint32_t device) = 0;
    virtual void pauseAudio(std::uint32_t device, bool paused) = 0;
    virtual void closeAudio(std::uint32_t device) = 0;

    // The run script of the options (--script): loaded once when the host starts (false with a
    // one-line error when it cannot be read or parsed), told of a relaunch so that the next
    // instance goes on where this one stops, and finished with the exit code.
    virtual bool loadScript(std::wstring& error) = 0;
    virtual void scriptRelaunched(const std::wstring& commandLine) = 0;
    virtual void scriptFinished(int exitCode) = 0;

    // Writes the virtual screen as PNG; false when the file cannot be written.
    bool writeCapture(const std::string& hostFile);
};

// Starts the host from the process arguments (argv[0] is the program): parses the options, picks
// the host (headless with --headless or when no display exists, saying so on standard error),
// seeds rand() when --seed is given. On bad options prints the one-line error to standard error
// and returns HOST_USAGE_ERROR; otherwise 0.
int startHost(int argc, char** argv);
// Starts a host from parsed options (tests use the headless host this way).
void startHost(const HostOptions& options);
// Stops the host: the instance's script log gets its end line, the window and audio go.
void stopHost(int exitCode);

// The running host; a headless 480 x 640 host is started on first use when none was.
Host& host();
bool hostStarted();

// The virtual screen of the running host.
VirtualScreen hostScreen();

// Makes the host for options (no global state): "sdl" or "headless".
std::unique_ptr<Host> makeHost(const HostOptions& options, bool headless);
// True when a display can be opened ($DISPLAY or $WAYLAND_DISPLAY set).
bool displayAvailable();

} // namespace qn
