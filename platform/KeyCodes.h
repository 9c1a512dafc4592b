// The Windows virtual-key codes that the game's data and code use, and the one
// table that turns SDL key codes into them. Letters and digits are their
// upper-case ASCII codes.
#pragma once

namespace plat {

namespace vk {
enum : int {
    Back = 8,
    Tab = 9,
    Return = 13,
    Shift = 16,
    Control = 17,
    Menu = 18, // Alt
    Pause = 19,
    Capital = 20,
    Escape = 27,
    Space = 32,
    Prior = 33, // Page Up
    Next = 34,  // Page Down
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Snapshot = 44,
    Insert = 45,
    Delete = 46,
    Key0 = 48, // '0' .. '9' are 48 .. 57
    KeyA = 65, // 'A' .. 'Z' are 65 .. 90
    LWin = 91,
    RWin = 92,
    Apps = 93,
    Numpad0 = 96, // .. Numpad9 = 105
    Multiply = 106,
    Add = 107,
    Subtract = 109,
    Decimal = 110,
    Divide = 111,
    F1 = 112, // .. F12 = 123
    F2 = 113,
    F4 = 115,
    F10 = 121,
    NumLock = 144,
    Scroll = 145,
    Oem1 = 186,      // ;:
    OemPlus = 187,   // =+
    OemComma = 188,
    OemMinus = 189,
    OemPeriod = 190,
    Oem2 = 191,      // /?
    Oem3 = 192,      // `~
    Oem4 = 219,      // [{
    Oem5 = 220,      // backslash
    Oem6 = 221,      // ]}
    Oem7 = 222,      // '"
};
} // namespace vk

// The virtual-key code of an SDL key (SDL_Keycode and SDL_Scancode values).
// The key code decides; a key whose code has no entry (a letter of another
// alphabet, say) falls back to the letter or digit at its physical position.
// 0 means the key has no virtual-key code and is not reported.
int virtualKeyFromSdl(int keycode, int scancode);

} // namespace plat
