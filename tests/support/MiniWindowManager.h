// A window manager just large enough for window tests on Xvfb, which has
// none. It announces itself as a manager of the usual (EWMH) kind and maps the
// windows programs ask to map without giving them the keyboard focus, as a
// manager that holds back new windows does; it iconifies a window when asked
// (unmapped, with "_NET_WM_STATE_HIDDEN"); on "_NET_ACTIVE_WINDOW" it maps an
// iconified window again, raises it and gives it the focus. It works only
// while the test pumps it, on the test's thread.
#pragma once

#include <chrono>
#include <functional>
#include <set>

struct _XDisplay;

namespace testsupport {

class MiniWindowManager {
public:
    // Manages the display named by $DISPLAY; ok() is false when it cannot
    // (no display, or another manager runs there).
    MiniWindowManager();
    ~MiniWindowManager();
    MiniWindowManager(const MiniWindowManager&) = delete;
    MiniWindowManager& operator=(const MiniWindowManager&) = delete;

    bool ok() const { return display_ != nullptr; }

    // Handles every request waiting.
    void pump();
    // Pumps until done answers true (true) or the time is up (false).
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    // What the user's minimise button does.
    void iconify(unsigned long window);
    bool isIconic(unsigned long window) const { return iconic_.count(window) != 0; }
    // How many "_NET_ACTIVE_WINDOW" requests came.
    int activations() const { return activations_; }

private:
    void deiconify(unsigned long window);
    void activate(unsigned long window);

    _XDisplay* display_ = nullptr;
    unsigned long checkWindow_ = 0;
    std::set<unsigned long> iconic_;
    int activations_ = 0;
};

} // namespace testsupport
