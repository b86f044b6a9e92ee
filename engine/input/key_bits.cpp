// Key codes to key bits, and their remapping for a turned display.
#include "engine/input/key_bits.h"

namespace qn {

uint32_t keyBitOf(int keyCode) {
    switch (keyCode) {
    case VK_UP:
        return KEY_UP;
    case VK_DOWN:
        return KEY_DOWN;
    case VK_LEFT:
        return KEY_LEFT;
    case VK_RIGHT:
        return KEY_RIGHT;
    case VK_DELETE:
        return KEY_DELETE;
    case VK_END:
        return KEY_END;
    case VK_SPACE:
        return KEY_SPACE;
    case VK_RETURN:
    // Both codes share one bit, so releasing either clears it even while the other is still held.
    case VK_ACTION:
        return KEY_ACTION;
    case VK_PRIOR:
        return KEY_PAGEUP;
    case VK_NEXT:
        return KEY_PAGEDOWN;
    case VK_HOME:
        return KEY_HOME;
    case VK_INSERT:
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
    // The first match wins: if two buttons report the same code, only the earlier one's bit is
    // returned.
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

int remapKey(int keyCode, int orientation, const HardwareButtonCodes& buttons) {
    // Each arrow moves a quarter turn clockwise (left, up, right, down, left); orientation 2 turns
    // them the other way.
    if (orientation == 1) {
        switch (keyCode) {
        case VK_LEFT:
            return VK_UP;
        case VK_UP:
            return VK_RIGHT;
        case VK_RIGHT:
            return VK_DOWN;
        case VK_DOWN:
            return VK_LEFT;
        default:
            return keyCode;
        }
    }
    if (orientation == 2) {
        switch (keyCode) {
        case VK_LEFT:
            return VK_DOWN;
        case VK_UP:
            return VK_LEFT;
        case VK_RIGHT:
            return VK_UP;
        case VK_DOWN:
            return VK_RIGHT;
        default:
            break;
        }
        // Arrows have already returned, so a code that is both an arrow and a button counts as the
        // arrow. Code 0 is kept out because unknown buttons also hold 0 and would match it.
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
    // A code found in both tables sets both bits. With only KEY_UP held (0x1), pressing VK_RIGHT
    // gives 0x9 and releasing it gives 0x1 again, provided no button uses that code. Repeated
    // key-down messages change nothing, and an unknown code yields 0 and leaves the state alone.
    uint32_t bits = keyBitOf(keyCode) | hardwareBitOf(keyCode, buttons);
    return down ? (keyState | bits) : (keyState & ~bits);
}

} // namespace qn
