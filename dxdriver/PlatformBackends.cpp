/*
 * Builds the SDL set of platform back ends by creating each concrete object and linking them
 * before handing them to the interface fields. The presenter, event queue and cursors are built
 * over the one window, the event queue and cursors also get the presenter, and the process gets
 * the window as the parent of its message boxes.
 */
#include "dxdriver/PlatformBackends.h"

#include "platform/SdlClipboard.h"
#include "platform/SdlCursors.h"
#include "platform/SdlEvents.h"
#include "platform/SdlPresenter.h"
#include "platform/SdlWindow.h"
#include "platform/SystemClock.h"
#include "platform/SystemProcess.h"

namespace dxdriver {

PlatformBackends PlatformBackends::createSdl()
{
    SdlOptions options;
    options.presentPath = plat::SdlPresenter::pathFromEnvironment();
    return createSdlWith(options);
}

PlatformBackends PlatformBackends::createSdlWith(const SdlOptions& options)
{
    PlatformBackends backends;
    backends.clock = std::make_unique<plat::SystemClock>();
    // The process, window and presenter stay in typed locals until the links are made, because the
    // setters belong to the concrete SDL and system types and not to the interfaces the fields
    // hold.
    auto process = std::make_unique<plat::SystemProcess>();
    auto window = std::make_unique<plat::SdlWindow>();
    auto presenter =
        std::make_unique<plat::SdlPresenter>(*window, plat::SdlPresenter::Options{options.presentPath, options.vsync});
    auto events = std::make_unique<plat::SdlEvents>(*window);
    events->setPresenter(presenter.get());
    events->setNotifySource(process.get());
    process->setMessageBoxParent(window.get());
    auto cursors = std::make_unique<plat::SdlCursors>(*window);
    cursors->setPresenter(presenter.get());
    backends.cursors = std::move(cursors);
    backends.clipboard = std::make_unique<plat::SdlClipboard>();
    backends.process = std::move(process);
    // Moving a unique_ptr into its field does not move the object it owns, so the window
    // references and presenter pointers handed out above stay valid.
    backends.window = std::move(window);
    backends.presenter = std::move(presenter);
    backends.events = std::move(events);
    return backends;
}

} // namespace dxdriver
