// platform/window/key_codes.h - public: any layer
#pragma once

namespace qn {

// Virtual-key codes: what the host's key events, the window messages and the canvases' key
// tables all speak.
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21; // page up
constexpr int VK_NEXT = 0x22;  // page down
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_ACTION = 0x86;
// The handheld's hardware buttons A, B, C and Start (keyboard F1-F4, controller A/B/X/Start).
constexpr int VK_HW_A = 0xC1;
constexpr int VK_HW_B = 0xC2;
constexpr int VK_HW_C = 0xC3;
constexpr int VK_HW_START = 0xC4;

// Key codes of the four hardware buttons as the game input service reports them; 0 when game
// input is not open (no code matches).
struct HardwareButtonCodes {
    int a = 0;
    int b = 0;
    int c = 0;
    int start = 0;
};

} // namespace qn
