/*
 * Translates SDL keys to virtual key codes and back. Letters, digits, F1 to F12 and keypad digits
 * are handled as ranges, and the remaining keys are searched in two tables that both directions
 * share. virtualKeyOf matches named keys by keycode and punctuation by scancode, while sdlKeyOf
 * searches both tables by virtual key. The mapping is not one to one: left and right Shift give
 * the same code, and the way back yields the left one.
 */
#include "platform/window/key_translation.h"

#include <SDL.h>

#include <iterator>

#include "platform/window/virtual_keys.h"

namespace platform::window {

namespace {

// Keys whose code does not follow from a range (letters, digits, F-keys, keypad digits).
struct KeyPair {
    // Compared by virtualKeyOf for named keys; for placed keys it is only a result of sdlKeyOf.
    SDL_Keycode sym;
    // The reverse: compared for placed keys, only a result for named ones.
    SDL_Scancode scancode;
    std::uint32_t virtualKey;
};

// Order matters where a virtual key appears twice, because sdlKeyOf takes the first match: Return
// stands before keypad Enter, and the left modifiers before the right ones.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, kVkBack},
    {SDLK_TAB, SDL_SCANCODE_TAB, kVkTab},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, kVkReturn},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, kVkReturn},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, kVkShift},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, kVkShift},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, kVkControl},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, kVkControl},
    {SDLK_LALT, SDL_SCANCODE_LALT, kVkMenu},
    {SDLK_RALT, SDL_SCANCODE_RALT, kVkMenu},
    {SDLK_PAUSE, SDL_SCANCODE_PAUSE, kVkPause},
    {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, kVkCapital},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, kVkEscape},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, kVkSpace},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, kVkPrior},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, kVkNext},
    {SDLK_END, SDL_SCANCODE_END, kVkEnd},
    {SDLK_HOME, SDL_SCANCODE_HOME, kVkHome},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, kVkLeft},
    {SDLK_UP, SDL_SCANCODE_UP, kVkUp},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, kVkRight},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, kVkDown},
    {SDLK_INSERT, SDL_SCANCODE_INSERT, kVkInsert},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, kVkDelete},
    {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, kVkMultiply},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, kVkAdd},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, kVkSubtract},
    {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, kVkDecimal},
    {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, kVkDivide},
    {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, kVkNumLock},
    {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, kVkScroll},
};

// Punctuation keys go by their place on the keyboard, as the codes do on a US layout.
constexpr KeyPair kPlacedKeys[] = {
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, kVkOem1},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, kVkOemPlus},
    {SDLK_COMMA, SDL_SCANCODE_COMMA, kVkOemComma},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, kVkOemMinus},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, kVkOemPeriod},
    {SDLK_SLASH, SDL_SCANCODE_SLASH, kVkOem2},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, kVkOem3},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, kVkOem4},
    {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, kVkOem5},
    {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, kVkOem6},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, kVkOem7},
};

// Indexed by digit. SDL numbers the keypad 1 to 9 and then 0, so adding the digit to SDLK_KP_0
// would give wrong keys.
constexpr SDL_Keycode kKeypadDigits[10] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                           SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
// Same order as kKeypadDigits, since sdlKeyOf reads both with one index.
constexpr SDL_Scancode kKeypadDigitScancodes[10] = {
    SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4,
    SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9};

}  // namespace

// The steps run from character to place, and the first match wins. On a French layout the key in
// the semicolon's place types M, so it returns as a letter before the placed keys are searched.
std::uint32_t virtualKeyOf(std::int32_t sdlKeycode, std::int32_t sdlScancode) {
    // Letters by the character the layout puts on the key, as the codes do.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return kVkA + static_cast<std::uint32_t>(sdlKeycode - SDLK_a);
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return kVk0 + static_cast<std::uint32_t>(sdlKeycode - SDLK_0);
    // Only F1 to F12 are covered; higher function keys fall through to kVkNone.
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) return kVkF1 + static_cast<std::uint32_t>(sdlKeycode - SDLK_F1);
    for (int digit = 0; digit < 10; ++digit)
        if (sdlKeycode == kKeypadDigits[digit]) return kVkNumpad0 + static_cast<std::uint32_t>(digit);
    for (const KeyPair& key : kNamedKeys)
        if (key.sym == sdlKeycode) return key.virtualKey;
    // Reached only when the keycode matched nothing above, so the physical place decides.
    for (const KeyPair& key : kPlacedKeys)
        if (key.scancode == sdlScancode) return key.virtualKey;
    return kVkNone;
}

// Returns false for a code it does not know and then leaves both outputs untouched.
bool sdlKeyOf(std::uint32_t virtualKey, std::int32_t& sdlKeycode, std::int32_t& sdlScancode) {
    if (virtualKey >= kVkA && virtualKey < kVkA + 26) {
        sdlKeycode = SDLK_a + static_cast<std::int32_t>(virtualKey - kVkA);
        // The scancode is the letter's place on a US layout, whatever layout is active: kVkA + 2
        // gives SDLK_c and SDL_SCANCODE_C.
        sdlScancode = SDL_SCANCODE_A + static_cast<std::int32_t>(virtualKey - kVkA);
        return true;
    }
    if (virtualKey >= kVk0 && virtualKey < kVk0 + 10) {
        // The scancodes run 1..9, 0.
        const int digit = static_cast<int>(virtualKey - kVk0);
        sdlKeycode = SDLK_0 + digit;
        // Digit 3 gives SDL_SCANCODE_1 + 2, which is SDL_SCANCODE_3; digit 0 needs its own case
        // because its scancode follows that of 9.
        sdlScancode = digit == 0 ? SDL_SCANCODE_0 : SDL_SCANCODE_1 + digit - 1;
        return true;
    }
    if (virtualKey >= kVkF1 && virtualKey < kVkF1 + 12) {
        sdlKeycode = SDLK_F1 + static_cast<std::int32_t>(virtualKey - kVkF1);
        sdlScancode = SDL_SCANCODE_F1 + static_cast<std::int32_t>(virtualKey - kVkF1);
        return true;
    }
    if (virtualKey >= kVkNumpad0 && virtualKey < kVkNumpad0 + 10) {
        // The range check above keeps the index within 0 to 9 for both arrays.
        sdlKeycode = kKeypadDigits[virtualKey - kVkNumpad0];
        sdlScancode = kKeypadDigitScancodes[virtualKey - kVkNumpad0];
        return true;
    }
    for (const KeyPair& key : kNamedKeys)
        if (key.virtualKey == virtualKey) {
            sdlKeycode = key.sym;
            sdlScancode = key.scancode;
            return true;
        }
    for (const KeyPair& key : kPlacedKeys)
        if (key.virtualKey == virtualKey) {
            // The keycode is the character a US layout has in that place, which another layout may
            // not produce there.
            sdlKeycode = key.sym;
            sdlScancode = key.scancode;
            return true;
        }
    return false;
}

}  // namespace platform::window
