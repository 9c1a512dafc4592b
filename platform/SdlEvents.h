// The event queue over SDL2: SDL events translated by SdlEventTranslator,
// with mouse positions mapped through the presenter's viewport, the quit
// request as an SDL user event, and the notify of a second copy (from the
// Process) reported as a Notify event during polling and waiting.
#pragma once

#include "platform/Events.h"
#include "platform/SdlEventTranslator.h"

#include <deque>

namespace plat {

class Presenter;
class Process;
class SdlWindow;

class SdlEvents : public Events {
public:
    explicit SdlEvents(SdlWindow& window);
    ~SdlEvents() override;
    SdlEvents(const SdlEvents&) = delete;
    SdlEvents& operator=(const SdlEvents&) = delete;

    // Mouse positions follow the presenter's viewport when one is given;
    // otherwise they are clamped to the game size (the window's client size
    // when no game size was set).
    void setPresenter(const Presenter* presenter) { presenter_ = presenter; }
    void setGameSize(Size size) { gameSize_ = size; }
    void setNotifySource(Process* process) { process_ = process; }

    bool poll(Event& out) override;
    bool wait(Event& out) override;
    // Sleeps in the window system's event wait until an event comes or the
    // time is up (the notify is looked at before the wait).
    bool waitFor(Event& out, int milliseconds) override;
    void postQuit(int exitCode) override;
    void discardInput() override;

private:
    void refreshViewport();
    bool takeQueued(Event& out);

    SdlWindow& window_;
    const Presenter* presenter_ = nullptr;
    Process* process_ = nullptr;
    Size gameSize_;
    bool videoReady_ = false;
    SdlEventTranslator translator_;
    std::deque<Event> queued_;
};

} // namespace plat
