// Turns one SDL event into the platform events it stands for: key codes
// through the virtual-key table, text as single bytes below 0x80, wheel
// notches as multiples of 120, and every mouse position mapped from window
// pixels into the game area and clamped to it.
#pragma once

#include "platform/Event.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <deque>

union SDL_Event;

namespace plat {

class SdlEventTranslator {
public:
    // quitEventType: the SDL user event type that carries postQuit's exit code
    // in its code field.
    explicit SdlEventTranslator(std::uint32_t quitEventType);

    void setViewport(const Viewport& viewport) { viewport_ = viewport; }
    const Viewport& viewport() const { return viewport_; }

    // Appends zero or more events for e to out.
    void translate(const SDL_Event& e, std::deque<Event>& out) const;

private:
    Event mouseEvent(EventType type, int windowX, int windowY) const;

    std::uint32_t quitEventType_;
    Viewport viewport_;
};

} // namespace plat
