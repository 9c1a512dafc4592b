/*
 * Wraps one SDL2 window and, while the object lives, the SDL video subsystem, which the
 * constructor starts and the destructor stops after destroying the window. Almost every call goes
 * through window_ and does nothing, or answers false, zero or an empty value, while no window
 * exists. Full screen takes one of two forms: SDL's desktop full screen, or, on X11 with no window
 * manager, a borderless window moved and sized over the display. covering_ records the second
 * form, so leaving full screen, isFullScreen and restoreAfterRenderer know which one is active. On
 * X11 the window's WM_CLASS is set from className_ when a window is created and whenever the name
 * changes.
 */
#include "platform/SdlWindow.h"

#include "platform/BuiltinImages.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#endif

namespace plat {

SdlWindow::SdlWindow()
{
    // SDL_InitSubSystem answers 0 on success. videoReady_ gates create and desktopMode, and tells
    // the destructor whether it must quit the subsystem, so each init is paired with exactly one
    // quit.
    videoReady_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoReady_) {
        error_ = std::string("SDL video: ") + SDL_GetError();
    }
}

SdlWindow::~SdlWindow()
{
    // The window goes before the subsystem it belongs to is shut down.
    destroy();
    if (videoReady_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlWindow::create(const std::string& title, int clientWidth, int clientHeight)
{
    // Any earlier window is destroyed first, so create can be called again to replace it. Without
    // video the call fails and leaves the constructor's message in error_.
    destroy();
    if (!videoReady_) {
        return false;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               clientWidth, clientHeight, SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        error_ = std::string("SDL_CreateWindow: ") + SDL_GetError();
        return false;
    }
    // Hidden still: the desktop reads the class when the window first shows.
    applyClassName();
    return true;
}

void SdlWindow::destroy()
{
    covering_ = false;
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

WindowHandle SdlWindow::handle() const
{
    // The handle is built from SDL's numeric window id, not from a native handle; with no window
    // it is null.
    return window_ != nullptr ? windowHandleFromNumber(SDL_GetWindowID(window_)) : nullptr;
}

void SdlWindow::setTitle(const std::string& title)
{
    if (window_ != nullptr) {
        SDL_SetWindowTitle(window_, title.c_str());
    }
}

bool SdlWindow::setIcon(int resourceId)
{
    const BuiltinImage* image = BuiltinImages::find(resourceId);
    if (image == nullptr || window_ == nullptr) {
        return false;
    }
    // The surface wraps the built-in image's pixels in place, hence the const_cast, with a pitch
    // of four bytes per ARGB pixel. It is freed as soon as the icon has been set.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(image->pixels.data()), image->width, image->height, 32,
        image->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return false;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
}

void SdlWindow::show()
{
    if (window_ != nullptr) {
        SDL_ShowWindow(window_);
    }
}

void SdlWindow::hide()
{
    if (window_ != nullptr) {
        SDL_HideWindow(window_);
    }
}

bool SdlWindow::isVisible() const
{
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
}

void SdlWindow::minimise()
{
    if (window_ != nullptr) {
        SDL_MinimizeWindow(window_);
    }
}

void SdlWindow::restore()
{
    if (window_ != nullptr) {
        SDL_RestoreWindow(window_);
    }
}

bool SdlWindow::isMinimised() const
{
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

void SdlWindow::raise()
{
    if (window_ != nullptr) {
        SDL_RaiseWindow(window_);
    }
}

Size SdlWindow::clientSize() const
{
    Size size;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, &size.width, &size.height);
    }
    return size;
}

void SdlWindow::setClientSize(Size size)
{
    if (window_ != nullptr) {
        // SDL keeps the window's position when it resizes.
        SDL_SetWindowSize(window_, size.width, size.height);
    }
}

Rect SdlWindow::placement() const
{
    Rect r;
    if (window_ != nullptr) {
        SDL_GetWindowPosition(window_, &r.x, &r.y);
        SDL_GetWindowSize(window_, &r.width, &r.height);
    }
    return r;
}

void SdlWindow::setPlacement(const Rect& placement)
{
    if (window_ != nullptr) {
        // Uses the same x, y, width and height that placement reads, so a saved placement can be
        // put back as it was.
        SDL_SetWindowSize(window_, placement.width, placement.height);
        SDL_SetWindowPosition(window_, placement.x, placement.y);
    }
}

bool SdlWindow::hasWindowManager() const
{
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL_VERSION fills in the compiled SDL version, which SDL_GetWindowWMInfo needs before it
    // fills in the rest.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window_ == nullptr || !SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) {
        return true; // not X11: the video driver handles full screen itself
    }
    // A compliant window manager names its check window on the root window.
    Display* display = info.info.x11.display;
    // With only_if_exists set to True, XInternAtom answers None when no client ever created the
    // atom, so no compliant window manager has run and no property needs reading.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most one 32-bit WINDOW item from the root window without deleting it; found needs
    // exactly one such item.
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    const bool found = status == Success && type == XA_WINDOW && format == 32 && count == 1;
    // Whatever Xlib handed back is freed before answering.
    if (data != nullptr) {
        XFree(data);
    }
    return found;
#else
    return true;
#endif
}

bool SdlWindow::coverDisplay()
{
    // A negative index, which is SDL's error answer, falls back to display 0.
    int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) {
        error_ = std::string("SDL_GetDisplayBounds: ") + SDL_GetError();
        return false;
    }
    // Removes the border, then moves the window to the display's origin and sizes it to the
    // display's bounds. For example, a second 1920x1080 display to the right of the first gives
    // position (1920, 0) and size 1920x1080. Raising puts the window above the others.
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    SDL_RaiseWindow(window_);
    return true;
}

void SdlWindow::restoreAfterRenderer()
{
    if (window_ == nullptr) {
        return;
    }
    // The class is set again on the possibly new window and, if the covering form was active, the
    // window is put back over its display.
    applyClassName();
    if (covering_) {
        coverDisplay();
    }
}

void SdlWindow::setClassName(const std::string& name)
{
    // The name is stored even with no window, so that create can apply it later.
    className_ = name;
    applyClassName();
}

void SdlWindow::applyClassName()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (className_.empty() || window_ == nullptr || !SDL_GetWindowWMInfo(window_, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display* display = info.info.x11.display;
    const ::Window x11Window = info.info.x11.window;
    // The instance name stays the one SDL gave (the program's name).
    XClassHint old{};
    std::string instance = "glimmerock";
    // XGetClassHint answers nonzero on success. Both strings it returns are Xlib's to free, so the
    // instance name is copied out first.
    if (XGetClassHint(display, x11Window, &old) != 0) {
        if (old.res_name != nullptr) {
            instance = old.res_name;
            XFree(old.res_name);
        }
        if (old.res_class != nullptr) {
            XFree(old.res_class);
        }
    }
    XClassHint hint{};
    // XClassHint takes non-const char pointers, so the strings' own buffers are passed in.
    hint.res_name = instance.data();
    hint.res_class = className_.data();
    XSetClassHint(display, x11Window, &hint);
    // Flushes so that the hint reaches the X server now rather than with the next request.
    XFlush(display);
#endif
}

bool SdlWindow::setFullScreen(bool fullScreen)
{
    if (window_ == nullptr) {
        return false;
    }
    // Once covering, leaving full screen always takes this branch, whether or not a window manager
    // runs now. Entering takes it only when none runs.
    if (covering_ || (fullScreen && !hasWindowManager())) {
        if (fullScreen) {
            if (!coverDisplay()) {
                return false;
            }
            covering_ = true;
        } else {
            // Only the border comes back; the size and position stay those of the display.
            SDL_SetWindowBordered(window_, SDL_TRUE);
            covering_ = false;
        }
        return true;
    }
    // Desktop full screen keeps the desktop's mode instead of switching it; 0 returns to a window.
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        error_ = std::string("SDL_SetWindowFullscreen: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool SdlWindow::isFullScreen() const
{
    return window_ != nullptr &&
           (covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

DisplayMode SdlWindow::desktopMode() const
{
    DisplayMode mode;
    if (!videoReady_) {
        return mode;
    }
    // With no window, or when SDL cannot tell which display holds it, display 0 is asked.
    int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (display < 0) {
        display = 0;
    }
    SDL_DisplayMode sdl;
    if (SDL_GetDesktopDisplayMode(display, &sdl) == 0) {
        mode.width = sdl.w;
        mode.height = sdl.h;
        mode.bitsPerPixel = static_cast<int>(SDL_BITSPERPIXEL(sdl.format));
        // Formats such as XRGB8888 report 24 bits per pixel stored in 4 bytes. These count as 32,
        // so a 24-bit mode in 4-byte pixels gives bitsPerPixel 32.
        if (SDL_BYTESPERPIXEL(sdl.format) == 4 && mode.bitsPerPixel == 24) {
            mode.bitsPerPixel = 32; // 24 bits of colour in 32-bit pixels
        }
        mode.refreshRate = sdl.refresh_rate;
    }
    return mode;
}

std::uint64_t SdlWindow::nativeId() const
{
    if (window_ == nullptr) {
        return 0;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info)) {
        return 0;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        // Only an X11 window yields an id; other window systems, or a failed query, give 0.
        return static_cast<std::uint64_t>(info.info.x11.window);
    }
#endif
    return 0;
}

} // namespace plat
