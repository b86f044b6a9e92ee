// The SDL host on SDL's dummy video driver: it opens, presents and polls without a display.
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "tests/platform/resource_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qn {
namespace {

TEST(SdlHostTest, OpensPresentsAndPollsOnTheDummyDriver) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The host writes the player's keys file at its first start: not into the real home.
    test::ScratchFolder config;
    setenv("XDG_CONFIG_HOME", config.host().c_str(), 1);
    HostOptions options;
    options.screenWidth = 240;
    options.screenHeight = 320;
    options.scale = 2;
    options.vsync = false;
    std::unique_ptr<Host> sdl = makeHost(options, false);
    ASSERT_NE(sdl, nullptr);
    EXPECT_STREQ(sdl->name(), "sdl");
    VirtualScreen screen = sdl->screen();
    EXPECT_EQ(screen.width, 240);
    EXPECT_EQ(screen.height, 320);
    EXPECT_EQ(screen.depth, 16);
    sdl->screenBitmap().setPixel(3, 4, 0xFF0000);
    sdl->present();
    HostEvent event;
    int events = 0;
    while (sdl->pollEvent(event) && events < 100) {
        ++events; // whatever the driver reports at start; it must end
    }
    EXPECT_LT(events, 100);
    sdl->textInput(true);
    sdl->textInput(false);
    // The dummy audio driver gives a device; a format it cannot play gives none.
    EXPECT_EQ(sdl->openAudio(22050, 1, 12), 0u);
    std::uint32_t device = sdl->openAudio(22050, 1, 16);
    if (device != 0) {
        std::int16_t silence[64] = {};
        EXPECT_TRUE(sdl->queueAudio(device, silence, sizeof silence));
        sdl->clearAudio(device);
        EXPECT_EQ(sdl->queuedAudio(device), 0u);
        sdl->closeAudio(device);
    }
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace qn
