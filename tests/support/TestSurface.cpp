/*
 * Implements a surface for the headless engine in plain memory. pixels_ holds one packed ARGB word
 * per pixel, row by row, width_ words to a row. Locks hand out views into that buffer, while fills
 * and alpha masks write it directly. Scaling and trimming keep pivot_ in step with width_ and
 * height_. Trimming crops to the opaque bounds and remembers the offset and the earlier size, so
 * anchors set later still use untrimmed coordinates. Operations that need pixel effects or PNG
 * encoding throw.
 */
#include "tests/support/TestSurface.h"

#include "engine/Engine.h"
#include "engine/Exception.h"
#include "engine/Params.h"

#include "engine/RefPtr.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace testsupport {

namespace {

[[noreturn]] void unavailable(const char* operation)
{
    throw engine::Exception(std::string("TestSurface: ") + operation +
                            " is not available in the headless engine");
}

uint8_t channel(float v)
{
    // Written as !(v > 0) so NaN also becomes 0. Values in between are truncated: 0.5 gives 127.
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<uint8_t>(v * 255.0f);
}

// The last channel of each pixel of a PNG: its alpha when it has one, else
// its grey level.
bool decodeMask(const std::string& bytes, std::vector<uint8_t>& out, int& width, int& height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    // libpng converts the file to grey, or grey plus alpha, so the wanted value is the last byte
    // of each pixel whatever the file's own format.
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_GA : PNG_FORMAT_GRAY;
    const std::size_t channels = alpha ? 2 : 1;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    out.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = pixels[i * channels + channels - 1];
    return true;
}

} // namespace

TestSurface::TestSurface(int width, int height, const std::string& name) : name_(name)
{
    setSize(width, height);
}

uint32_t TestSurface::packColor(const engine::Color& c)
{
    // Example: r = 1, g = 0.5, b = 0, a = 1 packs to 0xFFFF7F00.
    return static_cast<uint32_t>(channel(c.a)) << 24 | static_cast<uint32_t>(channel(c.r)) << 16 |
           static_cast<uint32_t>(channel(c.g)) << 8 | channel(c.b);
}

void TestSurface::setSize(int width, int height)
{
    // Negative sizes clamp to 0, and every pixel starts as 0 (transparent black).
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
}

uint32_t TestSurface::getPixel(int x, int y) const
{
    // Row-major index; at() throws std::out_of_range only when the index passes the buffer's end.
    return pixels_.at(static_cast<std::size_t>(y) * width_ + x);
}

void TestSurface::setPixel(int x, int y, uint32_t argb)
{
    pixels_.at(static_cast<std::size_t>(y) * width_ + x) = argb;
}

engine::SurfaceLock* TestSurface::lock(const engine::Rect<int>& a)
{
    // Rejects rectangles that reach outside the surface or are inverted. An empty one, with left
    // equal to right, is accepted.
    if (a.left < 0 || a.top < 0 || a.right > width_ || a.bottom > height_ || a.left > a.right ||
        a.top > a.bottom)
        return nullptr;
    lock_.width = a.right - a.left;
    lock_.height = a.bottom - a.top;
    lock_.x = a.left;
    lock_.y = a.top;
    // The pitch is the full surface width in pixels, so each row of a sub-rectangle steps over the
    // parts outside it.
    lock_.pitch = width_;
    // bits points at the rectangle's top-left pixel; it is null when the surface has no pixels.
    lock_.bits = pixels_.empty() ? nullptr : pixels_.data() + static_cast<std::size_t>(a.top) * width_ + a.left;
    return &lock_;
}

engine::SurfaceLock* TestSurface::lock()
{
    return lock(engine::Rect<int>(0, 0, width_, height_));
}

void TestSurface::unlock()
{
    // Only the view is cleared, because writes through the lock went straight into pixels_.
    lock_.bits = nullptr;
}

engine::Rect<int>& TestSurface::getOpaqueBounds(engine::Rect<int>& out)
{
    // Starts inverted so the first opaque pixel sets all four edges. A fully transparent surface
    // comes back with non-positive width and height.
    out = engine::Rect<int>(width_, height_, 0, 0);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (getPixel(x, y) >> 24) {
                out.left = std::min(out.left, x);
                out.top = std::min(out.top, y);
                out.right = std::max(out.right, x + 1);
                out.bottom = std::max(out.bottom, y + 1);
            }
    return out;
}

void TestSurface::setPivotAnchor(int anchor)
{
    // Anchors use the size from before trimming; setPivot then shifts the result by the trim
    // offset.
    const float w = static_cast<float>(trimmed_ ? untrimmedWidth_ : width_);
    const float h = static_cast<float>(trimmed_ ? untrimmedHeight_ : height_);
    switch (anchor) {
    case engine::PIVOT_CENTER: setPivot(w * 0.5f, h * 0.5f); break;
    case engine::PIVOT_BOTTOMCENTER: setPivot(w * 0.5f, h - 1); break;
    case engine::PIVOT_TOPCENTER: setPivot(w * 0.5f, 0); break;
    case engine::PIVOT_UPPERRIGHT: setPivot(w, 0); break;
    case engine::PIVOT_LOWERLEFT: setPivot(0, h - 1); break;
    case engine::PIVOT_LOWERRIGHT: setPivot(w, h - 1); break;
    default: setPivot(0, 0); break;
    }
}

void TestSurface::setPivot(float x, float y)
{
    // Example: with trim offset (3, 2), a pivot of (10, 10) is stored as (7, 8).
    pivot_ = engine::Vector2<float>(x - static_cast<float>(trimX_), y - static_cast<float>(trimY_));
}

void TestSurface::setAlphaMode(int mode, uint8_t threshold)
{
    alphaMode_ = mode;
    threshold_ = threshold;
}

void TestSurface::loadAlphaMask(const std::string& name, bool direct, bool premultiply)
{
    engine::Engine* engine = engine::getEngine();
    RefPtr<engine::RandomAccessInputStream> stream;
    if (engine)
        stream = direct ? engine->openFile(name) : engine->openResource(name);
    std::string bytes;
    if (stream) {
        char buffer[4096];
        int32_t n;
        while ((n = stream->read(buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
    }
    std::vector<uint8_t> mask;
    int maskWidth = 0, maskHeight = 0;
    // A missing file and an undecodable one both only print a message and leave the surface
    // unchanged.
    if (!stream || !decodeMask(bytes, mask, maskWidth, maskHeight)) {
        if (engine)
            engine->debugPrint("TRIED TO LOAD ALPHA, BUT NO ALPHA CHANNEL FOUND in %s\n", name.c_str());
        return;
    }
    // Pixels the mask does not cover keep their alpha.
    for (int y = 0; y < std::min(height_, maskHeight); ++y)
        for (int x = 0; x < std::min(width_, maskWidth); ++x) {
            uint32_t& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
            // Replaces only the alpha byte and keeps the colour. Pixels beyond the mask's width or
            // height keep their alpha.
            p = (p & 0x00FFFFFFu) | static_cast<uint32_t>(mask[static_cast<std::size_t>(y) * maskWidth + x]) << 24;
        }
    if (premultiply)
        for (uint32_t& p : pixels_) {
            const uint32_t a = p >> 24;
            uint32_t out = p & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t t = ((p >> shift) & 0xFF) * a + 128;
                // (t + (t >> 8)) >> 8 divides by 255 with rounding: channel 200 at alpha 128 gives
                // t = 25728, and (25728 + 100) >> 8 = 100.
                out |= ((t + (t >> 8)) >> 8) << shift;
            }
            p = out;
        }
    // A loaded mask switches the surface to blending, with threshold 0.
    setAlphaMode(engine::ALPHA_BLEND, 0);
}

void TestSurface::fillRect(const engine::Color& color, const engine::Rect<int>& a)
{
    const uint32_t argb = packColor(color);
    // The rectangle is clipped to the surface, so parts outside it are ignored.
    for (int y = std::max(a.top, 0); y < std::min(a.bottom, height_); ++y)
        for (int x = std::max(a.left, 0); x < std::min(a.right, width_); ++x)
            setPixel(x, y, argb);
}

void TestSurface::fill(const engine::Color& color)
{
    std::fill(pixels_.begin(), pixels_.end(), packColor(color));
}

engine::Surface* TestSurface::createFxScaledCopy(float, engine::PixelFx*)
{
    unavailable("createFxScaledCopy");
}

engine::Surface* TestSurface::createFxCopy(engine::PixelFx*)
{
    unavailable("createFxCopy");
}

engine::Surface* TestSurface::createScaledCopy(float scaleX, float scaleY)
{
    // Scaling works on a clone, so this surface is left untouched.
    engine::Surface* copy = clone();
    copy->resample(scaleX, scaleY);
    return copy;
}

engine::Surface* TestSurface::createScaledCopy(float scale)
{
    return createScaledCopy(scale, scale);
}

engine::Surface* TestSurface::clone()
{
    auto* copy = new TestSurface(width_, height_, name_);
    copy->pixels_ = pixels_;
    copy->alphaMode_ = alphaMode_;
    copy->threshold_ = threshold_;
    copy->pivot_ = pivot_;
    return copy;
}

void TestSurface::resample(float scaleX, float scaleY)
{
    // Only the magnitude of each scale is used; a negative scale does not flip the image.
    const float sx = std::fabs(scaleX);
    const float sy = std::fabs(scaleY);
    // Sizes truncate: width 10 at scale 0.35 gives 3.
    const int newWidth = static_cast<int>(static_cast<float>(width_) * sx);
    const int newHeight = static_cast<int>(static_cast<float>(height_) * sy);
    std::vector<uint32_t> out(static_cast<std::size_t>(newWidth) * newHeight, 0u);
    for (int y = 0; y < newHeight; ++y)
        for (int x = 0; x < newWidth; ++x) {
            // Nearest-neighbour sampling: x = 2 at scale 0.35 reads source column 5 (2 / 0.35 =
            // 5.7). The min guards against float rounding past the last column.
            const int srcX = std::min(width_ - 1, static_cast<int>(static_cast<float>(x) / sx));
            const int srcY = std::min(height_ - 1, static_cast<int>(static_cast<float>(y) / sy));
            out[static_cast<std::size_t>(y) * newWidth + x] = getPixel(srcX, srcY);
        }
    const engine::Vector2<float> oldPivot = pivot_;
    const int oldWidth = width_;
    const int oldHeight = height_;
    width_ = newWidth;
    height_ = newHeight;
    pixels_.swap(out);
    // The pivot scales in proportion: 5 in width 10, scaled to width 3, becomes 1.5. A surface of
    // zero width or height keeps its pivot.
    if (oldWidth > 0 && oldHeight > 0)
        pivot_ = engine::Vector2<float>(oldPivot.x / oldWidth * newWidth, oldPivot.y / oldHeight * newHeight);
}

void TestSurface::resample(float scale)
{
    resample(scale, scale);
}

void TestSurface::applyFx(engine::PixelFx*, const engine::Rect<int>&)
{
    unavailable("applyFx");
}

void TestSurface::applyFx(engine::PixelFx*)
{
    unavailable("applyFx");
}

void TestSurface::savePng(engine::Writer*)
{
    unavailable("savePng");
}

void TestSurface::loadPng(engine::InputStream*)
{
    unavailable("loadPng");
}

void TestSurface::trim()
{
    // Trims only once, so the untrimmed size and offset are kept from the first call.
    if (trimmed_)
        return;
    engine::Rect<int> bounds;
    getOpaqueBounds(bounds);
    const int w = bounds.right - bounds.left;
    const int h = bounds.bottom - bounds.top;
    // Returns early when nothing would be cropped, or when no pixel is opaque and the bounds stay
    // inverted.
    if ((w >= width_ && h >= height_) || w <= 0 || h <= 0)
        return;
    trimmed_ = true;
    untrimmedWidth_ = width_;
    untrimmedHeight_ = height_;
    trimX_ = bounds.left;
    trimY_ = bounds.top;
    // The pivot shifts by the offset so it stays on the same image pixel.
    pivot_ = engine::Vector2<float>(pivot_.x - trimX_, pivot_.y - trimY_);
    std::vector<uint32_t> kept(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            kept[static_cast<std::size_t>(y) * w + x] = getPixel(x + bounds.left, y + bounds.top);
    width_ = w;
    height_ = h;
    pixels_.swap(kept);
}

void TestSurface::dumpInfo()
{
    // Reports 4 components when any alpha mode is set and 3 otherwise; it prints nothing without
    // an engine.
    if (engine::Engine* engine = engine::getEngine())
        engine->debugPrint("(%4dx%4d)\t%7d bytes\t%2d refs\t%1d components\t%s\n", width_, height_,
                           getByteSize(), getRefCount(), alphaMode_ != 0 ? 4 : 3, name_.c_str());
}

} // namespace testsupport
