// The SDL host's input on SDL's dummy video driver: events pushed through SDL's own queue come
// out as stylus and key events of the virtual screen: touches once, mapped through the integer
// scale in a window, a resized window and full screen, and keys through the keys file.
#include "platform/host/host.h"
#include "platform/host/key_map.h"
#include "platform/system/home_folder.h"
#include "platform/window/window.h"
#include "tests/platform/resource_test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace qn {
namespace {

using test::readFile;
using test::ScratchFolder;
using test::writeFile;

struct Seen {
    HostEventKind kind;
    int x;
    int y;
    int keyCode;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "{kind " << static_cast<int>(seen.kind) << ", " << seen.x << ", " << seen.y
               << ", key " << seen.keyCode << "}";
}

constexpr SDL_TouchID SCREEN_TOUCH = 3;

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_CONFIG_HOME", scratch.host("config").c_str(), 1);
    }
    void TearDown() override {
        sdl.reset();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("XDG_CONFIG_HOME");
    }
    void open(bool fullscreen = false) {
        HostOptions options;
        options.screenWidth = 240;
        options.screenHeight = 320;
        options.scale = 2;
        options.vsync = false;
        options.fullscreen = fullscreen;
        sdl = makeHost(options, false);
        ASSERT_NE(sdl, nullptr);
        ASSERT_STREQ(sdl->name(), "sdl");
        drain();
    }
    std::vector<Seen> drain() {
        std::vector<Seen> seen;
        HostEvent event;
        while (sdl->pollEvent(event)) {
            if (event.kind != HostEventKind::Focus) {
                seen.push_back({event.kind, event.x, event.y, event.keyCode});
            }
        }
        return seen;
    }
    static SDL_Window* window() {
        for (Uint32 id = 1; id < 1000; ++id) {
            if (SDL_Window* found = SDL_GetWindowFromID(id)) {
                return found;
            }
        }
        return nullptr;
    }
    static void finger(Uint32 type, SDL_FingerID id, float x, float y,
                       SDL_TouchID touch = SCREEN_TOUCH) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1.0f;
        SDL_PushEvent(&e);
    }
    static void mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void mouseMotion(int x, int y, Uint32 which) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    static void key(SDL_Keycode code, bool down = true) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
    }
    // A touch as a touch screen gives it: finger events and SDL's mouse copy of each.
    static void touch(float x, float y, int windowX, int windowY) {
        finger(SDL_FINGERDOWN, 11, x, y);
        mouseButton(SDL_MOUSEBUTTONDOWN, windowX, windowY, SDL_TOUCH_MOUSEID);
        finger(SDL_FINGERMOTION, 11, x, y);
        mouseMotion(windowX, windowY, SDL_TOUCH_MOUSEID);
        finger(SDL_FINGERUP, 11, x, y);
        mouseButton(SDL_MOUSEBUTTONUP, windowX, windowY, SDL_TOUCH_MOUSEID);
    }
    static std::vector<Seen> tapAt(int x, int y) {
        return {{HostEventKind::PointerDown, x, y, 0},
                {HostEventKind::PointerMove, x, y, 0},
                {HostEventKind::PointerUp, x, y, 0}};
    }

    ScratchFolder scratch;
    std::unique_ptr<Host> sdl;
};

TEST_F(SdlInputTest, ATouchArrivesOnceAtItsScreenPointInTheScaledWindow) {
    open();
    // 480 x 640 window, scale 2: the window's middle is the screen's middle.
    touch(0.5f, 0.5f, 240, 320);
    EXPECT_EQ(drain(), tapAt(120, 160));
    touch(0.25f, 0.125f, 120, 80);
    EXPECT_EQ(drain(), tapAt(60, 40));
}

TEST_F(SdlInputTest, OneFingerIsTheStylusAndMouseTouchCopiesAreIgnored) {
    open();
    finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f); // a second finger meanwhile
    finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f);
    finger(SDL_FINGERMOTION, 1, 0.75f, 0.5f);
    finger(SDL_FINGERUP, 2, 0.2f, 0.2f);
    finger(SDL_FINGERUP, 1, 0.75f, 0.5f);
    // The touch copy SDL makes of the mouse is no finger.
    finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    EXPECT_EQ(drain(), (std::vector<Seen>{{HostEventKind::PointerDown, 120, 160, 0},
                                          {HostEventKind::PointerMove, 180, 160, 0},
                                          {HostEventKind::PointerUp, 180, 160, 0}}));
    // A real mouse still works.
    mouseButton(SDL_MOUSEBUTTONDOWN, 20, 40);
    mouseButton(SDL_MOUSEBUTTONUP, 20, 40);
    EXPECT_EQ(drain(), (std::vector<Seen>{{HostEventKind::PointerDown, 10, 20, 0},
                                          {HostEventKind::PointerUp, 10, 20, 0}}));
}

TEST_F(SdlInputTest, AResizedWindowKeepsTheIntegerScaleCentredForTouchAndMouse) {
    open();
    SDL_Window* shown = window();
    ASSERT_NE(shown, nullptr);
    SDL_SetWindowSize(shown, 700, 700);
    drain();
    sdl->present();
    // Scale 2, picture 480 x 640 at (110, 30).
    touch(131.0f / 700, 71.0f / 700, 131, 71);
    EXPECT_EQ(drain(), tapAt(10, 20));
    mouseButton(SDL_MOUSEBUTTONDOWN, 110, 30); // the picture's first pixel
    mouseButton(SDL_MOUSEBUTTONUP, 110, 30);
    EXPECT_EQ(drain(), (std::vector<Seen>{{HostEventKind::PointerDown, 0, 0, 0},
                                          {HostEventKind::PointerUp, 0, 0, 0}}));
    // A press on the black border is no tap; its release is not reported either.
    mouseButton(SDL_MOUSEBUTTONDOWN, 50, 350);
    mouseButton(SDL_MOUSEBUTTONUP, 50, 350);
    touch(0.05f, 0.5f, 35, 350);
    EXPECT_EQ(drain(), std::vector<Seen>{});
}

// The dummy display is 1024 x 768: 768 / 320 is no whole number, so the picture is scaled by 2
// and centred at (272, 64).
TEST_F(SdlInputTest, FullScreenWithANonIntegerDesktopSizeMapsTouchesThroughTheCentredPicture) {
    open(true);
    SDL_Window* shown = window();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN, 0u);
    drain();
    touch(512.5f / 1024, 384.5f / 768, 512, 384);
    EXPECT_EQ(drain(), tapAt(120, 160));
    touch(273.0f / 1024, 65.0f / 768, 273, 65);
    EXPECT_EQ(drain(), tapAt(0, 0));
    touch(751.5f / 1024, 703.5f / 768, 751, 703);
    EXPECT_EQ(drain(), tapAt(239, 319));
    // Just beside the picture on each side: no tap.
    for (const auto& [x, y] : {std::pair{271.5f, 384.5f}, std::pair{752.5f, 384.5f},
                               std::pair{512.5f, 63.5f}, std::pair{512.5f, 704.5f}}) {
        touch(x / 1024, y / 768, static_cast<int>(x), static_cast<int>(y));
        EXPECT_EQ(drain(), std::vector<Seen>{}) << x << ", " << y;
    }
}

TEST_F(SdlInputTest, F11SwitchesFullScreenAndTheRelaunchKeepsIt) {
    open();
    SDL_Window* shown = window();
    ASSERT_NE(shown, nullptr);
    const auto argsHaveFullScreen = [&] {
        const std::vector<std::wstring>& args = sdl->options().platformArgs;
        return std::find(args.begin(), args.end(), L"--fullscreen") != args.end();
    };
    key(SDLK_F11);
    key(SDLK_F11, false);
    EXPECT_EQ(drain(), std::vector<Seen>{}); // the window's own key, not the game's
    EXPECT_NE(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_TRUE(sdl->options().fullscreen);
    EXPECT_TRUE(argsHaveFullScreen());
    touch(512.5f / 1024, 384.5f / 768, 512, 384);
    EXPECT_EQ(drain(), tapAt(120, 160));
    key(SDLK_F11);
    drain();
    EXPECT_EQ(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_FALSE(argsHaveFullScreen());
}

std::vector<Seen> keyDown(int code) {
    return {{HostEventKind::KeyDown, 0, 0, code}};
}

// The keys file lives in the configuration folder, however many slashes end its name; a
// relative or missing one means the home's .config.
TEST(KeysFile, PathFollowsTheConfigurationFolder) {
    const std::string home = homeFolder() + "/.config/quarnet/keys.properties";
    struct Case {
        const char* config; // nullptr: unset
        std::string path;
    };
    const Case cases[] = {{"/cfg", "/cfg/quarnet/keys.properties"},
                          {"/cfg/", "/cfg/quarnet/keys.properties"},
                          {"/cfg///", "/cfg/quarnet/keys.properties"},
                          {"relative/cfg", home},
                          {nullptr, home}};
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    for (const Case& c : cases) {
        if (c.config) {
            setenv("XDG_CONFIG_HOME", c.config, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(keysFilePath(), c.path) << (c.config ? c.config : "(unset)");
    }
    if (old) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

TEST_F(SdlInputTest, FirstStartWritesTheDefaultKeysWithWasdBesideTheArrows) {
    open();
    EXPECT_EQ(readFile(scratch.host("config/quarnet/keys.properties")), defaultKeysText());
    const struct {
        SDL_Keycode key;
        int code;
    } cases[] = {{SDLK_UP, VK_UP},   {SDLK_w, VK_UP},    {SDLK_a, VK_LEFT},
                 {SDLK_s, VK_DOWN},  {SDLK_d, VK_RIGHT}, {SDLK_RETURN, VK_RETURN},
                 {SDLK_TAB, VK_TAB}, {SDLK_F1, VK_HW_A}, {SDLK_F4, VK_HW_START},
                 {SDLK_q, 'Q'},      {SDLK_7, '7'},      {SDLK_BACKSPACE, VK_BACK}};
    for (const auto& c : cases) {
        key(c.key);
        EXPECT_EQ(drain(), keyDown(c.code)) << SDL_GetKeyName(c.key);
    }
    // While a text field takes typing, W is a letter; a W held from before still comes up as
    // the up key it went down as.
    key(SDLK_w);
    EXPECT_EQ(drain(), keyDown(VK_UP));
    sdl->textInput(true);
    key(SDLK_w, false);
    EXPECT_EQ(drain(), (std::vector<Seen>{{HostEventKind::KeyUp, 0, 0, VK_UP}}));
    key(SDLK_w);
    key(SDLK_w, false);
    EXPECT_EQ(drain(), (std::vector<Seen>{{HostEventKind::KeyDown, 0, 0, 'W'},
                                          {HostEventKind::KeyUp, 0, 0, 'W'}}));
}

TEST_F(SdlInputTest, AKeysFileRemapsAndWarnsOnceForEachLineItCannotUse) {
    const std::string file = scratch.host("config/quarnet/keys.properties").string();
    writeFile(file, "# mine\nQ=up\nBanana=left\nW\nUp=jump\n  left ctrl = return \n");
    testing::internal::CaptureStderr();
    open();
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings, "quarnet: " + file + ":3: unknown key 'Banana'; line ignored\n" +
                            "quarnet: " + file + ":4: 'W' is not KEY=gamekey; line ignored\n" +
                            "quarnet: " + file + ":5: unknown game key 'jump'; line ignored\n");
    EXPECT_EQ(readFile(file).substr(0, 7), "# mine\n"); // the player's file stays as it is
    key(SDLK_q);
    EXPECT_EQ(drain(), keyDown(VK_UP));
    key(SDLK_LCTRL);
    EXPECT_EQ(drain(), keyDown(VK_RETURN));
    // Keys the file leaves out: letters are letters, the arrows press nothing.
    key(SDLK_w);
    EXPECT_EQ(drain(), keyDown('W'));
    key(SDLK_UP);
    key(SDLK_LEFT);
    EXPECT_EQ(drain(), std::vector<Seen>{});
}

} // namespace
} // namespace qn
