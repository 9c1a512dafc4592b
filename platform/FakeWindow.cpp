/*
 * Keeps window state in plain fields. While full screen, the reported client size and placement
 * come from the desktop mode, and the stored windowed placement is left untouched, so leaving full
 * screen gives it back.
 */
#include "platform/FakeWindow.h"

#include "platform/BuiltinImages.h"

namespace plat {

bool FakeWindow::create(const std::string& title, int clientWidth, int clientHeight)
{
    // Each create resets the state and puts the client area at 40, 40; it cannot fail.
    exists_ = true;
    visible_ = false;
    minimised_ = false;
    fullScreen_ = false;
    title_ = title;
    placement_ = Rect{40, 40, clientWidth, clientHeight};
    return true;
}

void FakeWindow::destroy()
{
    exists_ = false;
    visible_ = false;
}

void FakeWindow::restore()
{
    // Restoring a window that is not minimised does not call the restore hook.
    if (!minimised_)
        return;
    minimised_ = false;
    if (onRestored_)
        onRestored_();
}

WindowHandle FakeWindow::handle() const
{
    // A fixed handle, 1, while the window exists.
    return exists_ ? windowHandleFromNumber(1) : nullptr;
}

bool FakeWindow::setIcon(int resourceId)
{
    // Any id in the image table is accepted, not only the icon's.
    if (BuiltinImages::find(resourceId) == nullptr) {
        return false;
    }
    icon_ = resourceId;
    return true;
}

Size FakeWindow::clientSize() const
{
    if (fullScreen_) {
        return Size{desktop_.width, desktop_.height};
    }
    return Size{placement_.width, placement_.height};
}

void FakeWindow::setClientSize(Size size)
{
    // Writes the windowed size even in full screen, where clientSize keeps answering the desktop
    // size.
    placement_.width = size.width;
    placement_.height = size.height;
}

Rect FakeWindow::placement() const
{
    if (fullScreen_) {
        return Rect{0, 0, desktop_.width, desktop_.height};
    }
    return placement_;
}

void FakeWindow::setPlacement(const Rect& placement)
{
    placement_ = placement;
}

bool FakeWindow::setFullScreen(bool fullScreen)
{
    // A scripted failure applies only to entering full screen; leaving always succeeds.
    if (fullScreen && fullScreenFails_) {
        return false;
    }
    fullScreen_ = fullScreen;
    return true;
}

} // namespace plat
