// Cursors for tests: handles are numbers, and every call is recorded as a
// short text ("set 3", "show 0", "capture 1", ...) besides the current state.
#pragma once

#include "platform/Cursors.h"

#include <map>
#include <string>
#include <vector>

namespace plat {

class FakeCursors : public Cursors {
public:
    // What a cursor was built from, kept after destroy so a test can check both the image and that
    // it was released.
    struct Made {
        int resourceId = 0; // 0 for colour cursors
        int hotX = 0;
        int hotY = 0;
        std::vector<std::uint32_t> pixels;
        bool destroyed = false;
    };

    CursorHandle load(int resourceId) override;
    CursorHandle createColor(const std::uint32_t* argb, int hotX, int hotY) override;
    CursorHandle arrow() override;
    void destroy(CursorHandle cursor) override;
    void set(CursorHandle cursor) override;

    void show(bool visible) override;
    bool capture(bool on) override;
    void confine(bool on) override;

    Point globalPosition() override { return global_; }
    void warpGlobal(Point desktop) override;
    void warpInWindow(Point game) override;
    // Only buttons 0 and 1 are tracked; any other number, including the middle button 2, answers
    // false.
    bool isButtonDown(int button) override { return button >= 0 && button < 2 && buttons_[button]; }

    // State and record.
    CursorHandle current() const { return current_; }
    bool visible() const { return visible_; }
    bool captured() const { return captured_; }
    bool confined() const { return confined_; }
    Point windowPosition() const { return inWindow_; }
    // Null for null, the arrow, or a handle this object did not make.
    const Made* made(CursorHandle cursor) const;
    const std::vector<std::string>& calls() const { return calls_; }
    // button & 1 folds every number onto the two slots. For example, 2 sets the left button's
    // state and -1 the right's.
    void setButton(int button, bool down) { buttons_[button & 1] = down; }
    void setGlobalPosition(Point p) { global_ = p; }

private:
    CursorHandle add(Made made);

    // Keyed by handle number; the arrow is never entered here.
    std::map<std::uintptr_t, Made> cursors_;
    std::uintptr_t next_ = 2; // 1 is the arrow
    // Stays null until set is given a non-null handle.
    CursorHandle current_ = nullptr;
    bool visible_ = true;
    bool captured_ = false;
    bool confined_ = false;
    bool buttons_[2] = {false, false};
    Point global_;
    Point inWindow_;
    std::vector<std::string> calls_;
};

} // namespace plat
