// Shows the game's 32-bit back buffer in the window: what the DirectDraw
// primary surface, its flips and the GDI blit did. The back buffer belongs to
// the presenter: width x height pixels 0xAARRGGBB (bytes B, G, R, A in memory),
// rows top to bottom, pitch = width; the alpha byte is not shown.
// Back ends: SdlPresenter (real) and FakePresenter (tests).
#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// How a presenter brings the picture to the window.
enum class PresentPath {
    Automatic,     // a renderer, unless it draws in software: then the window surface
    Renderer,      // the renderer, whatever draws it
    WindowSurface, // the window surface (the stand-in of the GDI blit)
};

// A picture read back from the presenter: the whole window, alpha 0xFF.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class Presenter {
public:
    virtual ~Presenter() = default;

    // Builds the device for a game picture of width x height, full screen
    // (desktop full screen, the picture scaled to fit and centred) or in the
    // window (whose place is restored when it leaves full screen). A device set
    // up in the other mode is taken down first; one in the same mode is kept.
    // A full-screen request that fails falls back to the window. False, with
    // errorText(), when no device could be made.
    virtual bool setup(int width, int height, bool fullScreen) = 0;
    // Releases the device; a full-screen window goes back to its saved place.
    virtual void takeDown() = 0;
    virtual bool isSetUp() const = 0;
    // The device was lost (for example a render device reset): the owner
    // takes it down and sets it up again. Always false when not set up.
    virtual bool isLost() const = 0;
    virtual bool isFullScreen() const = 0;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // width() * height() pixels; valid from the first setup on, kept across
    // take-downs.
    virtual std::uint32_t* backBuffer() = 0;

    // Shows the back buffer: only what changed since the last present (nothing
    // when the picture is the one shown). False when not set up, lost, or on
    // a failure (errorText tells which).
    virtual bool present() = 0;
    // The window lost its picture (an expose): the next present shows all of it.
    virtual void invalidate() = 0;
    // The back buffer holds the picture of the last present, untouched since:
    // the next present need not compare it (it still shows all of it after
    // an invalidate or a failed present).
    virtual void noteUnchanged() {}

    // There is no raster position to read: always -1.
    virtual int scanline() const { return -1; }
    // The display's refresh rate in hertz, 0 when unknown.
    virtual int monitorFrequency() const = 0;
    // Where the game picture lies in the window (for mapping mouse positions).
    virtual Viewport viewport() const = 0;
    // The window-surface path (the stand-in of the GDI blit) is in use.
    virtual bool usesFallback() const = 0;
    // Why the path in use was chosen, for the log; empty when there is
    // nothing to say.
    virtual std::string pathNote() const { return {}; }
    virtual const std::string& errorText() const = 0;

    // Keep a copy of every presented picture for readBack (costs a read of
    // the whole window per present on the real back end).
    virtual void setKeepFrames(bool keep) = 0;
    // The last presented picture; false when none was kept.
    virtual bool readBack(Frame& out) const = 0;
};

} // namespace plat
