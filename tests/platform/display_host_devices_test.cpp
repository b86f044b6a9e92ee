// The emulator's game devices: display memory is the headless host's virtual screen.
#include "platform/display/game_display.h"
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "platform/system/system.h"
#include "tests/platform/test_host_options.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

// The parameter is the colour depth of the virtual screen. Each test starts its own host and stops
// it again, so no pixels carry over between tests.
class HostDevices : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        HostOptions options = testHostOptions();
        options.depth = GetParam();
        startHost(options);
    }
    void TearDown() override { stopHost(0); }
};

INSTANTIATE_TEST_SUITE_P(Depths, HostDevices, ::testing::Values(16, 32));

TEST_P(HostDevices, RawFrameBufferDescribesTheVirtualScreen) {
    auto service = createHostGameDeviceService();
    const VirtualScreen screen = hostScreen();
    RawFrameBuffer raw;
    ASSERT_TRUE(service->rawFrameBuffer(raw));
    // The record points at the host's own pixels, not at a copy.
    EXPECT_EQ(raw.framePointer, screen.pixels);
    EXPECT_EQ(raw.width, 240);
    EXPECT_EQ(raw.height, 320);
    EXPECT_EQ(raw.bitsPerPixel, GetParam());
    EXPECT_EQ(raw.yStride, screen.stride);
    EXPECT_EQ(raw.format, GetParam() == 16 ? RAW_FRAME_BUFFER_565 : 0);
    EXPECT_EQ(service->systemScreenWidth(), 240);
    // That name could select the fixed layout, which comes without a frame pointer.
    EXPECT_EQ(service->oemInfo().find(L"iPAQ"), std::wstring::npos);
}

TEST_P(HostDevices, PresentingWritesTheScreenOnlyAtSixteenBits) {
    GameDisplay display(createHostGameDeviceService());
    display.openGameDevices(nullptr, true, true);
    // A 32-bit screen has no 16-bit display memory: the display stays closed and pictures
    // keep going through the window.
    EXPECT_EQ(display.displayOpen(), GetParam() == 16);
    EXPECT_NE(display.framePointerSource(), FramePointerSource::FixedAddress);
    EXPECT_FALSE(display.vga());
    EXPECT_EQ(display.buttonCode(GameButton::Start), VK_HW_START);
    EXPECT_EQ(display.keyList().down, 0x28);
    EXPECT_EQ(display.hasFramePointer(), GetParam() == 16);

    auto bitmap = createBitmapOfDepth(20, 10, 16);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            // x stays below 32, so the rows never share a value, and the base keeps each one
            // different from an untouched 0.
            bitmap->row16(y)[x] = static_cast<uint16_t>(0x1000 + x + 32 * y);
        }
    }
    const Rect rect{0, 0, 20, 10};
    // The call is the same at both depths; on the closed 32-bit display it must do nothing.
    display.presentToDisplay(*bitmap, 100, 200, &rect, 0);
    const VirtualScreen screen = hostScreen();
    const auto screenPixel = [&](int x, int y) -> uint32_t {
        // The stride is in bytes, so the row is found on the byte pointer before it is cast to the
        // pixel type of the current depth.
        const uint8_t* row = screen.pixels + static_cast<ptrdiff_t>(y) * screen.stride;
        return screen.depth == 16 ? reinterpret_cast<const uint16_t*>(row)[x]
                                  : reinterpret_cast<const uint32_t*>(row)[x];
    };
    if (GetParam() == 16) {
        EXPECT_EQ(screenPixel(100, 200), bitmap->row16(0)[0]);
        // The 20 x 10 picture at (100, 200) ends at (119, 209); x = 120 is the first column
        // outside it.
        EXPECT_EQ(screenPixel(119, 209), bitmap->row16(9)[19]);
        EXPECT_EQ(screenPixel(120, 209), 0u);
    } else {
        EXPECT_EQ(screenPixel(100, 200), 0u);
    }
    display.closeGameDevices();
    EXPECT_FALSE(display.displayOpen());
    EXPECT_FALSE(display.inputOpen());
}

} // namespace
} // namespace qn
