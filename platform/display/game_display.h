// platform/display/game_display.h - public: any layer
#pragma once

#include "platform/draw/geometry.h"
#include "platform/window/key_codes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qn {

class Bitmap;
class Window;

// Format flags of the display properties.
constexpr uint32_t DISPLAY_FORMAT_LANDSCAPE = 0x08;
constexpr uint32_t DISPLAY_FORMAT_DIRECT = 0x20;
constexpr uint32_t DISPLAY_FORMAT_565 = 0x80;

// What the game display service says of the display memory. The pitches are signed: the
// address step in bytes from one pixel to the next along x and along y.
struct DisplayProperties {
    int width = 0;
    int height = 0;
    long xPitch = 0;
    long yPitch = 0;
    int bitsPerPixel = 0;
    uint32_t formatFlags = 0;
    friend bool operator==(const DisplayProperties&, const DisplayProperties&) = default;
};

// Pixel format code of a raw frame buffer of RGB565 pixels.
constexpr int RAW_FRAME_BUFFER_565 = 1;

// The screen's raw frame-buffer record.
struct RawFrameBuffer {
    int format = 0;
    int bitsPerPixel = 0;
    uint8_t* framePointer = nullptr;
    int xStride = 0;
    int yStride = 0;
    int width = 0;
    int height = 0;
};

// The service's default key list (normal orientation).
struct GameKeyList {
    int up = 0;
    int down = 0;
    int left = 0;
    int right = 0;
    HardwareButtonCodes buttons;
};

enum class GameButton { A, B, C, Start };

// The game display and input service the game display stands on. The emulator's own one
// (createHostGameDeviceService) serves the host's virtual screen; tests give their own.
class GameDeviceService {
public:
    virtual ~GameDeviceService() = default;
    virtual bool openDisplay(Window* window, bool fullScreen) = 0;
    virtual DisplayProperties displayProperties() = 0;
    virtual uint8_t* beginDraw() = 0;
    virtual void endDraw() = 0;
    virtual bool isDisplayDramBuffer() = 0;
    virtual void closeDisplay() = 0;
    virtual bool openInput() = 0;
    virtual GameKeyList defaultKeys() = 0;
    virtual void closeInput() = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // The screen's raw frame buffer; false when the screen has none.
    virtual bool rawFrameBuffer(RawFrameBuffer& record) = 0;
    virtual std::wstring oemInfo() = 0;
    virtual int osMajorVersion() = 0;
    virtual int systemScreenWidth() = 0;
    // Display memory was written (the host shows the screen).
    virtual void displayWritten() = 0;
};

// The emulator's service over the host's virtual screen: its display memory is the virtual
// screen (a raw frame buffer when the screen has 16 bits per pixel), its key list the arrows
// and the hardware-button codes the host sends.
std::unique_ptr<GameDeviceService> createHostGameDeviceService();

// Where the frame pointer comes from on opening.
enum class FramePointerSource {
    FixedAddress,   // the built-in layout of one handheld family, at a fixed address
    RawFrameBuffer, // the screen's raw frame buffer
    BeginDraw,      // the service's begin draw
};

// The address the fixed layout names. It is recorded, never dereferenced.
constexpr uintptr_t FIXED_FRAME_ADDRESS = 0xAC0755A0u;

struct FrameBufferDecision {
    FramePointerSource source = FramePointerSource::BeginDraw;
    DisplayProperties properties; // the properties that apply with that source
};

// The decision of opening: an OEM text containing "iPAQ" but not "H38" (case-sensitive) takes
// the fixed layout (240 x 320, x pitch -640, y pitch 2, 16 bits, flags 0xA8); otherwise an OS
// major version of 5 or more, or a display in a DRAM buffer, takes the raw frame buffer's
// layout; otherwise the service's properties and begin draw.
FrameBufferDecision decideFrameBuffer(std::wstring_view oemInfo, int osMajorVersion,
                                      bool displayIsDramBuffer,
                                      const DisplayProperties& serviceProperties,
                                      const RawFrameBuffer& raw);

// Direct output into display memory and the hardware buttons.
class GameDisplay {
public:
    explicit GameDisplay(std::unique_ptr<GameDeviceService> service);
    ~GameDisplay();
    GameDisplay(const GameDisplay&) = delete;
    GameDisplay& operator=(const GameDisplay&) = delete;

    // Opens the display (full screen for the window) and/or the input. The display stays
    // closed when no 16-bit display memory is found (a 32-bit screen, the fixed layout's
    // address, a begin draw that gives nothing): pictures then go through the window.
    void openGameDevices(Window* window, bool openDisplay, bool openInput);
    void closeGameDevices();
    void suspend();
    void resume();

    bool displayOpen() const { return isDisplayOpen; }
    bool inputOpen() const { return isInputOpen; }
    const DisplayProperties& displayProperties() const { return properties; }
    const RawFrameBuffer& rawFrameBuffer() const { return raw; }
    FramePointerSource framePointerSource() const { return source; }
    // A frame pointer is set: presentToDisplay writes into display memory.
    bool hasFramePointer() const { return framePointer != nullptr; }
    // The raw frame buffer is 480 x 640.
    bool vga() const { return isVga; }
    // VGA and the system screen is 480 wide (otherwise 240 x 320 pictures are doubled).
    bool nativeVga() const { return isNativeVga; }

    const GameKeyList& keyList() const { return keys; }
    // The code of a hardware button from the key list (0 while the input is closed).
    int buttonCode(GameButton button) const;

    // Copies the 16-bit bitmap (or the part in rect, cut to the bitmap) into display memory for
    // a window whose screen origin is (x, y), turned for orientation 0, 1 or 2. Does nothing
    // without a frame pointer or for a bitmap of another depth.
    void presentToDisplay(const Bitmap& bitmap, int x, int y, const Rect* rect, int orientation);

    GameDeviceService& service() { return *devices; }

private:
    std::unique_ptr<GameDeviceService> devices;
    bool isDisplayOpen = false;
    bool isInputOpen = false;
    bool isVga = false;
    bool isNativeVga = false;
    DisplayProperties properties;
    RawFrameBuffer raw;
    FramePointerSource source = FramePointerSource::BeginDraw;
    uint8_t* framePointer = nullptr;
    GameKeyList keys;
};

// The process-wide game display over the host's virtual screen.
GameDisplay& gameDisplay();

} // namespace qn
