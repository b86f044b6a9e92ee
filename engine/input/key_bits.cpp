// Key codes to key bits, and their remapping for a turned display.
#include "engine/input/key_bits.h"

namespace qn {

// Translates key codes into the bits of a key-state word. applyKey() joins the fixed table and the
// configurable hardware buttons into one mask and sets or clears it. For a turned display the
// canvas passes the code through remapKey() first, which works because that function returns a key
// code and not a bit. The functions keep no state of their own.
uint32_t keyBitOf(int keyCode) {
    switch (keyCode) {
    case KEYCODE_UP:
        return KEY_UP;
    case KEYCODE_DOWN:
        return KEY_DOWN;
    case KEYCODE_LEFT:
        return KEY_LEFT;
    case KEYCODE_RIGHT:
        return KEY_RIGHT;
    case KEYCODE_DELETE:
        return KEY_DELETE;
    case KEYCODE_END:
        return KEY_END;
    case KEYCODE_SPACE:
        return KEY_SPACE;
    // Both keys share one bit, so the key state cannot tell which of them is held.
    case KEYCODE_RETURN:
    case KEYCODE_ACTION:
        return KEY_ACTION;
    case KEYCODE_PAGEUP:
        return KEY_PAGEUP;
    case KEYCODE_PAGEDOWN:
        return KEY_PAGEDOWN;
    case KEYCODE_HOME:
        return KEY_HOME;
    case KEYCODE_INSERT:
        return KEY_INSERT;
    default:
        return 0;
    }
}

uint32_t hardwareBitOf(int keyCode, const HardwareButtonCodes& buttons) {
    // Code 0 means the button is unknown (game input closed), so it never matches.
    if (keyCode == 0) {
        return 0;
    }
    if (keyCode == buttons.a) {
        return KEY_HW_A;
    }
    if (keyCode == buttons.b) {
        return KEY_HW_B;
    }
    if (keyCode == buttons.c) {
        return KEY_HW_C;
    }
    if (keyCode == buttons.start) {
        return KEY_HW_START;
    }
    return 0;
}

// Orientation 1 turns the arrows one way (left to up, up to right) and orientation 2 turns them
// back (up to left, right to up). Other orientations change nothing.
int remapKey(int keyCode, int orientation, const HardwareButtonCodes& buttons) {
    if (orientation == 1) {
        switch (keyCode) {
        case KEYCODE_LEFT:
            return KEYCODE_UP;
        case KEYCODE_UP:
            return KEYCODE_RIGHT;
        case KEYCODE_RIGHT:
            return KEYCODE_DOWN;
        case KEYCODE_DOWN:
            return KEYCODE_LEFT;
        default:
            return keyCode;
        }
    }
    if (orientation == 2) {
        switch (keyCode) {
        case KEYCODE_LEFT:
            return KEYCODE_DOWN;
        case KEYCODE_UP:
            return KEYCODE_LEFT;
        case KEYCODE_RIGHT:
            return KEYCODE_UP;
        case KEYCODE_DOWN:
            return KEYCODE_RIGHT;
        default:
            break;
        }
        // Unknown buttons have code 0. Without this test, key code 0 would match such a button and
        // turn into its partner's code.
        if (keyCode != 0) {
            if (keyCode == buttons.a) {
                return buttons.start;
            }
            if (keyCode == buttons.start) {
                return buttons.a;
            }
            if (keyCode == buttons.b) {
                return buttons.c;
            }
            if (keyCode == buttons.c) {
                return buttons.b;
            }
        }
    }
    return keyCode;
}

uint32_t applyKey(uint32_t keyState, int keyCode, bool down, const HardwareButtonCodes& buttons) {
    // A code found in both tables yields both bits, and an unknown code yields 0, which leaves the
    // state as it was. Releasing left with state 0x5 (up and left) gives 0x5 & ~0x4 = 0x1.
    uint32_t bits = keyBitOf(keyCode) | hardwareBitOf(keyCode, buttons);
    return down ? (keyState | bits) : (keyState & ~bits);
}

} // namespace qn
