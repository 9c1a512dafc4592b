// Scripted event queue for tests: events pushed by the test come out of poll
// and wait in order; postQuit and discardInput act on the same queue.
#pragma once

#include "platform/Events.h"

#include <deque>
#include <vector>

namespace plat {

class FakeEvents : public Events {
public:
    void push(const Event& event) { queue_.push_back(event); }
    void pushKey(EventType type, int key, int repeatCount = 0);
    void pushMouse(EventType type, int x, int y, int button = ButtonLeft);
    void pushChar(char c);

    bool poll(Event& out) override;
    // A script has nothing to wait for: an empty queue answers false and
    // counts the call in emptyWaits().
    bool wait(Event& out) override;
    // No time passes: an empty queue answers false at once and the wait's
    // milliseconds go into timedWaits().
    bool waitFor(Event& out, int milliseconds) override;
    void postQuit(int exitCode) override;
    void discardInput() override;

    std::size_t pending() const { return queue_.size(); }
    int waits() const { return waits_; }
    int emptyWaits() const { return emptyWaits_; }
    const std::vector<int>& timedWaits() const { return timedWaits_; }
    int discards() const { return discards_; }

private:
    std::deque<Event> queue_;
    int waits_ = 0;
    int emptyWaits_ = 0;
    std::vector<int> timedWaits_;
    int discards_ = 0;
};

} // namespace plat
