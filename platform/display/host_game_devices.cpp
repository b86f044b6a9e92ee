// The emulator's game display and input service: display memory is the host's virtual screen.
#include "platform/display/game_display.h"

#include "platform/host/host.h"
#include "platform/system/system.h"

namespace qn {

namespace {

// Holds no state: screen values are read from hostScreen() at each call, so there is nothing to
// release on closing. Because isDisplayDramBuffer gives true, decideFrameBuffer takes the raw
// frame buffer here unless the OEM text selects the fixed layout.
class HostGameDevices final : public GameDeviceService {
public:
    // The window and the full-screen flag play no part; opening fails only while the virtual
    // screen has no pixels.
    bool openDisplay(Window*, bool) override { return hostScreen().pixels != nullptr; }

    DisplayProperties displayProperties() override {
        const VirtualScreen screen = hostScreen();
        DisplayProperties p;
        p.width = screen.width;
        p.height = screen.height;
        // Bytes per pixel: a depth of 16 gives 2, a depth of 32 gives 4.
        p.xPitch = screen.depth / 8;
        p.yPitch = screen.stride;
        p.bitsPerPixel = screen.depth;
        p.formatFlags = screen.depth == 16 ? (DISPLAY_FORMAT_DIRECT | DISPLAY_FORMAT_565) : 0;
        return p;
    }

    uint8_t* beginDraw() override { return hostScreen().pixels; }
    void endDraw() override {}
    // The virtual screen is plain memory.
    bool isDisplayDramBuffer() override { return true; }
    void closeDisplay() override {}
    bool openInput() override { return true; }

    GameKeyList defaultKeys() override {
        GameKeyList keys;
        keys.up = VK_UP;
        keys.down = VK_DOWN;
        keys.left = VK_LEFT;
        keys.right = VK_RIGHT;
        keys.buttons = {VK_HW_A, VK_HW_B, VK_HW_C, VK_HW_START};
        return keys;
    }

    void closeInput() override {}
    void suspend() override {}
    void resume() override {}

    // On false the record stays untouched, so the caller has to clear it first, as openGameDevices
    // does. Its zero depth and null pointer then keep the display closed.
    bool rawFrameBuffer(RawFrameBuffer& record) override {
        const VirtualScreen screen = hostScreen();
        if (screen.pixels == nullptr) {
            return false;
        }
        record.format = screen.depth == 16 ? RAW_FRAME_BUFFER_565 : 0;
        record.bitsPerPixel = screen.depth;
        record.framePointer = screen.pixels;
        record.xStride = screen.depth / 8;
        record.yStride = screen.stride;
        record.width = screen.width;
        record.height = screen.height;
        return true;
    }

    // The qualifier is needed: a plain oemInfo() would find this member and call itself without
    // end.
    std::wstring oemInfo() override { return qn::oemInfo(); }
    int osMajorVersion() override { return getOsVersion().major; }
    int systemScreenWidth() override { return screenWidth(); }
    // The host shows the virtual screen between message-loop passes.
    void displayWritten() override {}
};

} // namespace

std::unique_ptr<GameDeviceService> createHostGameDeviceService() {
    return std::make_unique<HostGameDevices>();
}

} // namespace qn
