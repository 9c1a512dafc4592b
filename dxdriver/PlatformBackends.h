// The platform back ends one engine runs on: clock, window, presenter, event
// queue, process services, cursors and clipboard. createSdl() wires the real
// ones together; tests fill the fields with fakes (cursors and clipboard may
// stay empty).
#pragma once

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Cursors.h"
#include "platform/Events.h"
#include "platform/Presenter.h"
#include "platform/Process.h"
#include "platform/Window.h"

#include <memory>

namespace dxdriver {

struct PlatformBackends {
    // Declared so that the parts that refer to the window go before it.
    std::unique_ptr<plat::Clock> clock;
    std::unique_ptr<plat::Process> process;
    std::unique_ptr<plat::Window> window;
    std::unique_ptr<plat::Presenter> presenter;
    std::unique_ptr<plat::Events> events;
    std::unique_ptr<plat::Cursors> cursors;
    std::unique_ptr<plat::Clipboard> clipboard;

    struct SdlOptions {
        // How the presenter brings the picture to the window: its own choice
        // (the window surface when the renderer would draw in software), or
        // the renderer or the window surface (the fallback path) alone.
        plat::PresentPath presentPath = plat::PresentPath::Automatic;
        bool vsync = false;
    };

    // SDL window, presenter, events, cursors and clipboard over one window,
    // the system clock and the system process (whose notify reaches the
    // event queue, and whose message boxes sit on the game window). Mouse
    // positions and pointer warps go through the presenter's viewport.
    // createSdl takes the present path from the environment (VH_PRESENT:
    // "renderer" or "surface"), so that either can be tried on one machine.
    static PlatformBackends createSdl();
    static PlatformBackends createSdlWith(const SdlOptions& options);

    // True when every back end the engine cannot do without is present.
    bool complete() const { return clock && process && window && presenter && events; }
};

} // namespace dxdriver
