/*
 * Feeds hand-built SDL_Event values to SdlEventTranslator and checks the plat::Event list that
 * each one yields. The fixture builds the translator with a custom user event number as its quit
 * type and an 800 x 600 identity viewport. run gathers the translator's deque output into a
 * vector, so a test can check that one SDL event gave zero, one or two events. The helpers zero a
 * whole SDL_Event and fill in only the fields that its kind uses. The tests cover key repeats and
 * control characters, Alt as a system key, text filtering, wheel scaling, position clamping,
 * letterbox mapping, buttons, window events, and quit versus close.
 */
#include "platform/KeyCodes.h"
#include "platform/SdlEventTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

using plat::Event;
using plat::EventType;

// The translator is told to read events of this user type as Quit; the quit test builds one of
// them with an exit code.
constexpr std::uint32_t kQuitType = SDL_USEREVENT + 7;

class Translate : public ::testing::Test {
protected:
    // An identity viewport leaves positions as they are, apart from clamping them to 0..799 and
    // 0..599.
    Translate() : translator(kQuitType) { translator.setViewport(plat::Viewport::identity(800, 600)); }

    std::vector<Event> run(const SDL_Event& e)
    {
        // translate appends to the deque, and one SDL key event can add both a key event and a
        // Char.
        std::deque<Event> out;
        translator.translate(e, out);
        return {out.begin(), out.end()};
    }

    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0, Uint16 mod = KMOD_NONE)
    {
        SDL_Event e;
        // Zeroing the union clears every field the helper does not set, such as timestamps and
        // window ids.
        SDL_zero(e);
        e.type = type;
        e.key.keysym.sym = sym;
        // Leaving the scancode unknown makes the translator work from the keycode alone.
        e.key.keysym.scancode = SDL_SCANCODE_UNKNOWN;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        // state is kept consistent with type, as SDL reports it.
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }

    static SDL_Event button(Uint32 type, Uint8 which, int x, int y)
    {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    static SDL_Event wheel(int y, int mouseX, int mouseY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL)
    {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        // preciseY carries the same notch count as y, so the result is the same whichever field
        // the translator reads.
        e.wheel.preciseY = static_cast<float>(y);
        e.wheel.direction = direction;
        e.wheel.mouseX = mouseX;
        e.wheel.mouseY = mouseY;
        return e;
    }

    static SDL_Event window(Uint8 event)
    {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }

    static SDL_Event text(const char* utf8)
    {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_TEXTINPUT;
        // At most size - 1 bytes are copied; because the event was zeroed first, the text always
        // ends in a terminator.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        return e;
    }

    plat::SdlEventTranslator translator;
};

TEST_F(Translate, KeyPressRepeatAndRelease)
{
    auto down = run(key(SDL_KEYDOWN, SDLK_v));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, EventType::KeyDown);
    // SDLK_v is lowercase 'v', and the virtual key is uppercase 'V'.
    EXPECT_EQ(down[0].key, 'V');

    auto repeat = run(key(SDL_KEYDOWN, SDLK_v, 1));
    ASSERT_EQ(repeat.size(), 1u);
    EXPECT_EQ(repeat[0].type, EventType::KeyRepeat);
    EXPECT_EQ(repeat[0].key, 'V');
    // A key event with SDL's repeat flag set becomes KeyRepeat with a count of 1.
    EXPECT_EQ(repeat[0].repeatCount, 1);

    auto up = run(key(SDL_KEYUP, SDLK_v));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].type, EventType::KeyUp);
    EXPECT_EQ(up[0].key, 'V');
}

TEST_F(Translate, KeysWithoutCodeAreDropped)
{
    // A key with no virtual code yields no event at all, not a key event with code 0.
    EXPECT_TRUE(run(key(SDL_KEYDOWN, SDLK_AUDIOPLAY)).empty());
}

TEST_F(Translate, EditingKeysAlsoTypeTheirControlCharacter)
{
    // Each editing key is paired with the control character that its press must also type.
    for (auto [sym, c] : {std::pair{SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13},
                          {SDLK_ESCAPE, 27}}) {
        auto events = run(key(SDL_KEYDOWN, sym));
        ASSERT_EQ(events.size(), 2u) << c;
        EXPECT_EQ(events[0].type, EventType::KeyDown);
        EXPECT_EQ(events[1].type, EventType::Char);
        EXPECT_EQ(events[1].character, static_cast<char>(c));
        // Held down, each repeat types it again; the release types nothing.
        EXPECT_EQ(run(key(SDL_KEYDOWN, sym, 1)).size(), 2u);
        // Only KeyUp; no Char follows a release.
        EXPECT_EQ(run(key(SDL_KEYUP, sym)).size(), 1u);
    }
}

TEST_F(Translate, AltMarksKeysAsSystemKeysWithoutCharacters)
{
    // With left Alt held, F4 comes as one system key event, with no Char.
    auto events = run(key(SDL_KEYDOWN, SDLK_F4, 0, KMOD_LALT));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, plat::vk::F4);
    EXPECT_TRUE(events[0].system);
    // Return with right Alt held gives only the key event; the control character 13 is not typed.
    EXPECT_EQ(run(key(SDL_KEYDOWN, SDLK_RETURN, 0, KMOD_RALT)).size(), 1u);
    EXPECT_FALSE(run(key(SDL_KEYDOWN, SDLK_F4))[0].system);
}

// SDL sets the Alt modifier before it reports Alt's press and clears it
// before it reports the release, so the release used to come as a plain key.
TEST_F(Translate, AltIsASystemKeyWhenPressedAndWhenReleased)
{
    // The press carries its own modifier bit and the release carries none, yet both must come as
    // Menu and be marked as system keys.
    for (const SDL_Keycode alt : {SDLK_LALT, SDLK_RALT}) {
        const auto down = run(key(SDL_KEYDOWN, alt, 0, alt == SDLK_LALT ? KMOD_LALT : KMOD_RALT));
        const auto up = run(key(SDL_KEYUP, alt));
        ASSERT_EQ(down.size(), 1u);
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(down[0].key, plat::vk::Menu);
        EXPECT_EQ(up[0].key, plat::vk::Menu);
        EXPECT_TRUE(down[0].system);
        EXPECT_TRUE(up[0].system);
    }
}

TEST_F(Translate, TextForwardsOnlyBytesBelow0x80)
{
    // "a", e-acute (2 bytes), "b", the euro sign (3 bytes), "~".
    auto events = run(text("a\xC3\xA9" "b\xE2\x82\xAC~"));
    std::string typed;
    for (const Event& e : events) {
        ASSERT_EQ(e.type, EventType::Char);
        typed += e.character;
    }
    EXPECT_EQ(typed, "ab~");
}

TEST_F(Translate, WheelIs120PerNotchAtTheMousePosition)
{
    struct Case {
        int notches;
        Uint32 direction;
        int delta;
    } cases[] = {
        {1, SDL_MOUSEWHEEL_NORMAL, 120},
        {-1, SDL_MOUSEWHEEL_NORMAL, -120},
        {3, SDL_MOUSEWHEEL_NORMAL, 360},
        {2, SDL_MOUSEWHEEL_FLIPPED, -240},
    };
    // The delta is notches * 120, negated when the direction is flipped: 2 flipped notches give
    // -240.
    for (const Case& c : cases) {
        auto events = run(wheel(c.notches, 30, 40, c.direction));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, EventType::Wheel);
        EXPECT_EQ(events[0].wheelDelta, c.delta);
        // The position comes from the wheel event's own mouseX and mouseY.
        EXPECT_EQ(events[0].x, 30);
        EXPECT_EQ(events[0].y, 40);
    }
    // A wheel event whose vertical movement is zero yields nothing.
    EXPECT_TRUE(run(wheel(0, 1, 1)).empty()); // sideways only
}

TEST_F(Translate, MousePositionsAreClampedToTheClientArea)
{
    struct Case {
        int x, y, gx, gy;
    } cases[] = {
        {10, 20, 10, 20}, {-1, -30, 0, 0}, {800, 600, 799, 599}, {5000, 10, 799, 10}, {-70000, 70000, 0, 599},
    };
    for (const Case& c : cases) {
        auto up = run(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, c.x, c.y));
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(up[0].type, EventType::ButtonUp);
        EXPECT_EQ(up[0].button, plat::ButtonLeft);
        EXPECT_EQ(up[0].x, c.gx);
        EXPECT_EQ(up[0].y, c.gy);
    }
    // Wheel positions are clamped too: -8 gives 0 and 900 gives 599.
    auto wheelOutside = run(wheel(1, -8, 900));
    EXPECT_EQ(wheelOutside[0].x, 0);
    EXPECT_EQ(wheelOutside[0].y, 599);
}

TEST_F(Translate, LetterboxedPositionsAreGamePositions)
{
    // For 1920 x 1080 the picture is 1440 x 1080 starting at x = 240, so 960,540 maps to (960 -
    // 240) * 800 / 1440 = 400 and 540 * 600 / 1080 = 300.
    translator.setViewport(plat::Viewport::letterbox(1920, 1080, 800, 600));
    SDL_Event move;
    SDL_zero(move);
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 960;
    move.motion.y = 540;
    auto events = run(move);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, EventType::MouseMove);
    EXPECT_EQ(events[0].x, 400);
    EXPECT_EQ(events[0].y, 300);
    // 100,1079 lies in the left bar: x clamps to 0, and y is 1079 * 600 / 1080, about 599.4, which
    // becomes 599.
    auto inBar = run(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 1079));
    EXPECT_EQ(inBar[0].type, EventType::ButtonDown);
    EXPECT_EQ(inBar[0].button, plat::ButtonRight);
    EXPECT_EQ(inBar[0].x, 0);
    EXPECT_EQ(inBar[0].y, 599);
}

TEST_F(Translate, OtherMouseButtonsAreIgnoredButMiddle)
{
    EXPECT_EQ(run(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1))[0].button, plat::ButtonMiddle);
    // The X1 button yields no event; only left, right and middle are passed on.
    EXPECT_TRUE(run(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1)).empty());
}

TEST_F(Translate, WindowEvents)
{
    struct Case {
        Uint8 sdl;
        EventType type;
    } cases[] = {
        {SDL_WINDOWEVENT_EXPOSED, EventType::Expose},
        {SDL_WINDOWEVENT_SIZE_CHANGED, EventType::Expose},
        {SDL_WINDOWEVENT_MINIMIZED, EventType::Minimise},
        {SDL_WINDOWEVENT_MAXIMIZED, EventType::Maximise},
        {SDL_WINDOWEVENT_RESTORED, EventType::Restore},
        {SDL_WINDOWEVENT_ENTER, EventType::MouseEnter},
        {SDL_WINDOWEVENT_LEAVE, EventType::MouseLeave},
        {SDL_WINDOWEVENT_CLOSE, EventType::Close},
        {SDL_WINDOWEVENT_DISPLAY_CHANGED, EventType::DisplayChange},
    };
    for (const Case& c : cases) {
        auto events = run(window(c.sdl));
        ASSERT_EQ(events.size(), 1u) << int(c.sdl);
        EXPECT_EQ(events[0].type, c.type) << int(c.sdl);
    }
    auto gained = run(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(gained[0].type, EventType::Activate);
    EXPECT_TRUE(gained[0].active);
    auto lost = run(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(lost[0].type, EventType::Activate);
    EXPECT_FALSE(lost[0].active);
    // A window move yields no event.
    EXPECT_TRUE(run(window(SDL_WINDOWEVENT_MOVED)).empty());
}

TEST_F(Translate, QuitCarriesItsExitCodeAndCloseRequestsDoNot)
{
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = kQuitType;
    // The user code is copied into exitCode as it stands, including negative values.
    quit.user.code = -1;
    auto events = run(quit);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, EventType::Quit);
    EXPECT_EQ(events[0].exitCode, -1);

    SDL_Event sdlQuit;
    SDL_zero(sdlQuit);
    sdlQuit.type = SDL_QUIT;
    // SDL's own quit request becomes Close, not Quit, so it carries no exit code.
    EXPECT_EQ(run(sdlQuit)[0].type, EventType::Close);

    SDL_Event reset;
    SDL_zero(reset);
    reset.type = SDL_RENDER_DEVICE_RESET;
    // A reset of the render device is reported as DisplayChange.
    EXPECT_EQ(run(reset)[0].type, EventType::DisplayChange);
}

} // namespace
