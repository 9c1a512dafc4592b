/*
 * Turns an SDL key press into the Windows virtual-key code the game expects. Letters and digits
 * are computed from their contiguous SDL key code ranges. Every other named key is found by binary
 * search in a table that is sorted by SDL key code at compile time. A key the layout leaves
 * unnamed falls back to the Latin letter or digit at its physical scancode, and a key that matches
 * nothing gives 0.
 */
#include "platform/KeyCodes.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace plat {

namespace {

// One pairing of an SDL key code with a virtual-key code; several SDL keys, such as left and right
// Control or both Enter keys, share one virtual-key code.
struct KeyEntry {
    SDL_Keycode sdl;
    int vk;
};

// Keys other than letters and digits; sorted by SDL key code below for the search.
constexpr KeyEntry kKeys[] = {
        {SDLK_BACKSPACE, vk::Back},
        {SDLK_TAB, vk::Tab},
        {SDLK_RETURN, vk::Return},
        {SDLK_ESCAPE, vk::Escape},
        {SDLK_SPACE, vk::Space},
        {SDLK_QUOTE, vk::Oem7},
        {SDLK_COMMA, vk::OemComma},
        {SDLK_MINUS, vk::OemMinus},
        {SDLK_PERIOD, vk::OemPeriod},
        {SDLK_SLASH, vk::Oem2},
        {SDLK_SEMICOLON, vk::Oem1},
        {SDLK_EQUALS, vk::OemPlus},
        {SDLK_LEFTBRACKET, vk::Oem4},
        {SDLK_BACKSLASH, vk::Oem5},
        {SDLK_RIGHTBRACKET, vk::Oem6},
        {SDLK_BACKQUOTE, vk::Oem3},
        {SDLK_DELETE, vk::Delete},
        {SDLK_CAPSLOCK, vk::Capital},
        {SDLK_F1, vk::F1},
        {SDLK_F2, vk::F1 + 1},
        {SDLK_F3, vk::F1 + 2},
        {SDLK_F4, vk::F1 + 3},
        {SDLK_F5, vk::F1 + 4},
        {SDLK_F6, vk::F1 + 5},
        {SDLK_F7, vk::F1 + 6},
        {SDLK_F8, vk::F1 + 7},
        {SDLK_F9, vk::F1 + 8},
        {SDLK_F10, vk::F1 + 9},
        {SDLK_F11, vk::F1 + 10},
        {SDLK_F12, vk::F1 + 11},
        {SDLK_PRINTSCREEN, vk::Snapshot},
        {SDLK_SCROLLLOCK, vk::Scroll},
        {SDLK_PAUSE, vk::Pause},
        {SDLK_INSERT, vk::Insert},
        {SDLK_HOME, vk::Home},
        {SDLK_PAGEUP, vk::Prior},
        {SDLK_END, vk::End},
        {SDLK_PAGEDOWN, vk::Next},
        {SDLK_RIGHT, vk::Right},
        {SDLK_LEFT, vk::Left},
        {SDLK_DOWN, vk::Down},
        {SDLK_UP, vk::Up},
        {SDLK_NUMLOCKCLEAR, vk::NumLock},
        {SDLK_KP_DIVIDE, vk::Divide},
        {SDLK_KP_MULTIPLY, vk::Multiply},
        {SDLK_KP_MINUS, vk::Subtract},
        {SDLK_KP_PLUS, vk::Add},
        {SDLK_KP_ENTER, vk::Return},
        {SDLK_KP_1, vk::Numpad0 + 1},
        {SDLK_KP_2, vk::Numpad0 + 2},
        {SDLK_KP_3, vk::Numpad0 + 3},
        {SDLK_KP_4, vk::Numpad0 + 4},
        {SDLK_KP_5, vk::Numpad0 + 5},
        {SDLK_KP_6, vk::Numpad0 + 6},
        {SDLK_KP_7, vk::Numpad0 + 7},
        {SDLK_KP_8, vk::Numpad0 + 8},
        {SDLK_KP_9, vk::Numpad0 + 9},
        {SDLK_KP_0, vk::Numpad0},
        {SDLK_KP_PERIOD, vk::Decimal},
        {SDLK_APPLICATION, vk::Apps},
        {SDLK_LCTRL, vk::Control},
        {SDLK_LSHIFT, vk::Shift},
        {SDLK_LALT, vk::Menu},
        {SDLK_LGUI, vk::LWin},
        {SDLK_RCTRL, vk::Control},
        {SDLK_RSHIFT, vk::Shift},
        {SDLK_RALT, vk::Menu},
        {SDLK_RGUI, vk::RWin},
};

// Copies kKeys and sorts it by SDL key code while compiling, so kKeys can be written in any order
// and lower_bound below still gets the sorted range it needs.
constexpr auto kKeyTable = [] {
    std::array<KeyEntry, std::size(kKeys)> t{};
    std::copy(std::begin(kKeys), std::end(kKeys), t.begin());
    std::sort(t.begin(), t.end(), [](const KeyEntry& a, const KeyEntry& b) { return a.sdl < b.sdl; });
    return t;
}();

} // namespace

int virtualKeyFromSdl(int keycode, int scancode)
{
    // SDL key codes for letters are the lower-case ASCII letters in order, so c gives KeyA + 2 =
    // 67, the upper-case 'C'.
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return vk::KeyA + (keycode - SDLK_a);
    }
    if (keycode >= SDLK_0 && keycode <= SDLK_9) {
        return vk::Key0 + (keycode - SDLK_0);
    }
    // Finds the first entry whose SDL code is not below keycode; the equality check that follows
    // rejects a near miss.
    const auto it = std::lower_bound(kKeyTable.begin(), kKeyTable.end(), keycode,
                                     [](const KeyEntry& e, SDL_Keycode k) { return e.sdl < k; });
    if (it != kKeyTable.end() && it->sdl == keycode) {
        return it->vk;
    }
    // A key the layout gives no Latin letter or digit: use its position.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return vk::KeyA + (scancode - SDL_SCANCODE_A);
    }
    // SDL orders the digit scancodes 1 through 9 and then 0, so 0 needs its own case; scancode 3
    // gives Key0 + 1 + 2 = 51, the code of '3'.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return vk::Key0 + 1 + (scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_0) {
        return vk::Key0;
    }
    return 0;
}

} // namespace plat
