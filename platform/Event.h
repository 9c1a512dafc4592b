// One input or window event as the platform layer reports it to the engine.
// Key codes are the Windows virtual-key values (see KeyCodes.h), positions are
// game-area pixels, clamped to the game size.
#pragma once

namespace plat {

enum class EventType {
    None,
    Quit,          // exitCode: the program asked to end (postQuit)
    Close,         // the user asked to close the window
    KeyDown,       // key, system
    KeyRepeat,     // key, repeatCount, system: an auto-repeated press
    KeyUp,         // key, system
    Char,          // character: one typed character below 0x80
    MouseMove,     // x, y
    ButtonDown,    // button, x, y
    ButtonUp,      // button, x, y
    Wheel,         // x, y, wheelDelta (120 per notch, positive away from the user)
    MouseEnter,    // the pointer entered the window
    MouseLeave,    // the pointer left the window
    Activate,      // active: the window gained (true) or lost (false) the focus
    Minimise,      // the window was minimised
    Maximise,      // the window was maximised
    Restore,       // the window left the minimised or maximised state
    Expose,        // the window's contents must be shown again
    DisplayChange, // the screen mode, the displays or the render device changed
    Notify,        // another copy of the program asked this one to restore and raise
};

// Keyboard and mouse input: what a display-mode change drops from the queue.
inline bool isInputEvent(EventType type)
{
    switch (type) {
    case EventType::KeyDown:
    case EventType::KeyRepeat:
    case EventType::KeyUp:
    case EventType::Char:
    case EventType::MouseMove:
    case EventType::ButtonDown:
    case EventType::ButtonUp:
    case EventType::Wheel:
        return true;
    default:
        return false;
    }
}

enum MouseButton { ButtonLeft = 0, ButtonRight = 1, ButtonMiddle = 2 };

struct Event {
    EventType type = EventType::None;
    int key = 0;           // virtual-key code
    int repeatCount = 0;   // KeyRepeat
    bool system = false;   // the key event came with Alt held
    char character = 0;    // Char
    int x = 0;             // mouse events
    int y = 0;
    int button = 0;        // MouseButton
    int wheelDelta = 0;
    bool active = false;   // Activate
    int exitCode = 0;      // Quit
};

} // namespace plat
