// The game window: created hidden with an exact client size, shown by the
// presenter, minimised, restored and raised on the engine's request, switched
// between desktop full screen and its saved windowed place.
// Back ends: SdlWindow (real) and FakeWindow (tests).
#pragma once

#include "platform/Geometry.h"
#include "platform/Handles.h"

#include <string>

namespace plat {

class Window {
public:
    virtual ~Window() = default;

    // The class the desktop knows the program's windows by (groups them,
    // pins them to its launcher): X11's WM_CLASS. Set before create; a window
    // that exists takes it at once.
    virtual void setClassName(const std::string& name) = 0;
    // Creates the window hidden, with a client area of exactly the given size,
    // at a place the desktop chooses. No sizing border. False on failure.
    virtual bool create(const std::string& title, int clientWidth, int clientHeight) = 0;
    virtual void destroy() = 0;
    virtual bool exists() const = 0;
    // Null when there is no window.
    virtual WindowHandle handle() const = 0;

    virtual void setTitle(const std::string& title) = 0;
    // Sets the window icon from the built-in image table (BuiltinImages);
    // false for an unknown id.
    virtual bool setIcon(int resourceId) = 0;

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    virtual void minimise() = 0;
    virtual void restore() = 0;
    virtual bool isMinimised() const = 0;
    // Brings the window to the front and gives it the input focus.
    virtual void raise() = 0;

    virtual Size clientSize() const = 0;
    // Resizes the client area, keeping the window's top-left corner.
    virtual void setClientSize(Size size) = 0;
    // The client area's place on the desktop and its size.
    virtual Rect placement() const = 0;
    virtual void setPlacement(const Rect& placement) = 0;

    // Desktop full screen (the window covers its display; the desktop mode is
    // not changed) or back to a normal window. False when the switch failed.
    virtual bool setFullScreen(bool fullScreen) = 0;
    virtual bool isFullScreen() const = 0;

    // The mode of the desktop the window is on (or the first display).
    virtual DisplayMode desktopMode() const = 0;
};

} // namespace plat
