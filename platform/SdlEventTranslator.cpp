/*
 * Turns one SDL event into zero or more platform events, appended to a deque. Window, display and
 * render-reset events become events without data. A key goes through virtualKeyFromSdl and can add
 * a Char event for a control key. Text input gives one Char per ASCII byte. Mouse events carry
 * positions mapped from window pixels to game pixels through the viewport last given with
 * setViewport. The registered quit event type is checked before any other and carries its exit
 * code.
 */
#include "platform/SdlEventTranslator.h"

#include "platform/KeyCodes.h"

#include <SDL.h>

namespace plat {

namespace {

Event simple(EventType type)
{
    Event e;
    e.type = type;
    return e;
}

// Only the left, right and middle buttons have an index; -1 makes translate drop the event.
int buttonIndex(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return ButtonLeft;
    case SDL_BUTTON_RIGHT:
        return ButtonRight;
    case SDL_BUTTON_MIDDLE:
        return ButtonMiddle;
    default:
        return -1;
    }
}

// The control characters that typing these keys produces on their own.
char controlCharacter(int key)
{
    // For these four keys the virtual-key code doubles as the character, so the code itself is
    // returned. translate adds this Char after the key event, because the text-input case only
    // carries what SDL_TEXTINPUT delivers.
    switch (key) {
    case vk::Back:
    case vk::Tab:
    case vk::Return:
    case vk::Escape:
        return static_cast<char>(key);
    default:
        return 0;
    }
}

void translateWindowEvent(const SDL_WindowEvent& w, std::deque<Event>& out)
{
    switch (w.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    // A size change is reported as an expose as well, so the owner draws the whole picture again
    // at the new size.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        out.push_back(simple(EventType::Expose));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        out.push_back(simple(EventType::Minimise));
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        out.push_back(simple(EventType::Maximise));
        break;
    case SDL_WINDOWEVENT_RESTORED:
        out.push_back(simple(EventType::Restore));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    // Both focus events become one Activate event, whose active flag tells a gain from a loss.
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        Event e = simple(EventType::Activate);
        e.active = w.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        out.push_back(e);
        break;
    }
    case SDL_WINDOWEVENT_ENTER:
        out.push_back(simple(EventType::MouseEnter));
        break;
    case SDL_WINDOWEVENT_LEAVE:
        out.push_back(simple(EventType::MouseLeave));
        break;
    case SDL_WINDOWEVENT_CLOSE:
        out.push_back(simple(EventType::Close));
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        out.push_back(simple(EventType::DisplayChange));
        break;
    default:
        break;
    }
}

} // namespace

SdlEventTranslator::SdlEventTranslator(std::uint32_t quitEventType)
    : quitEventType_(quitEventType)
{
}

Event SdlEventTranslator::mouseEvent(EventType type, int windowX, int windowY) const
{
    Event e = simple(type);
    const Point p = viewport_.toGame(Point{windowX, windowY});
    e.x = p.x;
    e.y = p.y;
    return e;
}

void SdlEventTranslator::translate(const SDL_Event& sdl, std::deque<Event>& out) const
{
    // A quitEventType_ of 0 means no type was registered; the check then matches no event.
    if (quitEventType_ != 0 && sdl.type == quitEventType_) {
        Event e = simple(EventType::Quit);
        e.exitCode = sdl.user.code;
        out.push_back(e);
        return;
    }
    switch (sdl.type) {
    case SDL_QUIT:
        // SDL_QUIT is reported as Close, leaving the decision to the owner. Only the registered
        // user event becomes Quit.
        out.push_back(simple(EventType::Close));
        break;
    case SDL_WINDOWEVENT:
        translateWindowEvent(sdl.window, out);
        break;
    case SDL_DISPLAYEVENT:
    // A display event and a lost render target or device all tell the owner that the display
    // changed.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        out.push_back(simple(EventType::DisplayChange));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int key = virtualKeyFromSdl(sdl.key.keysym.sym, sdl.key.keysym.scancode);
        // A key without a virtual-key code gives no event.
        if (key == 0) {
            break;
        }
        Event e;
        e.key = key;
        // Alt is a system key itself: SDL reports its press with the Alt
        // modifier already set and its release with it already cleared.
        e.system = (sdl.key.keysym.mod & KMOD_ALT) != 0 || key == vk::Menu;
        if (sdl.type == SDL_KEYUP) {
            e.type = EventType::KeyUp;
        } else if (sdl.key.repeat != 0) {
            // SDL reports every repeat on its own, so each carries a count of 1.
            e.type = EventType::KeyRepeat;
            e.repeatCount = 1;
        } else {
            e.type = EventType::KeyDown;
        }
        out.push_back(e);
        // Only a press or a repeat without Alt gives a control character. Alt+Return, for example,
        // sends its key events but no Char.
        if (e.type != EventType::KeyUp && !e.system) {
            if (const char c = controlCharacter(key)) {
                Event ch = simple(EventType::Char);
                ch.character = c;
                out.push_back(ch);
            }
        }
        break;
    }
    case SDL_TEXTINPUT:
        for (const char* p = sdl.text.text; *p != '\0'; ++p) {
            const auto byte = static_cast<unsigned char>(*p);
            // Every byte of a multi-byte UTF-8 sequence is 0x80 or above and is dropped, so 'a'
            // gives one Char while an accented letter gives none.
            if (byte < 0x80) {
                Event e = simple(EventType::Char);
                e.character = static_cast<char>(byte);
                out.push_back(e);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        out.push_back(mouseEvent(EventType::MouseMove, sdl.motion.x, sdl.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = buttonIndex(sdl.button.button);
        if (button < 0) {
            break;
        }
        Event e = mouseEvent(sdl.type == SDL_MOUSEBUTTONDOWN ? EventType::ButtonDown : EventType::ButtonUp,
                             sdl.button.x, sdl.button.y);
        e.button = button;
        out.push_back(e);
        break;
    }
    case SDL_MOUSEWHEEL: {
        int notches = sdl.wheel.y;
        // With a flipped direction the sign is turned back, so a positive count means the same
        // direction whatever the system setting.
        if (sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            notches = -notches;
        }
        // A purely horizontal scroll has a y of 0 and gives no event.
        if (notches == 0) {
            break;
        }
        Event e = mouseEvent(EventType::Wheel, sdl.wheel.mouseX, sdl.wheel.mouseY);
        // Each notch counts 120. A y of -2, not flipped, gives a wheelDelta of -240.
        e.wheelDelta = notches * 120;
        out.push_back(e);
        break;
    }
    default:
        break;
    }
}

} // namespace plat
