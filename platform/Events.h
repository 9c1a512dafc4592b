// The event queue of the game window: what the message queue and the window
// procedure gave the engine. Back ends: SdlEvents (real) and FakeEvents (tests).
#pragma once

#include "platform/Event.h"

namespace plat {

class Events {
public:
    virtual ~Events() = default;

    // Takes the next event without blocking; false when none is waiting.
    virtual bool poll(Event& out) = 0;
    // Blocks until an event arrives (used while the window is minimised);
    // false only when the queue is broken.
    virtual bool wait(Event& out) = 0;
    // Waits at most the given milliseconds for an event (the main loop's wait
    // for its next frame); false when none came.
    virtual bool waitFor(Event& out, int milliseconds) = 0;
    // Queues a Quit event carrying the exit code; it arrives after the events
    // already queued.
    virtual void postQuit(int exitCode) = 0;
    // Drops every pending key, text and mouse event.
    virtual void discardInput() = 0;
};

} // namespace plat
