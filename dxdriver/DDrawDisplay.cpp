/*
 * Drives the game's display through the platform presenter. setup tries full screen and then a
 * window, and the window attempt itself turns to full screen when the desktop is too small.
 * ensureDisplay rebuilds a lost or missing device, and the engine's window signals call setup or
 * takeDown. The back surface is the presenter's buffer, handed out through one lock record whose
 * bits unlock clears; present and takeDown unlock first. Errors are kept in error_ and logged;
 * only setup (and so ensureDisplay) and savePng throw.
 */
#include "dxdriver/DDrawDisplay.h"

#include "dxdriver/PixelMath.h"
#include "dxdriver/PngWriter.h"
#include "engine/Engine.h"
#include "engine/Exception.h"
#include "platform/Presenter.h"
#include "platform/Window.h"

#include <cassert>
#include <cstddef>

namespace dxdriver {

DDrawDisplay::DDrawDisplay(plat::Window& window, plat::Presenter& presenter, engine::Engine* engine)
    : window_(window), presenter_(presenter), engine_(engine)
{
    setName("display");
    if (engine_) {
        // disconnectAll in the destructor removes these slots, after the device has been taken
        // down.
        engine_->minimiseSignal.connect(this, &DDrawDisplay::onMinimise);
        engine_->maximiseSignal.connect(this, &DDrawDisplay::onMaximise);
        engine_->restoreSignal.connect(this, &DDrawDisplay::onRestore);
        engine_->activationSignal.connect(this, &DDrawDisplay::onActivation);
    }
}

DDrawDisplay::~DDrawDisplay()
{
    if (hasDevice())
        takeDown();
    disconnectAll();
}

bool DDrawDisplay::hasDevice() const
{
    return presenter_.isSetUp();
}

bool DDrawDisplay::isReady() const
{
    return presenter_.isSetUp() && !presenter_.isLost();
}

bool DDrawDisplay::usesFallback() const
{
    return presenter_.usesFallback();
}

// --- set-up and take-down -----------------------------------------------------

void DDrawDisplay::setup(bool fullScreen)
{
    // A new device may bring a new back buffer: its pixels count as new.
    touchContent();
    // Switching modes needs a new device. In the same mode an existing device is kept, and only
    // the scanline value and refresh rate below are reset.
    if (hasDevice() && fullScreen != fullScreen_)
        takeDown();

    maxScanline_ = 1;
    const bool appearing = !window_.isVisible();
    if (appearing)
        window_.show();

    if (!hasDevice()) {
        // Example: setup(true) whose full screen fails tries a window. For a 640 x 480 game on a
        // 640 x 480 desktop, setupWindow tries full screen once more, and when that also fails the
        // exception carries its text.
        bool done = fullScreen && setupFullScreen();
        if (!done)
            done = setupWindow();
        if (!done)
            throw engine::Exception(error_);
    }
    // A window that appears takes the front and the keyboard at once; after
    // the device is made, which may make the window anew.
    if (appearing)
        window_.raise();

    monitorFrequency_ = -1;
    getMonitorFrequency();
}

bool DDrawDisplay::setupWindow()
{
    const plat::DisplayMode desktop = window_.desktopMode();
    // The game fits only when the desktop is strictly larger in both sides and has at least 16
    // bits per pixel; isFullScreenForced tests the same condition.
    if (desktop.width <= width_ || desktop.height <= height_ || desktop.bitsPerPixel < 16)
        return setupFullScreen();

    if (!presenter_.setup(width_, height_, false)) {
        error_ = "setupWindow : " + presenter_.errorText();
        return false;
    }
    screenHeight_ = desktop.height;
    fullScreen_ = false;
    error_.clear();
    notePresentPath();
    return true;
}

bool DDrawDisplay::setupFullScreen()
{
    const bool up = presenter_.setup(width_, height_, true);
    // The presenter may come up in a window instead of full screen; that counts as a failure here.
    if (up && presenter_.isFullScreen()) {
        // The desktop keeps its mode: the screen is as tall as the desktop.
        screenHeight_ = window_.desktopMode().height;
        fullScreen_ = true;
        error_.clear();
        notePresentPath();
        return true;
    }
    const std::string reason = presenter_.errorText();
    if (up) {
        // It came up in the window: release it, the caller decides what next.
        presenter_.takeDown();
    }
    // An empty reason from the presenter would leave a bare prefix, so a default text stands in.
    error_ = "setupFullScreen : " + (reason.empty() ? std::string("full screen refused") : reason);
    return false;
}

void DDrawDisplay::notePresentPath()
{
    if (!engine_)
        return;
    if (presenter_.usesFallback())
        engine_->log("Incompatible primary surface.  Forcing GDI blt.\n");
    else
        engine_->log("Compatible primary surface.  Using ddraw blt.\n");
    const std::string why = presenter_.pathNote();
    if (!why.empty())
        engine_->log("%s.\n", why.c_str());
}

void DDrawDisplay::takeDown()
{
    touchContent();
    unlock();
    if (presenter_.isSetUp())
        presenter_.takeDown();
}

void DDrawDisplay::ensureDisplay()
{
    // A lost device is kept while the game is inactive in full screen. Once the game is active, a
    // later call rebuilds it.
    if (hasDevice() && presenter_.isLost() && (active_ || !fullScreen_)) {
        if (engine_)
            engine_->log("Primary surface lost; must take down display.\n");
        takeDown();
    }
    // A lost device kept while inactive in full screen still counts as there.
    if (!hasDevice()) {
        if (engine_)
            engine_->log("No primary surface; must setup display.\n");
        setup(fullScreen_);
    }
}

bool DDrawDisplay::isFullScreenForced() const
{
    if (!fullScreen_)
        return false;
    const plat::DisplayMode desktop = window_.desktopMode();
    const bool roomy = desktop.width > width_ && desktop.height > height_;
    return !roomy || desktop.bitsPerPixel < 16;
}

// --- presenting ----------------------------------------------------------------

void DDrawDisplay::present()
{
    unlock();
    if (!hasDevice())
        return;
    // A failed present is stored and logged, not thrown. The device stays, and ensureDisplay
    // decides whether to rebuild it.
    if (presenter_.present())
        return;
    error_ = presenter_.errorText();
    if (!engine_)
        return;
    if (fullScreen_)
        engine_->log("Transient ddraw blt failure.  %s.\n", error_.c_str());
    else
        engine_->log("DDraw blt failed. %s.\n", error_.c_str());
}

void DDrawDisplay::repaint()
{
    // Invalidating first makes present send the whole picture rather than only what changed.
    presenter_.invalidate();
    present();
}

void DDrawDisplay::noteUnchanged()
{
    presenter_.noteUnchanged();
}

void DDrawDisplay::flip()
{
    // present shows the whole picture: there is no chain of buffers to turn.
}

int DDrawDisplay::getMonitorFrequency()
{
    if (monitorFrequency_ != -1)
        return monitorFrequency_;
    // An unknown rate is cached as 0, so it is logged once per setup; setup puts the cache back to
    // -1.
    const int hz = presenter_.monitorFrequency();
    if (hz > 0) {
        monitorFrequency_ = hz;
    } else {
        if (engine_)
            engine_->log("DDrawDisplay::getMonitorFrequency - %s.\n", "refresh rate unknown");
        monitorFrequency_ = 0;
    }
    return monitorFrequency_;
}

int DDrawDisplay::getScanline()
{
    // No raster position can be read on this platform.
    return -1;
}

// --- the back surface -------------------------------------------------------------

engine::SurfaceLock* DDrawDisplay::lock(const engine::Rect<int>& area)
{
    touchContent();
    unlock();
    std::uint32_t* base = presenter_.backBuffer();
    // The buffer must match the game's size, because the pitch and bounds below use width_ and
    // height_.
    const bool sized = base != nullptr && presenter_.width() == width_ && presenter_.height() == height_;
    const bool inside = area.left >= 0 && area.top >= 0 && area.right <= width_ && area.bottom <= height_ &&
                        area.left <= area.right && area.top <= area.bottom;
    // Failures are reported in DirectDraw's terms: a missing or mis-sized buffer as a lost
    // surface, a bad rectangle as an invalid one.
    if (!sized || !inside) {
        if (engine_) {
            engine_->log("DDSurface::Lock - lock failed %s.\n", sized ? "DDERR_INVALIDRECT" : "DDERR_SURFACELOST");
            if (sized)
                engine_->log("One or more of the input parameters is invalid.\n");
            else
                engine_->log("Access to this surface is being refused because the surface memory is gone. The "
                             "DirectDrawSurface object representing this surface should have Restore called on "
                             "it.\n");
        }
        lock_.pitch = 0;
        lock_.bits = nullptr;
        return nullptr;
    }
    lock_.width = area.right - area.left;
    lock_.height = area.bottom - area.top;
    lock_.x = area.left;
    lock_.y = area.top;
    lock_.pitch = width_;
    // Example: area (10, 20)-(110, 70) on a 640-wide surface gives bits at base + 20 x 640 + 10 =
    // base + 12810, with width 100, height 50 and pitch 640.
    lock_.bits = base + static_cast<std::ptrdiff_t>(area.top) * width_ + area.left;
    return &lock_;
}

engine::SurfaceLock* DDrawDisplay::lock()
{
    return lock(engine::Rect<int>(0, 0, width_, height_));
}

void DDrawDisplay::unlock()
{
    lock_.bits = nullptr;
}

void DDrawDisplay::fill(const engine::Color& color)
{
    touchContent();
    engine::SurfaceLock* locked = lock();
    if (!locked)
        return;
    const std::uint32_t pixel = colorToArgb(color);
    std::uint32_t* bits = locked->bits;
    // The whole-surface lock starts at the buffer's first pixel with pitch equal to width, so the
    // buffer is one run of width x height pixels.
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    for (std::size_t i = 0; i < count; ++i)
        bits[i] = pixel;
    unlock();
}

void DDrawDisplay::fillRect(const engine::Color& color, const engine::Rect<int>& area)
{
    touchContent();
    const bool inside = area.left >= 0 && area.top >= 0 && area.right <= width_ && area.bottom <= height_;
    assert(inside && "fillRect outside the display");
    if (!inside)
        return;
    // The whole surface is locked and rows are indexed from its top-left corner, so the area's own
    // coordinates address the pixels directly.
    engine::SurfaceLock* locked = lock();
    if (!locked)
        return;
    const std::uint32_t pixel = colorToArgb(color);
    std::uint32_t* bits = locked->bits;
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = bits + static_cast<std::ptrdiff_t>(y) * width_;
        for (int x = area.left; x < area.right; ++x)
            row[x] = pixel;
    }
    unlock();
}

void DDrawDisplay::savePng(engine::Writer* output)
{
    PngWriter writer(output);
    engine::SurfaceLock* locked = lock();
    if (!locked)
        throw engine::Exception("The display has no picture to write");
    // On failure the lock is released before the exception goes on, so the record keeps no pointer
    // into the buffer.
    try {
        writer.write(*locked, true);
    } catch (...) {
        unlock();
        throw;
    }
    unlock();
    writer.close();
}

// --- the engine's window commands ---------------------------------------------------

void DDrawDisplay::onMinimise()
{
    if (hasDevice())
        takeDown();
    // The device is released before the window is minimised; onRestore or ensureDisplay builds it
    // again.
    window_.minimise();
}

void DDrawDisplay::onMaximise()
{
    if (window_.isMinimised())
        window_.restore();
    // Maximise always asks for full screen; setup takes a windowed device down first.
    setup(true);
}

void DDrawDisplay::onRestore()
{
    if (window_.isMinimised())
        window_.restore();
    // Asks for the mode in use; when a device already exists in that mode, setup keeps it.
    setup(fullScreen_);
}

void DDrawDisplay::onActivation(bool active)
{
    // ensureDisplay reads this to decide whether a lost full-screen device is taken down.
    active_ = active;
}

} // namespace dxdriver
