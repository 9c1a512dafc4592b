// The window's events as the engine's signals: activation, keys and
// characters, mouse buttons, movement and wheel (positions clamped to the game
// area), the window commands, closing, display changes and the notify of a
// second copy. While a button is held the mouse is captured, so that a release
// outside the window still arrives. The engine's cursor is the top of its
// cursor stack, shown while the pointer is in the window.
#include "dxdriver/EngineImpl.h"

#include "engine/FatalError.h"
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
        restoreSignalled_ = false;
        minimiseSignal.emit();
        activationSignal.emit(false);
        break;
    case EventType::Maximise:
        minimised_ = false;
        restoreSignalled_ = false;
        maximiseSignal.emit();
        break;
    case EventType::Restore:
        minimised_ = false;
        // After a notify the display restored the window itself; the window
        // system reports that restore as well, and the game hears of it once.
        if (!restoreSignalled_) {
            restoreSignalled_ = true;
            restoreSignal.emit();
        }
        break;
    case EventType::Expose:
        if (display_ && !window().isMinimised()) {
            display_->ensureDisplay();
            display_->repaint();
        }
        break;
    case EventType::DisplayChange:
        onDisplayChanged();
        break;
    case EventType::Notify:
        if (window().exists()) {
            // A notify that comes before the window is back (the restore can
            // take the window system a moment) only raises it.
            if (window().isMinimised() && !restoreSignalled_) {
                restoreSignalled_ = true;
                restoreSignal.emit();
                // The display restored the window: frames run again.
                minimised_ = window().isMinimised();
            }
            window().raise();
        }
        break;
    case EventType::MouseEnter:
        if (mouse_) {
            mouseInside_ = true;
            updateCursor();
        }
        break;
    case EventType::MouseLeave:
        if (mouse_)
            mouseInside_ = false;
        break;
    case EventType::KeyDown:
    case EventType::KeyRepeat:
    case EventType::KeyUp:
        dispatchKey(event);
        break;
    case EventType::Char:
        charSignal.emit(event.character);
        break;
    case EventType::MouseMove: {
        const engine::Vector2<int> position = clampMouse(event.x, event.y);
        // The pointer moves over the window (no button holds it captured
        // outside): it is in, even if its entry was not reported.
        if (mouse_ && mouseButtons_ == 0)
            mouseInside_ = true;
        if (mouse_ && mouse_->isCaptured())
            mouse_->setPosition(position);
        else
            mouseMoveSignal.emit(position);
        updateCursor();
        break;
    }
    case EventType::ButtonDown:
    case EventType::ButtonUp:
        dispatchButton(event);
        break;
    case EventType::Wheel: {
        const engine::Vector2<int> position = clampMouse(event.x, event.y);
        wheelSignal.emit(position, event.wheelDelta);
        updateCursor();
        break;
    }
    }
}

void EngineImpl::dispatchKey(const plat::Event& event)
{
    using plat::EventType;
    // Keys pressed with Alt held, Alt itself and F10 belong to the window's
    // system menu, which the game does not open: they are swallowed, except
    // that Alt+F4 closes the game. A key's repeats and its release go the way
    // its press went, so that the game never gets half of a key stroke (Alt
    // let go before the key, or pressed while the key was held).
    bool system = event.system || event.key == plat::vk::Menu || event.key == plat::vk::F10;
    const auto held = keyPaths_.find(event.key);
    if (event.type == EventType::KeyDown) {
        keyPaths_[event.key] = system;
    } else if (held != keyPaths_.end()) {
        system = held->second;
        if (event.type == EventType::KeyUp)
            keyPaths_.erase(held);
    }
    if (system) {
        if (event.type == EventType::KeyDown && event.system && event.key == plat::vk::F4)
            quit(0);
        return;
    }
    switch (event.type) {
    case EventType::KeyDown: {
        // Emitted from a copy, so that receivers may connect and disconnect
        // while the key is handed round.
        sigslot::signal1<int> receivers(keyDownSignal);
        receivers.emit(event.key);
        break;
    }
    case EventType::KeyRepeat:
        keyRepeatSignal.emit(event.key, event.repeatCount);
        break;
    case EventType::KeyUp:
        keyUpSignal.emit(event.key);
        break;
    default:
        break;
    }
}

void EngineImpl::dispatchButton(const plat::Event& event)
{
    int bit = 0;
    int index = 0;
    if (event.button == plat::ButtonLeft) {
        bit = 0x1;
        index = 0;
    } else if (event.button == plat::ButtonRight) {
        bit = 0x2;
        index = 1;
    } else {
        return; // the middle button means nothing to the game
    }
    const bool down = event.type == plat::EventType::ButtonDown;
    const engine::Vector2<int> position = clampMouse(event.x, event.y);
    if (down && mouse_)
        mouseInside_ = true; // pressed over the window

    if (mouse_ && mouse_->isCaptured()) {
        if (down)
            mouse_->buttonDown(index, position);
        else
            mouse_->buttonUp(index, position);
    } else if (down) {
        if (mouseButtons_ == 0 && cursors())
            cursors()->capture(true);
        mouseButtons_ |= bit;
        (bit == 0x1 ? leftDownSignal : rightDownSignal).emit(position);
    } else {
        mouseButtons_ &= ~bit;
        if (mouseButtons_ == 0 && cursors())
            cursors()->capture(false);
        (bit == 0x1 ? leftUpSignal : rightUpSignal).emit(position);
    }
    updateCursor();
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

void EngineImpl::onDisplayChanged()
{
    cursorStack_.reloadResourceCursors();
    shownCursor_ = nullptr; // the old handles are gone: set the current one again
    displayChangeSignal.emit();
    updateCursor();
    // The device may have gone with the change (a render device reset): the
    // display is made again as it would be for the next expose.
    if (display_ && !window().isMinimised())
        display_->ensureDisplay();
}

bool EngineImpl::updateCursor()
{
    if (!mouseInside_)
        return false;
    plat::Cursors* pointer = cursors();
    if (!cursorEnabled_) {
        // Left to the window: its cursor is the arrow.
        if (pointer && shownCursor_ != pointer->arrow()) {
            shownCursor_ = pointer->arrow();
            pointer->set(shownCursor_);
        }
        return false;
    }
    plat::CursorHandle cursor = cursorStack_.empty() ? (pointer ? pointer->arrow() : nullptr) : cursorStack_.top();
    if (pointer && cursor && cursor != shownCursor_) {
        pointer->set(cursor);
        shownCursor_ = cursor;
    }
    return true;
}

// --- the mouse object ------------------------------------------------------------

void EngineImpl::prepareMouse()
{
    mouse_ = new MessageMouse(cursors());
    mouse_->setCentre(engine::Vector2<int>(config_.width / 2, config_.height / 2));
}

void EngineImpl::processCapturedMouse()
{
    if (mouse_ && mouse_->isCaptured())
        mouse_->processMotion();
}

engine::Mouse* EngineImpl::getMouse()
{
    return mouse_.get();
}

// --- cursors -------------------------------------------------------------------------

void EngineImpl::setCursorEnabled(bool enabled)
{
    cursorEnabled_ = enabled;
}

void EngineImpl::pushCursor(int resourceId)
{
    if (!cursorStack_.pushResource(resourceId))
        engine::fatalError("COULD NOT LOAD CURSOR %u", static_cast<unsigned int>(resourceId));
}

void EngineImpl::pushImageCursor(engine::Surface* image, const engine::Color& transparent)
{
    cursorStack_.pushImage(image, transparent);
}

void EngineImpl::popCursor()
{
    cursorStack_.pop();
}

} // namespace dxdriver
