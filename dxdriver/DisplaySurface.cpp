/*
 * Presents the presenter's back buffer as a surface. Width and height come from the presenter,
 * with negatives read as 0. lock hands out one reused lock record that points into the buffer at
 * the requested rectangle, so a second lock overwrites the first, and unlock only clears its bits
 * pointer. fillRect and savePng both draw or read through that lock.
 */
#include "dxdriver/DisplaySurface.h"

#include "dxdriver/PixelMath.h"
#include "dxdriver/PngWriter.h"
#include "engine/Exception.h"

#include <algorithm>
#include <cstddef>

namespace dxdriver {

DisplaySurface::DisplaySurface(plat::Presenter& presenter) : presenter_(presenter)
{
    setName("display");
}

int DisplaySurface::getWidth() const
{
    // A negative presenter size reads as 0, so the lock of the whole picture and fill cover an
    // empty rectangle instead of an inverted one.
    return std::max(presenter_.width(), 0);
}

int DisplaySurface::getHeight() const
{
    return std::max(presenter_.height(), 0);
}

engine::SurfaceLock* DisplaySurface::lock(const engine::Rect<int>& area)
{
    const int width = getWidth();
    const int height = getHeight();
    uint32_t* buffer = presenter_.backBuffer();
    // An empty rectangle inside the buffer still succeeds, giving a lock of width or height 0.
    if (buffer == nullptr || area.left < 0 || area.top < 0 || area.right > width || area.bottom > height ||
        area.left > area.right || area.top > area.bottom)
        return nullptr;
    lock_.width = area.right - area.left;
    lock_.height = area.bottom - area.top;
    lock_.x = area.left;
    lock_.y = area.top;
    // The pitch is the buffer's whole width in pixels, so row y of a lock starts y * pitch pixels
    // after bits. For example, width 640 and an area at left 5, top 10 puts bits at buffer + 6405.
    lock_.pitch = width;
    lock_.bits = buffer + static_cast<std::ptrdiff_t>(area.top) * width + area.left;
    return &lock_;
}

engine::SurfaceLock* DisplaySurface::lock()
{
    return lock(engine::Rect<int>(0, 0, getWidth(), getHeight()));
}

void DisplaySurface::unlock()
{
    lock_.bits = nullptr;
}

void DisplaySurface::fillRect(const engine::Color& color, const engine::Rect<int>& area)
{
    // Cutting first means an area hanging over the edges fills its visible part instead of failing
    // the bounds check in lock.
    const engine::Rect<int> cut(std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, getWidth()),
                                std::min(area.bottom, getHeight()));
    if (cut.isEmpty())
        return;
    const engine::SurfaceLock* l = lock(cut);
    if (l == nullptr)
        return;
    const uint32_t pixel = colorToArgb(color);
    for (int y = 0; y < l->height; ++y)
        std::fill_n(l->bits + static_cast<std::ptrdiff_t>(y) * l->pitch, l->width, pixel);
    unlock();
}

void DisplaySurface::fill(const engine::Color& color)
{
    fillRect(color, engine::Rect<int>(0, 0, getWidth(), getHeight()));
}

void DisplaySurface::savePng(engine::Writer* output)
{
    const engine::SurfaceLock* l = lock();
    if (l == nullptr)
        throw engine::Exception("The display has no picture to write");
    const engine::SurfaceLock whole = *l;
    PngWriter writer(output);
    writer.write(whole, true);
    unlock();
    writer.close();
}

} // namespace dxdriver
