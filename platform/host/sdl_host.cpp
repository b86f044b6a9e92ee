// The SDL2 host: one window showing the virtual screen, integer-scaled with nearest-neighbour.
#include "platform/host/host_base.h"
#include "platform/host/key_map.h"

#include "platform/resource/host_path.h"
#include "platform/window/window.h"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

namespace qn {

namespace {

// Letters and digits that the keys file does not map give their own codes (the name field
// and the scripts type them).
int ownCodeOf(SDL_Keycode key) {
    // SDL names letter keys by their lower-case ASCII codes, so the offset from SDLK_a is added to
    // the capital: SDLK_c is 2 past SDLK_a and gives 'C' (67).
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    // 0 stands for "no code" all through the key path; translate() drops a key event whose code is
    // 0.
    return 0;
}

// Where the virtual screen lies in the window: the largest integer scale that fits, centred.
struct ScreenFit {
    // Output pixels per virtual pixel, at least 1. The offsets below are in output pixels too and
    // are negative when the output is smaller than the picture.
    int scale = 1;
    int x = 0;
    int y = 0;
};

// Works in whole output pixels: a 320x240 screen in a 1000x700 output gets min(3, 2) = 2, so it
// covers 640x480 and starts at (180, 110). In an output too small for scale 1 the scale stays 1
// and the picture is cropped evenly on both sides. width and height must not be 0, since both are
// divisors.
ScreenFit fitScreen(int outputW, int outputH, int width, int height) {
    ScreenFit fit;
    fit.scale = std::max(1, std::min(outputW / width, outputH / height));
    fit.x = (outputW - width * fit.scale) / 2;
    fit.y = (outputH - height * fit.scale) / 2;
    return fit;
}

// This mapping is fixed and does not pass through the keys file. Buttons that give 0 are dropped
// by translate(), which handles the back button before it asks here.
int keyCodeOfButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return VK_HW_A;
    case SDL_CONTROLLER_BUTTON_B:
        return VK_HW_B;
    case SDL_CONTROLLER_BUTTON_X:
        return VK_HW_C;
    case SDL_CONTROLLER_BUTTON_START:
        return VK_HW_START;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return VK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return VK_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return VK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return VK_RIGHT;
    default:
        return 0;
    }
}

// Other mouse buttons give -1, which translateMouse() must reject before it uses the result as a
// shift count.
int pointerButtonOf(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return POINTER_LEFT;
    case SDL_BUTTON_RIGHT:
        return POINTER_RIGHT;
    case SDL_BUTTON_MIDDLE:
        return POINTER_MIDDLE;
    default:
        return -1;
    }
}

// $XDG_PICTURES_DIR, else ~/Pictures.
std::string picturesFolder() {
    // Only an absolute path is taken, so an empty or relative value falls through to HOME. Without
    // HOME the folder is /tmp/Pictures.
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures != nullptr && pictures[0] == '/') {
        return pictures;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "/tmp") + "/Pictures";
}

// Turns SDL events into HostEvents and shows the virtual screen's pixels through one streaming
// texture. open() has to succeed before the window, drawing or input methods are used. Drawing and
// pointer input share currentFit(), so a point on the window maps back to the same pixel that
// present() drew there; key, mouse and finger presses are remembered in the object so that their
// releases can be matched to them.
class SdlHost : public HostBase {
public:
    explicit SdlHost(const HostOptions& options) : HostBase(options) {}

    // Also runs after an open() that stopped half way, hence the null checks. The texture belongs
    // to the renderer and the renderer to the window, so they go in that order, and SDL_Quit()
    // comes last because the other calls need SDL still running.
    ~SdlHost() override {
        for (SDL_Cursor* cursor : cursors) {
            if (cursor != nullptr) {
                SDL_FreeCursor(cursor);
            }
        }
        for (SDL_GameController* controller : controllers) {
            SDL_GameControllerClose(controller);
        }
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }

    // Each step needs the one before: SDL, window, renderer, texture. On failure it prints SDL's
    // reason and leaves what was already made to the destructor.
    bool open() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
            std::fprintf(stderr, "quarnet: %s\n", SDL_GetError());
            return false;
        }
        keys = loadKeyMap(keysFilePath());
        int width = opts.screenWidth;
        int height = opts.screenHeight;
        int scale = opts.scale;
        // A scale of 0 or less asks for an automatic choice.
        if (scale <= 0) {
            // The largest integer factor that fits the desktop's usable area.
            SDL_Rect usable{};
            scale = 1;
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
                // Tests the next factor before taking it: for 320x240 in a usable area of
                // 1920x1040, factor 4 needs 1280x960 and fits, factor 5 needs a height of 1200 and
                // does not, so scale ends at 4. If the bounds cannot be read, it stays 1.
                while ((scale + 1) * width <= usable.w && (scale + 1) * height <= usable.h) {
                    ++scale;
                }
            }
        }
        Uint32 windowFlags = SDL_WINDOW_RESIZABLE;
        if (opts.fullscreen) {
            windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        window = SDL_CreateWindow("Quarnet", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width * scale, height * scale, windowFlags);
        if (window == nullptr) {
            std::fprintf(stderr, "quarnet: %s\n", SDL_GetError());
            return false;
        }
        // Keeps the user from shrinking the window below scale 1, where fitScreen() would have to
        // crop the picture.
        SDL_SetWindowMinimumSize(window, width, height);
        // SDL reads this hint when a texture is created, so it must be set before
        // SDL_CreateTexture(). "0" selects nearest-neighbour; smoothing would blur the enlarged
        // pixels.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        Uint32 flags = opts.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        renderer = SDL_CreateRenderer(window, -1, flags);
        if (renderer == nullptr) {
            std::fprintf(stderr, "quarnet: %s\n", SDL_GetError());
            return false;
        }
        // present() uploads the screen's pixels without converting them, so the texture format has
        // to match their layout: 16 bits per pixel for depth 16, otherwise 32 bits with the top
        // byte unused.
        Uint32 format = opts.depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (texture == nullptr) {
            std::fprintf(stderr, "quarnet: %s\n", SDL_GetError());
            return false;
        }
        // SDL can begin with text input switched on; it stays off until textInput(true) asks for
        // it.
        SDL_StopTextInput();
        return true;
    }

    const char* name() const override { return "sdl"; }

    // Uploads the whole virtual screen and redraws the window from it. It is also called from
    // inside event handling after a resize, an expose or a full-screen switch, so it must work at
    // times when the game itself has drawn nothing new.
    void present() override {
        SDL_UpdateTexture(texture, nullptr, screenPixels->pixels, screenPixels->stride);
        const ScreenFit fit = currentFit();
        const SDL_Rect target{fit.x, fit.y, opts.screenWidth * fit.scale,
                              opts.screenHeight * fit.scale};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        // The back buffer's content is undefined after a present, so the black borders have to be
        // painted again each time.
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        SDL_RenderPresent(renderer);
    }

    // Script events go first; SDL's queue is read only when the script has nothing to give. The
    // loop goes on past SDL events that translate() deals with itself or ignores, so false means
    // the queue is empty, not merely that one event was of no use.
    bool pollEvent(HostEvent& event) override {
        if (scriptEvent(event)) {
            return true;
        }
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            if (translate(e, event)) {
                return true;
            }
        }
        return false;
    }

    // Returns an index into buttons. In a script run no box is opened: the text goes to stderr and
    // the answer comes from scriptAnswer(), so the run does not wait for a user.
    int messageBox(const std::wstring& text, const std::wstring& title,
                   const std::vector<std::wstring>& buttons, int defaultIndex,
                   MessageIcon icon) override {
        if (script() != nullptr) {
            std::fprintf(stderr, "%s: %s\n", hostText(title).c_str(), hostText(text).c_str());
            return scriptAnswer(text, title, buttons, defaultIndex);
        }
        std::string utf8Title = hostText(title);
        std::string utf8Text = hostText(text);
        std::vector<std::string> labels;
        for (const std::wstring& button : buttons) {
            labels.push_back(hostText(button));
        }
        std::vector<SDL_MessageBoxButtonData> data;
        // The button data keeps pointers into labels, so labels must be complete before this loop:
        // a later push_back could move the strings and leave the pointers dangling.
        for (size_t i = 0; i < labels.size(); ++i) {
            Uint32 flags =
                static_cast<int>(i) == defaultIndex ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
            data.push_back({flags, static_cast<int>(i), labels[i].c_str()});
        }
        SDL_MessageBoxData box{};
        box.flags = icon == MessageIcon::Error     ? SDL_MESSAGEBOX_ERROR
                    : icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                   : SDL_MESSAGEBOX_INFORMATION;
        box.window = window;
        box.title = utf8Title.c_str();
        box.message = utf8Text.c_str();
        box.numbuttons = static_cast<int>(data.size());
        box.buttons = data.data();
        int chosen = -1;
        // chosen is -1 when the box is closed without a button. That case and a box that cannot be
        // shown both count as the default button, with the text put on stderr.
        if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen < 0) {
            std::fprintf(stderr, "%s: %s\n", utf8Title.c_str(), utf8Text.c_str());
            return defaultIndex;
        }
        return chosen;
    }

    void raise() override { SDL_RaiseWindow(window); }

    // typing has to change together with SDL's text input, because codeOf() uses it to decide
    // whether letters and digits bypass the keys file.
    void textInput(bool on) override {
        typing = on;
        if (on) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }

    void setCursor(int cursor) override {
        // The slot indexes both cursors and shapes, so the two must keep the same order. A cursor
        // value other than the I-beam or the hand gets the arrow in slot 0.
        int slot = cursor == CURSOR_IBEAM ? 1 : cursor == CURSOR_HAND ? 2 : 0;
        // Each shape is created on first use and kept for the destructor to free. If creation
        // fails, the slot stays null, the current cursor remains and the next call tries again.
        if (cursors[slot] == nullptr) {
            static constexpr SDL_SystemCursor shapes[] = {
                SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_IBEAM, SDL_SYSTEM_CURSOR_HAND};
            cursors[slot] = SDL_CreateSystemCursor(shapes[slot]);
        }
        if (cursors[slot] != nullptr) {
            SDL_SetCursor(cursors[slot]);
        }
    }

    // Returns a device id, or 0 when there is no audio or the sample size is neither 8 nor 16
    // bits. The audio subsystem is started on the first call only and the result is remembered, so
    // a machine without sound plays no part in open() and is not tried again.
    std::uint32_t openAudio(int samplesPerSecond, int channels, int bitsPerSample) override {
        if (!audioTried) {
            audioTried = true;
            audioReady = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        }
        if (!audioReady || (bitsPerSample != 8 && bitsPerSample != 16)) {
            return 0;
        }
        // Zeroing the structure leaves the callback null, which puts the device in queue mode;
        // queueAudio() depends on that. The final 0 in the open call allows no format changes, so
        // SDL converts to the hardware's format itself.
        SDL_AudioSpec want{};
        want.freq = samplesPerSecond;
        want.format = bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        want.channels = static_cast<Uint8>(channels);
        want.samples = 1024;
        SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        // SDL opens devices paused, so without this call queued sound would never start.
        if (device != 0) {
            SDL_PauseAudioDevice(device, 0);
        }
        return device;
    }
    bool queueAudio(std::uint32_t device, const void* data, std::size_t size) override {
        // SDL copies the bytes into its own queue, so the caller may reuse the buffer after this
        // returns.
        return SDL_QueueAudio(device, data, static_cast<Uint32>(size)) == 0;
    }
    std::size_t queuedAudio(std::uint32_t device) override {
        // The count is in bytes, not samples, and covers only what has not yet been passed to the
        // device.
        return SDL_GetQueuedAudioSize(device);
    }
    void clearAudio(std::uint32_t device) override { SDL_ClearQueuedAudio(device); }
    void pauseAudio(std::uint32_t device, bool paused) override {
        SDL_PauseAudioDevice(device, paused ? 1 : 0);
    }
    void closeAudio(std::uint32_t device) override { SDL_CloseAudioDevice(device); }

private:
    // Gives true when event holds something for the game. False can still mean that work was done
    // here, such as a redraw, a screenshot or an opened controller. The event is reset first so
    // that no field survives from an SDL event skipped earlier.
    bool translate(const SDL_Event& e, HostEvent& event) {
        event = HostEvent{};
        switch (e.type) {
        case SDL_QUIT:
            event.kind = HostEventKind::Quit;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                event.kind = HostEventKind::Focus;
                event.focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                return true;
            }
            // Needs no event for the game: the virtual screen keeps its size, and only its scale
            // and position in the window change.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                present();
            }
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return translateMouse(e, event);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return translateFinger(e.type, e.tfinger, event);
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode key = e.key.keysym.sym;
            // These two keys are taken before the lookup, so the keys file cannot bind them.
            // Presses and releases are both swallowed, and repeats are ignored so that a held F11
            // does not flip back and forth.
            if (key == SDLK_F11 || key == SDLK_F12) {
                if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
                    if (key == SDLK_F11) {
                        toggleFullscreen();
                    } else {
                        screenshot();
                    }
                }
                return false;
            }
            // Presses and releases must both pass through the held-key table, or its slots would
            // not be freed. A repeated press comes out as another KeyDown with the same code.
            const int code = e.type == SDL_KEYDOWN ? pressKey(key) : releaseKey(key);
            if (code == 0) {
                return false;
            }
            event.kind = e.type == SDL_KEYDOWN ? HostEventKind::KeyDown : HostEventKind::KeyUp;
            event.keyCode = code;
            return true;
        }
        case SDL_TEXTINPUT:
            event.kind = HostEventKind::Text;
            event.text = systemText(e.text.text);
            return !event.text.empty();
        case SDL_CONTROLLERDEVICEADDED:
            // SDL also sends this event for controllers plugged in before the start, so no
            // separate scan is needed. A controller must be open to deliver button events; the
            // handle is kept for the destructor to close.
            if (SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which)) {
                controllers.push_back(controller);
            }
            return false;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                    screenshot();
                }
                return false;
            }
            int code = keyCodeOfButton(e.cbutton.button);
            if (code == 0) {
                return false;
            }
            event.kind =
                e.type == SDL_CONTROLLERBUTTONDOWN ? HostEventKind::KeyDown : HostEventKind::KeyUp;
            event.keyCode = code;
            return true;
        }
        default:
            return false;
        }
    }

    // The game's code for a key going down, remembered until it comes up again, so that the
    // release matches the press even when typing starts or stops in between.
    int codeOf(SDL_Keycode key) const {
        // While a text field takes typing, letters stay letters whatever the keys file says.
        int code = typing ? ownCodeOf(key) : 0;
        // The keys file decides when typing is off, or when the key is neither a letter nor a
        // digit.
        if (code == 0) {
            code = keys.find(static_cast<int>(key));
        }
        // Last resort for a letter or digit the keys file leaves out; other unmapped keys end as
        // 0.
        return code != 0 ? code : ownCodeOf(key);
    }

    // Records the key with the code it gave, for releaseKey() to find.
    int pressKey(SDL_Keycode key) {
        const int code = codeOf(key);
        if (code == 0) {
            return 0;
        }
        HeldKey* free = nullptr;
        // The search does not stop at the first free slot: the key may already be held in a later
        // one, and a second entry would survive the release.
        for (HeldKey& held : heldKeys) {
            if (held.code != 0 && held.key == key) {
                return held.code; // a repeat
            }
            if (held.code == 0 && free == nullptr) {
                free = &held;
            }
        }
        // With all 16 slots taken the press is still reported, only not remembered; its release is
        // then worked out afresh by codeOf().
        if (free != nullptr) {
            *free = HeldKey{key, code};
        }
        return code;
    }

    // Takes the stored code rather than looking the key up again. If the keys file maps the A key
    // to another code and typing starts while it is down, codeOf() would now say 'A', and the game
    // would never see the first code released.
    int releaseKey(SDL_Keycode key) {
        for (HeldKey& held : heldKeys) {
            if (held.code != 0 && held.key == key) {
                const int code = held.code;
                held = HeldKey{};
                return code;
            }
        }
        return codeOf(key); // pressed before the window had the keyboard
    }

    // Computed afresh on each call, so it follows every resize without stored state. If the
    // renderer's size is not available the window's is used, and the lower limit of 1 keeps the
    // sizes positive.
    ScreenFit currentFit() const {
        int w = 0;
        int h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
            SDL_GetWindowSize(window, &w, &h);
        }
        return fitScreen(std::max(w, 1), std::max(h, 1), opts.screenWidth, opts.screenHeight);
    }

    // A point of the renderer's output (pixels) on the virtual screen, clamped to its edges;
    // false when it lies outside the picture.
    bool toScreen(double outputX, double outputY, int& x, int& y) const {
        const ScreenFit fit = currentFit();
        // With the picture at x = 180 and scale 2, an outputX of 185.7 becomes 185 - 180 = 5, and
        // 5 / 2 gives virtual column 2.
        const int px = static_cast<int>(std::floor(outputX)) - fit.x;
        const int py = static_cast<int>(std::floor(outputY)) - fit.y;
        // Floor division, so that the border left of or above the picture is outside.
        x = px >= 0 ? px / fit.scale : -1;
        y = py >= 0 ? py / fit.scale : -1;
        const bool inside = x >= 0 && y >= 0 && x < opts.screenWidth && y < opts.screenHeight;
        // Clamping has to follow the inside test, which would otherwise be true for every point.
        // It lets a drag that leaves the picture go on along the edge: column 350 of a 320-wide
        // screen is reported as 319.
        x = std::clamp(x, 0, opts.screenWidth - 1);
        y = std::clamp(y, 0, opts.screenHeight - 1);
        return inside;
    }

    // Mouse positions are in window units, which differ from pixels on dense displays.
    bool windowToScreen(int windowX, int windowY, int& x, int& y) const {
        int ww = 0;
        int wh = 0;
        int ow = 0;
        int oh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ww <= 0 || wh <= 0) {
            ow = ww;
            oh = wh;
        }
        // Scales by output size over window size: in a window 800 units wide with an output of
        // 1600 pixels, unit 100 becomes pixel 200. If the output size is unknown the factor is 1.
        return toScreen(windowX * static_cast<double>(ow) / std::max(ww, 1),
                        windowY * static_cast<double>(oh) / std::max(wh, 1), x, y);
    }

    bool translateMouse(const SDL_Event& e, HostEvent& event) {
        // SDL repeats every touch as a mouse event: the finger events already carry it.
        if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) {
            return false;
        }
        if (e.type == SDL_MOUSEMOTION) {
            event.kind = HostEventKind::PointerMove;
            // The result is ignored on purpose of the mapping: moves outside the picture are still
            // reported, clamped to its edge, so a drag does not break off there.
            windowToScreen(e.motion.x, e.motion.y, event.x, event.y);
            event.buttons = mouseHeld;
            return true;
        }
        const int button = pointerButtonOf(e.button.button);
        if (button < 0) {
            return false;
        }
        const unsigned bit = 1u << button;
        const bool inside = windowToScreen(e.button.x, e.button.y, event.x, event.y);
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            if (!inside) {
                return false; // a press on the black border is no tap on the screen
            }
            mouseHeld |= bit;
            event.kind = HostEventKind::PointerDown;
        } else {
            // Only a button whose press was reported gets a release. Whether the release lies
            // inside is not checked, so a button let go over the border still comes up for the
            // game.
            if ((mouseHeld & bit) == 0) {
                return false;
            }
            mouseHeld &= ~bit;
            event.kind = HostEventKind::PointerUp;
        }
        event.button = button;
        return true;
    }

    // One finger is the stylus: the first one down, until it lifts; others are passed over.
    bool translateFinger(Uint32 type, const SDL_TouchFingerEvent& finger, HostEvent& event) {
        if (finger.touchId == SDL_MOUSE_TOUCHID) {
            return false; // SDL's touch copy of the mouse
        }
        int ow = 0;
        int oh = 0;
        if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) {
            SDL_GetWindowSize(window, &ow, &oh);
        }
        // SDL gives finger positions as fractions of the window, so they are multiplied by the
        // output size: 0.5 of 1600 is pixel 800.
        const bool inside = toScreen(finger.x * ow, finger.y * oh, event.x, event.y);
        event.button = POINTER_LEFT;
        if (type == SDL_FINGERDOWN) {
            // Refuses a further finger while one is tracked, and a touch that starts on the
            // border.
            if (fingerDown || !inside) {
                return false;
            }
            fingerDown = true;
            fingerId = finger.fingerId;
            event.kind = HostEventKind::PointerDown;
            return true;
        }
        if (!fingerDown || finger.fingerId != fingerId) {
            return false;
        }
        // A lift ends the touch wherever it happens, with its position clamped to the picture;
        // ignoring one outside would leave fingerDown set and block every later touch.
        if (type == SDL_FINGERUP) {
            fingerDown = false;
            event.kind = HostEventKind::PointerUp;
        } else {
            event.kind = HostEventKind::PointerMove;
            event.buttons = 1u << POINTER_LEFT;
        }
        return true;
    }

    // F11: desktop full screen on or off; the relaunched instance keeps the choice.
    void toggleFullscreen() {
        // The desktop full-screen flag includes the plain full-screen bit, so this one test
        // recognises it.
        const bool on = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0;
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            std::fprintf(stderr, "quarnet: %s\n", SDL_GetError());
            return;
        }
        opts.fullscreen = on;
        std::vector<std::wstring>& args = opts.platformArgs;
        // Removing the argument before adding it again keeps it from piling up over repeated
        // switches. The arguments are touched only after SDL has accepted the change.
        args.erase(std::remove(args.begin(), args.end(), std::wstring(L"--fullscreen")),
                   args.end());
        if (on) {
            args.insert(args.begin(), L"--fullscreen");
        }
        present();
    }

    // F12 or the controller's back button: a PNG of the virtual screen in the pictures folder.
    void screenshot() {
        std::string folder = picturesFolder();
        // The result is not checked, since the folder usually exists already. Only the last path
        // level is created; if the folder is unusable, writeCapture() fails and the error is
        // printed below.
        mkdir(folder.c_str(), 0755);
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        // The counter keeps names apart when two shots fall within the same second: they share the
        // time stamp but end in -1 and -2.
        std::string file = folder + "/quarnet-" + stamp + "-" + std::to_string(++shots) + ".png";
        if (writeCapture(file)) {
            std::printf("%s\n", file.c_str());
            // Flushed so that a program reading the output through a pipe gets the path at once.
            std::fflush(stdout);
        } else {
            std::fprintf(stderr, "quarnet: cannot write %s\n", file.c_str());
        }
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Cursor* cursors[3] = {nullptr, nullptr, nullptr};
    std::vector<SDL_GameController*> controllers;
    // A key that is down and the code its press gave. Whether a slot is in use is told by code,
    // not by key.
    struct HeldKey {
        SDL_Keycode key = SDLK_UNKNOWN;
        int code = 0; // 0: a free slot
    };
    KeyMap keys;
    HeldKey heldKeys[16];
    bool typing = false;
    unsigned mouseHeld = 0; // bit (1 << button) per mouse button pressed on the picture
    bool fingerDown = false;
    // Has meaning only while fingerDown is true.
    SDL_FingerID fingerId = 0;
    // Separates "not tried yet" from "tried and failed", which audioReady alone cannot tell.
    bool audioTried = false;
    bool audioReady = false;
    int shots = 0;
};

} // namespace

// Returns null when open() fails; the half-built host is destroyed on the way out, which releases
// whatever had been created.
std::unique_ptr<Host> makeSdlHost(const HostOptions& options) {
    auto made = std::make_unique<SdlHost>(options);
    if (!made->open()) {
        return nullptr;
    }
    return made;
}

} // namespace qn
