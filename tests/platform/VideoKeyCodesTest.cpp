#include "platform/KeyCodes.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

struct KeyCase {
    SDL_Keycode sdl;
    SDL_Scancode scancode;
    int vk;
};

// The key codes the game's data and code rely on, and a few neighbours.
const KeyCase kCases[] = {
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
    {SDLK_TAB, SDL_SCANCODE_TAB, 9},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
    {SDLK_LALT, SDL_SCANCODE_LALT, 18},
    {SDLK_RALT, SDL_SCANCODE_RALT, 18},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
    {SDLK_END, SDL_SCANCODE_END, 35},
    {SDLK_HOME, SDL_SCANCODE_HOME, 36},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
    {SDLK_UP, SDL_SCANCODE_UP, 38},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
    {SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
    {SDLK_0, SDL_SCANCODE_0, 48},
    {SDLK_1, SDL_SCANCODE_1, 49},
    {SDLK_5, SDL_SCANCODE_5, 53},
    {SDLK_8, SDL_SCANCODE_8, 56},
    {SDLK_9, SDL_SCANCODE_9, 57},
    {SDLK_a, SDL_SCANCODE_A, 65},
    {SDLK_i, SDL_SCANCODE_I, 73},
    {SDLK_o, SDL_SCANCODE_O, 79},
    {SDLK_v, SDL_SCANCODE_V, 86},
    {SDLK_z, SDL_SCANCODE_Z, 90},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
    {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
    {SDLK_F1, SDL_SCANCODE_F1, 112},
    {SDLK_F2, SDL_SCANCODE_F2, 113},
    {SDLK_F4, SDL_SCANCODE_F4, 115},
    {SDLK_F12, SDL_SCANCODE_F12, 123},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
};

TEST(VirtualKeys, TableGivesTheWindowsCodes)
{
    for (const KeyCase& c : kCases) {
        EXPECT_EQ(plat::virtualKeyFromSdl(c.sdl, c.scancode), c.vk) << SDL_GetKeyName(c.sdl);
    }
}

TEST(VirtualKeys, LayoutLettersFollowTheKeyCodeNotThePosition)
{
    // On a French layout the key at the position of Q types 'a'.
    EXPECT_EQ(plat::virtualKeyFromSdl(SDLK_a, SDL_SCANCODE_Q), 'A');
}

TEST(VirtualKeys, KeysWithoutLatinSymbolFallBackToTheirPosition)
{
    // Cyrillic ef (U+0444) sits where A is on a Latin keyboard.
    EXPECT_EQ(plat::virtualKeyFromSdl(0x0444, SDL_SCANCODE_A), 'A');
    // A shifted digit symbol on the digit row, as some layouts report it.
    EXPECT_EQ(plat::virtualKeyFromSdl(SDLK_AMPERSAND, SDL_SCANCODE_1), '1');
    EXPECT_EQ(plat::virtualKeyFromSdl(0x00E0, SDL_SCANCODE_0), '0');
}

TEST(VirtualKeys, UnknownKeysHaveNoCode)
{
    EXPECT_EQ(plat::virtualKeyFromSdl(SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY), 0);
    EXPECT_EQ(plat::virtualKeyFromSdl(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN), 0);
}

} // namespace
