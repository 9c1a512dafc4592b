// The window's events as the engine's signals: activation, keys and
// characters, mouse buttons, movement and wheel (positions clamped to the game
// area), the window commands, closing, and the notify of a second copy. The
// cursor stack is kept but not shown, and there is no mouse object yet.
#include "dxdriver/EngineImpl.h"

#include "platform/KeyCodes.h"

namespace dxdriver {

void EngineImpl::dispatchEvent(const plat::Event& event)
{
    using plat::EventType;
    switch (event.type) {
    case EventType::Quit:
    case EventType::None:
        break;
    case EventType::Close:
        quit(0);
        break;
    case EventType::Activate:
        activationSignal.emit(event.active);
        break;
    case EventType::Minimise:
        minimised_ = true;
        minimiseSignal.emit();
        activationSignal.emit(false);
        break;
    case EventType::Maximise:
        minimised_ = false;
        maximiseSignal.emit();
        break;
    case EventType::Restore:
        minimised_ = false;
        restoreSignal.emit();
        break;
    case EventType::Expose:
        if (displayExists() && !window().isMinimised()) {
            ensureDisplay();
            if (displayReady())
                presentDisplay();
        }
        break;
    case EventType::DisplayChange:
        displayChangeSignal.emit();
        break;
    case EventType::Notify:
        if (window().exists()) {
            if (window().isMinimised())
                restoreSignal.emit();
            window().raise();
        }
        break;
    case EventType::MouseEnter:
        mouseInside_ = true;
        break;
    case EventType::MouseLeave:
        mouseInside_ = false;
        break;
    case EventType::KeyDown:
        if (event.system) {
            // Alt+F4 closes; other keys with Alt open nothing.
            if (event.key == plat::vk::F4)
                quit(0);
        } else {
            keyDownSignal.emit(event.key);
        }
        break;
    case EventType::KeyRepeat:
        if (!event.system)
            keyRepeatSignal.emit(event.key, event.repeatCount);
        break;
    case EventType::KeyUp:
        if (!event.system)
            keyUpSignal.emit(event.key);
        break;
    case EventType::Char:
        charSignal.emit(event.character);
        break;
    case EventType::MouseMove:
        mouseMoveSignal.emit(clampMouse(event.x, event.y));
        break;
    case EventType::ButtonDown:
    case EventType::ButtonUp: {
        const engine::Vector2<int> position = clampMouse(event.x, event.y);
        const bool down = event.type == EventType::ButtonDown;
        int bit = 0;
        if (event.button == plat::ButtonLeft)
            bit = 0x1;
        else if (event.button == plat::ButtonRight)
            bit = 0x2;
        else
            break;
        mouseButtons_ = down ? (mouseButtons_ | bit) : (mouseButtons_ & ~bit);
        if (bit == 0x1)
            (down ? leftDownSignal : leftUpSignal).emit(position);
        else
            (down ? rightDownSignal : rightUpSignal).emit(position);
        break;
    }
    case EventType::Wheel:
        wheelSignal.emit(clampMouse(event.x, event.y), event.wheelDelta);
        break;
    }
}

engine::Vector2<int> EngineImpl::clampMouse(int x, int y)
{
    if (x < 0)
        x = 0;
    else if (x >= config_.width)
        x = config_.width - 1;
    if (y < 0)
        y = 0;
    else if (y >= config_.height)
        y = config_.height - 1;
    mousePosition_ = engine::Vector2<int>(x, y);
    return mousePosition_;
}

void EngineImpl::prepareMouse()
{
    // The mouse object with its relative mode comes with the input layer.
}

void EngineImpl::processCapturedMouse()
{
}

engine::Mouse* EngineImpl::getMouse()
{
    return nullptr;
}

void EngineImpl::setCursorEnabled(bool enabled)
{
    cursorEnabled_ = enabled;
}

void EngineImpl::pushCursor(int resourceId)
{
    cursorStack_.push_back(resourceId);
}

void EngineImpl::pushImageCursor(engine::Surface* image, const engine::Color&)
{
    if (image != nullptr)
        cursorStack_.push_back(-1);
}

void EngineImpl::popCursor()
{
    if (!cursorStack_.empty())
        cursorStack_.pop_back();
}

} // namespace dxdriver
