#include "platform/SdlEvents.h"

#include "platform/Presenter.h"
#include "platform/Process.h"
#include "platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

namespace plat {

namespace {

// The SDL user event that carries postQuit's exit code, registered once.
std::uint32_t quitEventType()
{
    static const std::uint32_t type = [] {
        const Uint32 registered = SDL_RegisterEvents(1);
        return registered == static_cast<Uint32>(-1) ? 0u : registered;
    }();
    return type;
}

// While no frame runs, the notify socket is looked at this often.
constexpr int kNotifyPollMs = 100;

} // namespace

SdlEvents::SdlEvents(SdlWindow& window)
    : window_(window), translator_(0)
{
    videoReady_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    translator_ = SdlEventTranslator(quitEventType());
}

SdlEvents::~SdlEvents()
{
    if (videoReady_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlEvents::refreshViewport()
{
    if (presenter_ != nullptr && presenter_->isSetUp()) {
        translator_.setViewport(presenter_->viewport());
        return;
    }
    const Size client = window_.clientSize();
    const Size game = gameSize_.width > 0 && gameSize_.height > 0 ? gameSize_ : client;
    translator_.setViewport(Viewport::letterbox(client.width, client.height, game.width, game.height));
}

bool SdlEvents::takeQueued(Event& out)
{
    if (queued_.empty()) {
        return false;
    }
    out = queued_.front();
    queued_.pop_front();
    return true;
}

bool SdlEvents::poll(Event& out)
{
    if (takeQueued(out)) {
        return true;
    }
    if (process_ != nullptr && process_->takeNotify()) {
        out = Event{};
        out.type = EventType::Notify;
        return true;
    }
    refreshViewport();
    SDL_Event e;
    while (queued_.empty() && SDL_PollEvent(&e) != 0) {
        translator_.translate(e, queued_);
    }
    return takeQueued(out);
}

bool SdlEvents::wait(Event& out)
{
    for (;;) {
        if (poll(out)) {
            return true;
        }
        SDL_Event e;
        if (process_ != nullptr) {
            if (SDL_WaitEventTimeout(&e, kNotifyPollMs) == 0) {
                continue; // timeout (or a passing error): look at the notify again
            }
        } else if (SDL_WaitEvent(&e) == 0) {
            return false;
        }
        refreshViewport();
        translator_.translate(e, queued_);
    }
}

bool SdlEvents::waitFor(Event& out, int milliseconds)
{
    const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(milliseconds > 0 ? milliseconds : 0);
    for (;;) {
        if (poll(out)) {
            return true;
        }
        const Uint64 now = SDL_GetTicks64();
        if (now >= until) {
            return false;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(until - now)) == 0) {
            return false; // the time is up (or the wait failed: the loop goes on)
        }
        // An event SDL has no translation for leaves the queue empty: wait on.
        refreshViewport();
        translator_.translate(e, queued_);
    }
}

void SdlEvents::postQuit(int exitCode)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = quitEventType();
    e.user.code = exitCode;
    if (e.type == 0 || SDL_PushEvent(&e) != 1) {
        // The SDL queue refused it: keep the request in our own queue.
        Event quit;
        quit.type = EventType::Quit;
        quit.exitCode = exitCode;
        queued_.push_back(quit);
    }
}

void SdlEvents::discardInput()
{
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    queued_.erase(std::remove_if(queued_.begin(), queued_.end(),
                                 [](const Event& ev) { return isInputEvent(ev.type); }),
                  queued_.end());
}

} // namespace plat
