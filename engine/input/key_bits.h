// engine/input/key_bits.h - public: any layer
#pragma once

#include "platform/window/key_codes.h"

#include <cstdint>

namespace qn {

// Bits of a canvas's keyState: keys held now.
constexpr uint32_t KEY_UP = 0x1;
constexpr uint32_t KEY_DOWN = 0x2;
constexpr uint32_t KEY_LEFT = 0x4;
constexpr uint32_t KEY_RIGHT = 0x8;
constexpr uint32_t KEY_DELETE = 0x10;
constexpr uint32_t KEY_END = 0x20;
constexpr uint32_t KEY_SPACE = 0x40;
constexpr uint32_t KEY_ACTION = 0x80;
constexpr uint32_t KEY_PAGEUP = 0x100;
constexpr uint32_t KEY_PAGEDOWN = 0x200;
constexpr uint32_t KEY_HOME = 0x400;
constexpr uint32_t KEY_INSERT = 0x800;
constexpr uint32_t KEY_HW_A = 0x2000;
constexpr uint32_t KEY_HW_B = 0x4000;
constexpr uint32_t KEY_HW_C = 0x8000;
constexpr uint32_t KEY_HW_START = 0x10000;
constexpr uint32_t KEY_ARROWS = KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT;

// The key bit of a virtual-key code from the fixed table; 0 for keys outside it.
uint32_t keyBitOf(int keyCode);

// The hardware-button bit of a code (KEY_HW_A ... KEY_HW_START), 0 when it is no button's code.
uint32_t hardwareBitOf(int keyCode, const HardwareButtonCodes& buttons);

// Remaps arrow keys (and, for orientation 2, swaps A with Start and B with C) for a turned
// display. Orientation 0 returns the code unchanged.
int remapKey(int keyCode, int orientation, const HardwareButtonCodes& buttons);

// Applies one key message to a key-bit set: the table bit and the hardware-button bit are set on
// key down and cleared on key up.
uint32_t applyKey(uint32_t keyState, int keyCode, bool down, const HardwareButtonCodes& buttons);

} // namespace qn
