/*
 * Builds events from the test's shorthand and serves them from one deque in push order. postQuit
 * appends like any other push, so a Quit comes after what is already queued. The waits never
 * block: on an empty queue they record the call and return false.
 */
#include "platform/FakeEvents.h"

#include <algorithm>

namespace plat {

void FakeEvents::pushKey(EventType type, int key, int repeatCount)
{
    Event e;
    e.type = type;
    e.key = key;
    e.repeatCount = repeatCount;
    push(e);
}

void FakeEvents::pushMouse(EventType type, int x, int y, int button)
{
    Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    push(e);
}

void FakeEvents::pushChar(char c)
{
    Event e;
    e.type = EventType::Char;
    e.character = c;
    push(e);
}

bool FakeEvents::poll(Event& out)
{
    if (queue_.empty()) {
        return false;
    }
    out = queue_.front();
    queue_.pop_front();
    return true;
}

bool FakeEvents::wait(Event& out)
{
    // Counted before the empty check, so waits() includes calls that did return an event.
    ++waits_;
    if (queue_.empty()) {
        ++emptyWaits_;
        return false;
    }
    return poll(out);
}

bool FakeEvents::waitFor(Event& out, int milliseconds)
{
    if (queue_.empty()) {
        timedWaits_.push_back(milliseconds);
        return false;
    }
    return poll(out);
}

void FakeEvents::postQuit(int exitCode)
{
    Event e;
    e.type = EventType::Quit;
    e.exitCode = exitCode;
    push(e);
}

void FakeEvents::discardInput()
{
    ++discards_;
    // Erase-remove keeps the order of the remaining window and Quit events. The count rises even
    // when nothing is removed.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [](const Event& e) { return isInputEvent(e.type); }),
                 queue_.end());
}

} // namespace plat
