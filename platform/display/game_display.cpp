// Opening and closing the game display and input, and the frame-pointer decision.
#include "platform/display/game_display.h"

namespace qn {

FrameBufferDecision decideFrameBuffer(std::wstring_view oemInfo, int osMajorVersion,
                                      bool displayIsDramBuffer,
                                      const DisplayProperties& serviceProperties,
                                      const RawFrameBuffer& raw) {
    FrameBufferDecision decision;
    const bool ipaq = oemInfo.find(L"iPAQ") != std::wstring_view::npos;
    const bool h38 = oemInfo.find(L"H38") != std::wstring_view::npos;
    if (ipaq && !h38) {
        decision.source = FramePointerSource::FixedAddress;
        decision.properties = DisplayProperties{
            240, 320, -640,
            2,   16,  DISPLAY_FORMAT_565 | DISPLAY_FORMAT_DIRECT | DISPLAY_FORMAT_LANDSCAPE};
    } else if (osMajorVersion >= 5 || displayIsDramBuffer) {
        decision.source = FramePointerSource::RawFrameBuffer;
        decision.properties =
            DisplayProperties{raw.width,   raw.height,       raw.xStride,
                              raw.yStride, raw.bitsPerPixel, static_cast<uint32_t>(raw.format)};
    } else {
        decision.source = FramePointerSource::BeginDraw;
        decision.properties = serviceProperties;
    }
    return decision;
}

GameDisplay::GameDisplay(std::unique_ptr<GameDeviceService> service)
    : devices(std::move(service)) {}

GameDisplay::~GameDisplay() {
    closeGameDevices();
}

void GameDisplay::openGameDevices(Window* window, bool openDisplay, bool openInput) {
    if (openDisplay && !isDisplayOpen && devices->openDisplay(window, true)) {
        properties = devices->displayProperties();
        isDisplayOpen = true;
        raw = RawFrameBuffer{};
        const bool haveRaw = devices->rawFrameBuffer(raw);
        isVga = haveRaw && raw.width == 480 && raw.height == 640;
        isNativeVga = isVga && devices->systemScreenWidth() == 480;
        const FrameBufferDecision decision =
            decideFrameBuffer(devices->oemInfo(), devices->osMajorVersion(),
                              devices->isDisplayDramBuffer(), properties, raw);
        source = decision.source;
        properties = decision.properties;
        switch (decision.source) {
        case FramePointerSource::FixedAddress:
            // The fixed address belongs to one handheld family's hardware; nothing here lies
            // there, so no frame pointer is set.
            framePointer = nullptr;
            break;
        case FramePointerSource::RawFrameBuffer:
            framePointer = haveRaw ? raw.framePointer : nullptr;
            break;
        case FramePointerSource::BeginDraw:
            framePointer = devices->beginDraw();
            break;
        }
        // Display memory is written as 16-bit RGB565 pixels only. Without such memory the
        // display is closed again, so that pictures keep going to the window instead of
        // nowhere (what was found stays readable).
        if (properties.bitsPerPixel != 16 || framePointer == nullptr) {
            if (framePointer != nullptr) {
                devices->endDraw();
            }
            framePointer = nullptr;
            devices->closeDisplay();
            isDisplayOpen = false;
        }
    }
    if (openInput && !isInputOpen && devices->openInput()) {
        keys = devices->defaultKeys();
        keys.buttons = {VK_HW_A, VK_HW_B, VK_HW_C, VK_HW_START};
        isInputOpen = true;
    }
}

void GameDisplay::closeGameDevices() {
    if (isDisplayOpen) {
        if (framePointer != nullptr) {
            // The raw frame buffer needs no end draw of its own, but the service pairs every
            // begin draw with an end draw.
            devices->endDraw();
            framePointer = nullptr;
        }
        devices->closeDisplay();
        isDisplayOpen = false;
    }
    if (isInputOpen) {
        devices->closeInput();
        isInputOpen = false;
    }
}

void GameDisplay::suspend() {
    devices->suspend();
}

void GameDisplay::resume() {
    devices->resume();
}

int GameDisplay::buttonCode(GameButton button) const {
    if (!isInputOpen) {
        return 0;
    }
    switch (button) {
    case GameButton::A:
        return keys.buttons.a;
    case GameButton::B:
        return keys.buttons.b;
    case GameButton::C:
        return keys.buttons.c;
    case GameButton::Start:
        return keys.buttons.start;
    }
    return 0;
}

GameDisplay& gameDisplay() {
    // Process-wide, like the service it stands on.
    static GameDisplay display(createHostGameDeviceService());
    return display;
}

} // namespace qn
