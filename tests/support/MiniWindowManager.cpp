/*
 * Runs a minimal X window manager on the test's thread. The constructor claims substructure
 * redirect on the root window; only if the server grants it does it keep the connection and
 * publish a check window under "_NET_SUPPORTING_WM_CHECK". pump drains the queued events: it maps
 * windows, passes configure requests through unchanged, and turns client messages into iconify,
 * deiconify or activate. iconic_ holds the windows this manager unmapped as iconified, and iconify
 * and deiconify keep it in step with each window's mapping and its "_NET_WM_STATE". Nothing
 * happens between calls to pump or pumpUntil.
 */
#include "tests/support/MiniWindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace testsupport {

namespace {

// Requests on windows that went away meanwhile fail; the manager goes on.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// A file-wide flag written by noteRedirectRefused; the constructor clears it before each attempt.
bool redirectRefused = false;

int noteRedirectRefused(Display*, XErrorEvent* error)
{
    // The server grants substructure redirect on the root to one client only, so BadAccess means
    // another manager already holds it.
    if (error->error_code == BadAccess)
        redirectRefused = true;
    return 0;
}

Atom atom(Display* display, const char* name)
{
    return XInternAtom(display, name, False);
}

} // namespace

MiniWindowManager::MiniWindowManager()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    redirectRefused = false;
    // The XSync below waits for the server's answer, so a refusal reaches noteRedirectRefused
    // before the previous handler is put back.
    XErrorHandler previous = XSetErrorHandler(noteRedirectRefused);
    XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    XSetErrorHandler(previous);
    // When refused, display_ stays null, so ok() is false and every other method returns early.
    if (redirectRefused) {
        XCloseDisplay(display);
        return;
    }
    display_ = display;
    // Programs look for this window to tell that a manager of the usual kind
    // runs; SDL then leaves the focus to it.
    const ::Window root = DefaultRootWindow(display);
    // A 1x1 window placed off-screen that this code never maps; it exists only so its id can be
    // published.
    const ::Window check = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    checkWindow_ = check;
    const Atom supporting = atom(display, "_NET_SUPPORTING_WM_CHECK");
    // The root and the check window itself both carry the property, each holding the check
    // window's id.
    for (const ::Window w : {root, check})
        XChangeProperty(display, w, supporting, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&check), 1);
    XSync(display, False);
}

MiniWindowManager::~MiniWindowManager()
{
    if (display_ == nullptr)
        return;
    XDeleteProperty(display_, DefaultRootWindow(display_), atom(display_, "_NET_SUPPORTING_WM_CHECK"));
    XDestroyWindow(display_, checkWindow_);
    XCloseDisplay(display_);
}

void MiniWindowManager::pump()
{
    if (display_ == nullptr)
        return;
    // Errors from windows that vanished are swallowed until the XSync at the end, which makes the
    // server report this pump's errors while ignoreXError is still installed.
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    const Atom changeState = atom(display_, "WM_CHANGE_STATE");
    const Atom activeWindow = atom(display_, "_NET_ACTIVE_WINDOW");
    const Atom wmState = atom(display_, "_NET_WM_STATE");
    const Atom hidden = atom(display_, "_NET_WM_STATE_HIDDEN");
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        switch (event.type) {
        // A window this manager iconified leaves iconic_ when it is mapped again, so isIconic
        // stays accurate; other windows are mapped without taking the focus.
        case MapRequest:
            if (isIconic(event.xmaprequest.window))
                deiconify(event.xmaprequest.window);
            else
                XMapWindow(display_, event.xmaprequest.window);
            break;
        // The request is granted as asked; value_mask picks which fields of changes apply, so the
        // zeroed rest is not used.
        case ConfigureRequest: {
            const XConfigureRequestEvent& request = event.xconfigurerequest;
            XWindowChanges changes{};
            changes.x = request.x;
            changes.y = request.y;
            changes.width = request.width;
            changes.height = request.height;
            changes.border_width = request.border_width;
            changes.sibling = request.above;
            changes.stack_mode = request.detail;
            XConfigureWindow(display_, request.window, static_cast<unsigned int>(request.value_mask), &changes);
            break;
        }
        case ClientMessage: {
            const XClientMessageEvent& message = event.xclient;
            if (message.message_type == changeState && message.data.l[0] == IconicState) {
                iconify(message.window);
            } else if (message.message_type == activeWindow) {
                activate(message.window);
            } else if (message.message_type == wmState &&
                       (static_cast<Atom>(message.data.l[1]) == hidden ||
                        static_cast<Atom>(message.data.l[2]) == hidden)) {
                if (message.data.l[0] == 0)
                    deiconify(message.window);
                else if (message.data.l[0] == 1)
                    iconify(message.window);
            }
            break;
        }
        default:
            break;
        }
    }
    XSync(display_, False);
    XSetErrorHandler(previous);
}

bool MiniWindowManager::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    // pump runs at least once and done is checked before the deadline, so a condition that already
    // holds returns true even with a zero timeout.
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pump();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void MiniWindowManager::iconify(unsigned long window)
{
    // A window already in iconic_ is left alone, so repeated requests do not rewrite its state.
    if (display_ == nullptr || isIconic(window))
        return;
    iconic_.insert(window);
    Atom hidden = atom(display_, "_NET_WM_STATE_HIDDEN");
    XChangeProperty(display_, window, atom(display_, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&hidden), 1);
    XUnmapWindow(display_, window);
    XFlush(display_);
}

void MiniWindowManager::deiconify(unsigned long window)
{
    // Only windows in iconic_ are touched, so a request for a normal window does nothing.
    if (!isIconic(window))
        return;
    iconic_.erase(window);
    XDeleteProperty(display_, window, atom(display_, "_NET_WM_STATE"));
    XMapWindow(display_, window);
    XFlush(display_);
}

void MiniWindowManager::activate(unsigned long window)
{
    // Counted for every request, whether or not the window was iconified.
    ++activations_;
    deiconify(window);
    XRaiseWindow(display_, window);
    XWindowAttributes attributes;
    // The focus is set only on a viewable window, because X refuses focus for an unviewable one.
    if (XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable)
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XFlush(display_);
}

} // namespace testsupport
