// The SDL host on SDL's dummy video driver: it opens, presents and polls without a display,
// turns SDL's events into host events, and its sound reaches SDL's disk audio driver.
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "platform/sound/wave_out.h"
#include "platform/sound/wave_sound.h"
#include "platform/window/window.h"

#include "tests/platform/resource_test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace qn {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name) {
        setenv(name, value.c_str(), 1);
    }
    // Unsets the variable.
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

HostOptions sdlOptions(int scale) {
    HostOptions options;
    options.screenWidth = 240;
    options.screenHeight = 320;
    options.scale = scale;
    options.vsync = false;
    return options;
}

TEST(SdlHostTest, OpensPresentsAndPollsOnTheDummyDriver) {
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    // The host writes the player's keys file at its first start: not into the real home.
    test::ScratchFolder config;
    ScopedEnv configHome("XDG_CONFIG_HOME", config.host().string());
    std::unique_ptr<Host> sdl = makeHost(sdlOptions(2), false);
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
    ASSERT_NE(device, 0u);
    std::int16_t silence[64] = {};
    EXPECT_TRUE(sdl->queueAudio(device, silence, sizeof silence));
    sdl->clearAudio(device);
    EXPECT_EQ(sdl->queuedAudio(device), 0u);
    sdl->closeAudio(device);
}

// SDL events pushed into the queue of a host whose window shows the 240 x 320 screen at twice
// its size.
class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override {
        sdl = makeHost(sdlOptions(2), false);
        ASSERT_NE(sdl, nullptr);
        for (Uint32 id = 1; id < 16 && windowId == 0; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id); w != nullptr)
                windowId = id;
        ASSERT_NE(windowId, 0u);
        HostEvent ignored;
        while (sdl->pollEvent(ignored)) {
        }
    }
    // The host events one SDL event turns into (none or one).
    std::vector<HostEvent> after(SDL_Event e) {
        SDL_PushEvent(&e);
        std::vector<HostEvent> out;
        HostEvent event;
        while (sdl->pollEvent(event))
            out.push_back(event);
        return out;
    }
    SDL_Event key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowId;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        return e;
    }

    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    test::ScratchFolder config;
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.host().string()};
    std::unique_ptr<Host> sdl;
    Uint32 windowId = 0;
};

TEST_F(SdlEvents, KeysBecomeThePlatformKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        int code; // 0: no event at all
    } cases[] = {
        {SDLK_a, VK_LEFT}, // the default keys file's
        {SDLK_m, 'M'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_TAB, VK_TAB},
        {SDLK_BACKSPACE, VK_BACK},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_SPACE, VK_SPACE},
        {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_END, VK_END},
        {SDLK_HOME, VK_HOME},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_UP, VK_UP},
        {SDLK_RIGHT, VK_RIGHT},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_INSERT, VK_INSERT},
        {SDLK_DELETE, VK_DELETE},
        {SDLK_F1, VK_HW_A},
        {SDLK_F2, VK_HW_B},
        {SDLK_F3, VK_HW_C},
        {SDLK_F4, VK_HW_START},
        {SDLK_F5, 0},
        {SDLK_CAPSLOCK, 0},
    };
    for (const Case& c : cases) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            std::vector<HostEvent> got = after(key(type, c.sym));
            SCOPED_TRACE(testing::Message() << SDL_GetKeyName(c.sym) << " type " << type);
            if (c.code == 0) {
                EXPECT_TRUE(got.empty());
                continue;
            }
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].kind,
                      type == SDL_KEYDOWN ? HostEventKind::KeyDown : HostEventKind::KeyUp);
            EXPECT_EQ(got[0].keyCode, c.code);
        }
    }
}

TEST_F(SdlEvents, PointerEventsLandOnTheVirtualScreenWithTheirButtons) {
    struct Case {
        Uint8 sdlButton;
        int button; // -1: no event
    } buttons[] = {{SDL_BUTTON_LEFT, POINTER_LEFT},
                   {SDL_BUTTON_RIGHT, POINTER_RIGHT},
                   {SDL_BUTTON_MIDDLE, POINTER_MIDDLE},
                   {SDL_BUTTON_X1, -1}};
    for (const Case& c : buttons) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SCOPED_TRACE(testing::Message() << "button " << int{c.sdlButton} << " type " << type);
            SDL_Event e{};
            e.type = type;
            e.button.windowID = windowId;
            e.button.button = c.sdlButton;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = 101; // window pixels: the screen is shown at twice its size
            e.button.y = 403;
            std::vector<HostEvent> got = after(e);
            if (c.button < 0) {
                EXPECT_TRUE(got.empty());
                continue;
            }
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].kind, type == SDL_MOUSEBUTTONDOWN ? HostEventKind::PointerDown
                                                               : HostEventKind::PointerUp);
            EXPECT_EQ(got[0].button, c.button);
            EXPECT_EQ(got[0].x, 50);
            EXPECT_EQ(got[0].y, 201);
        }
    }
    // A move carries the buttons held at the time.
    auto button = [&](Uint32 type, Uint8 which) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = windowId;
        e.button.button = which;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = 10;
        e.button.y = 10;
        after(e);
    };
    auto moveButtons = [&] {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId;
        e.motion.x = 478;
        e.motion.y = 2;
        std::vector<HostEvent> got = after(e);
        EXPECT_EQ(got.size(), 1u);
        if (got.empty())
            return ~0u;
        EXPECT_EQ(got[0].kind, HostEventKind::PointerMove);
        EXPECT_EQ(got[0].x, 239);
        EXPECT_EQ(got[0].y, 1);
        return got[0].buttons;
    };
    EXPECT_EQ(moveButtons(), 0u);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    EXPECT_EQ(moveButtons(), 1u << POINTER_LEFT);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    EXPECT_EQ(moveButtons(), (1u << POINTER_RIGHT) | (1u << POINTER_MIDDLE));
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);
    EXPECT_EQ(moveButtons(), 0u);
}

// A pointer dragged off the picture (SDL keeps reporting it while a button is held) is held at
// the screen's edges.
TEST_F(SdlEvents, MovesOffThePictureAreHeldAtTheScreensEdges) {
    struct Case {
        int windowX, windowY, x, y;
    } cases[] = {{478, 2, 239, 1},   {479, 639, 239, 319}, {-30, 700, 0, 319},
                 {1000, -5, 239, 0}, {-1, -1, 0, 0},       {200, 2000, 100, 319}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId;
        e.motion.x = c.windowX;
        e.motion.y = c.windowY;
        std::vector<HostEvent> got = after(e);
        ASSERT_EQ(got.size(), 1u) << c.windowX << ", " << c.windowY;
        EXPECT_EQ(got[0].x, c.x) << c.windowX << ", " << c.windowY;
        EXPECT_EQ(got[0].y, c.y) << c.windowX << ", " << c.windowY;
    }
}

// F12 is the window's own: it writes what the screen shows as a numbered PNG into the pictures
// folder and reaches the game as nothing.
TEST_F(SdlEvents, F12WritesAScreenshotIntoThePicturesFolder) {
    test::ScratchFolder pictures;
    ScopedEnv picturesDir{"XDG_PICTURES_DIR", pictures.host("shots").string()};
    EXPECT_TRUE(after(key(SDL_KEYDOWN, SDLK_F12)).empty());
    EXPECT_TRUE(after(key(SDL_KEYUP, SDLK_F12)).empty());
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(pictures.host("shots")))
        shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    const std::string name = shots[0].filename().string();
    EXPECT_EQ(name.rfind("quarnet-", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 6), "-1.png") << name;
    std::ifstream in(shots[0], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    auto big32 = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) |
               static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(big32(16), 240); // the virtual screen, not the window
    EXPECT_EQ(big32(20), 320);
}

// A message the video driver cannot show as a box still reaches the player, on the standard
// error stream, and the default button is the answer.
TEST_F(SdlEvents, AMessageWithoutABoxGoesToStandardError) {
    // Without a display SDL cannot fall back to a box of its own either.
    ScopedEnv noX{"DISPLAY"};
    ScopedEnv noWayland{"WAYLAND_DISPLAY"};
    ::testing::internal::CaptureStderr();
    const int answer = sdl->messageBox(L"Can not start the next page.", L"Error", {L"OK", L"Retry"},
                                       1, MessageIcon::Error);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, 1);
    EXPECT_NE(shown.find("Error: Can not start the next page.\n"), std::string::npos) << shown;
}

TEST_F(SdlEvents, FocusTextAndQuit) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    for (bool gained : {false, true}) {
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        std::vector<HostEvent> got = after(e);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].kind, HostEventKind::Focus);
        EXPECT_EQ(got[0].focused, gained);
    }
    e.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_TRUE(after(e).empty());

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = windowId;
    std::strcpy(text.text.text, "\xC3\xA9t\xC3\xA9");
    std::vector<HostEvent> typed = after(text);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].kind, HostEventKind::Text);
    EXPECT_EQ(typed[0].text, L"\u00E9t\u00E9");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    std::vector<HostEvent> closed = after(quit);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].kind, HostEventKind::Quit);
}

// A WAV played through the sound service of a running SDL host reaches the audio device: SDL's
// Without --scale the window takes the largest whole factor at which the portrait screen fits
// the desktop: on the dummy driver's 1024 x 768 desktop that is 2 (the width alone would allow 4).
TEST(SdlHostTest, TheWindowTakesTheLargestScaleThatFitsBothWays) {
    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    test::ScratchFolder config;
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.host().string()};
    std::unique_ptr<Host> sdl = makeHost(sdlOptions(0), false);
    ASSERT_NE(sdl, nullptr);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    ASSERT_EQ(usable.w, 1024);
    ASSERT_EQ(usable.h, 768);
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && window == nullptr; ++id)
        window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 640);
}

// disk driver writes every sample it is given to a file, in order.
TEST(SdlHostSound, PlayedWaveSamplesReachTheAudioDevice) {
    test::ScratchFolder scratch;
    const std::string raw = scratch.host("device.raw").string();
    ScopedEnv display("DISPLAY", ":0"); // a display is said to exist; the dummy driver draws
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ScopedEnv audio("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", raw);
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
    ScopedEnv configHome("XDG_CONFIG_HOME", scratch.host("config").string());

    // 16-bit mono at 8000 samples per second: 1500 samples none of which is silence.
    std::string data;
    for (int i = 0; i < 1500; ++i) {
        const auto v = static_cast<std::uint16_t>(0x0101 + i * 37 % 20000);
        data += static_cast<char>(v & 0xFF);
        data += static_cast<char>(v >> 8);
    }
    auto u16 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    };
    auto u32 = [&](std::uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    const std::string wav = "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) +
                            "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) +
                            u16(2) + u16(16) + "data" +
                            u32(static_cast<std::uint32_t>(data.size())) + data;
    test::writeFile(scratch.host("tone.wav"), wav);

    resetWindowSystem();
    HostOptions options = sdlOptions(1);
    startHost(options);
    ASSERT_STREQ(host().name(), "sdl");
    {
        Window window(L"sound", 0, false);
        window.setSkipInstanceTest(true);
        ASSERT_TRUE(window.create(0, 0, 100, 100));
        const bool savedSwitch = soundSwitch;
        soundSwitch = true;
        WaveSound sound;
        ASSERT_TRUE(sound.loadWave(scratch.system("tone.wav")));
        sound.playOnce(&window);
        EXPECT_EQ(sound.state(), WaveSound::PLAYING);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (sound.state() == WaveSound::PLAYING && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            pollWaveDevices();
            Message message;
            while (peekMessage(message, true))
                dispatchMessage(message);
        }
        EXPECT_EQ(sound.state(), WaveSound::STOPPED) << "the end of playback was reported";
        soundSwitch = savedSwitch;
    }
    stopHost(0); // closes the device: the driver's file is complete
    resetWindowSystem();

    std::ifstream in(raw, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(written.size(), data.size()) << raw;
    EXPECT_NE(written.find(data), std::string::npos) << "the samples reached the device in order";
}

} // namespace
} // namespace qn
