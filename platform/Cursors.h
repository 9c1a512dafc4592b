// Mouse cursors and pointer control: built-in cursors by resource id, colour
// cursors from 32 x 32 ARGB pixels, the arrow, showing and hiding, capture,
// confinement to the window and warping.
// Back ends: SdlCursors (real) and FakeCursors (tests).
#pragma once

#include "platform/Geometry.h"
#include "platform/Handles.h"

#include <cstdint>

namespace plat {

class Cursors {
public:
    static constexpr int kCursorSize = 32;

    virtual ~Cursors() = default;

    // A cursor from the built-in image table (209, 210, 212); null for an id
    // that is not there. Each call makes a new cursor.
    virtual CursorHandle load(int resourceId) = 0;
    // A colour cursor from 32 x 32 pixels 0xAARRGGBB (alpha 0 is transparent,
    // any other alpha opaque) with the given hot spot; null on failure.
    virtual CursorHandle createColor(const std::uint32_t* argb, int hotX, int hotY) = 0;
    // The system's arrow (not to be destroyed).
    virtual CursorHandle arrow() = 0;
    virtual void destroy(CursorHandle cursor) = 0;
    // Makes the cursor current; null is ignored.
    virtual void set(CursorHandle cursor) = 0;

    virtual void show(bool visible) = 0;
    // Keeps receiving mouse events while the pointer is outside the window
    // (true) or stops doing so (false).
    virtual bool capture(bool on) = 0;
    // Confines the pointer to the window's client area (true) or frees it.
    virtual void confine(bool on) = 0;

    // The pointer on the desktop, and moving it there.
    virtual Point globalPosition() = 0;
    virtual void warpGlobal(Point desktop) = 0;
    // Moves the pointer to a game position in the window.
    virtual void warpInWindow(Point game) = 0;
    // Whether mouse button 0 (left) or 1 (right) is held now.
    virtual bool isButtonDown(int button) = 0;
};

} // namespace plat
