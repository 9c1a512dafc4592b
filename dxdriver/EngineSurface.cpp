/*
 * Implements a surface whose pixels are one row-major buffer of width x height 32-bit values,
 * alpha in the top byte and red, green and blue below it, as the effect loops unpack them. setSize
 * is the only place that replaces the buffer; load and loadPng size the surface from a reader and
 * then decode into the whole-surface lock, and load adds a mask and premultiplication afterwards.
 * Both lock overloads fill the one lock_ member, so each new lock overwrites the view the previous
 * one handed out. The copy methods build new surfaces inside a NewSurface guard, and resample and
 * trim swap in a freshly sized buffer.
 */
#include "dxdriver/EngineSurface.h"

#include "dxdriver/BlitEntry.h"
#include "dxdriver/ImageLimits.h"
#include "dxdriver/JpegReader.h"
#include "dxdriver/PngReader.h"
#include "dxdriver/PixelMath.h"
#include "dxdriver/PngWriter.h"
#include "dxdriver/Premultiply.h"
#include "engine/Engine.h"
#include "engine/Exception.h"
#include "engine/PixelFx.h"
#include "engine/RefPtr.h"
#include "engine/StringUtil.h"
#include "engine/Vector2.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <utility>

namespace dxdriver {

namespace {

// The pixels of a lock on the whole surface as an area.
PixelArea wholeAreaOf(const engine::SurfaceLock& lock)
{
    // Only the size, pitch and bits are carried over; the lock's x and y are dropped, which is why
    // this is used only on whole-surface locks.
    PixelArea area;
    area.width = lock.width;
    area.height = lock.height;
    area.pitch = lock.pitch;
    area.bits = lock.bits;
    return area;
}

// The match is case-sensitive, so "photo.JPG" matches neither ending. A name shorter than the
// ending gives false instead of a negative offset: "a.png" against ".png" compares from offset 1.
bool hasEnding(const std::string& name, const char* ending)
{
    const std::size_t length = std::char_traits<char>::length(ending);
    return name.size() >= length && name.compare(name.size() - length, length, ending) == 0;
}

// Deletes a new surface (reference count 0) unless released to its receiver.
class NewSurface {
public:
    // The guard holds the pointer without adding a reference, so a throw from setSize, resample or
    // an effect between new and release frees the copy.
    explicit NewSurface(EngineSurface* surface) : surface_(surface) {}
    ~NewSurface()
    {
        // A surface whose count is above 0 has been taken by a holder elsewhere and is left alone.
        if (surface_ && surface_->getRefCount() == 0)
            delete surface_;
    }
    NewSurface(const NewSurface&) = delete;
    NewSurface& operator=(const NewSurface&) = delete;
    EngineSurface* operator->() const { return surface_; }
    EngineSurface* get() const { return surface_; }
    // Clears the held pointer, so the destructor no longer deletes the surface that is handed out.
    EngineSurface* release() { return std::exchange(surface_, nullptr); }

private:
    EngineSurface* surface_;
};

// Runs a decode; an error comes out as engine::Exception whose text names the
// file ("<file>: <reason>").
template <class Decode>
void namingFile(const std::string& file, Decode decode)
{
    // Only engine::Exception and std::bad_alloc are rewritten; any other exception passes through
    // unchanged.
    try {
        decode();
    } catch (const engine::Exception& e) {
        // An exception with an empty text gets a generic reason, so the message is never just the
        // file name.
        throw engine::Exception(withSubject(file, *e.what() ? e.what() : "unreadable image"));
    } catch (const std::bad_alloc&) {
        throw engine::Exception(withSubject(file, "out of memory"));
    }
}

} // namespace

void EngineSurface::setSize(int width, int height)
{
    touchContent();
    // count is the pixel count. The second call's result is discarded; it is made only for the
    // checks it performs at 4 bytes per pixel.
    const std::size_t count = checkedBufferSize(width, height, 1);
    checkedBufferSize(width, height, 4);
    // The decoders refuse larger images with their own texts; this keeps every
    // other way to a surface (resampling, blank surfaces) within the same budget.
    if (width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<int64_t>(width) * static_cast<int64_t>(height) > kMaxImagePixels)
        throw engine::Exception(formatString("A surface of %d x %d pixels is larger than an image may be", width,
                                             height));
    // The old buffer is freed and the size zeroed before allocating, so a bad_alloc leaves a
    // consistent 0 x 0 surface instead of a stale size with no pixels.
    pixels_.reset();
    width_ = 0;
    height_ = 0;
    // A 0 side, for example 0 x 5, stores that size with a null buffer, and each pixel loop then
    // runs zero times.
    if (count > 0)
        pixels_.reset(new uint32_t[count]());
    width_ = width;
    height_ = height;
}

std::string EngineSurface::maskNameFor(const std::string& name)
{
    // The drive letter is dropped from the result: "C:\img\b.jpg" becomes "\img\_b.png".
    std::string rest = name;
    // A drive letter is no part of the folder.
    if (rest.size() >= 2 && rest[1] == ':' &&
        ((rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= 'A' && rest[0] <= 'Z')))
        rest.erase(0, 2);
    const std::size_t slash = rest.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : rest.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? rest : rest.substr(slash + 1);
    // The dot is looked for only in the file part, so "v1.2/img" keeps "img", and a file without a
    // dot keeps its whole name.
    const std::size_t dot = file.find_last_of('.');
    if (dot != std::string::npos)
        file.erase(dot);
    return folder + "_" + file + ".png";
}

void EngineSurface::load(const std::string& name, bool direct)
{
    touchContent();
    setName(name);
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        throw engine::Exception("No engine to load the image " + name + " through");
    // The mask's existence is checked through the same source as the image: files when direct,
    // resources otherwise.
    const std::string mask = maskNameFor(name);
    RefPtr<engine::RandomAccessInputStream> stream = direct ? engine->openFile(name) : engine->openResource(name);
    const bool hasMask = direct ? engine->fileExists(mask) : engine->resourceExists(mask);
    // An image that cannot be opened returns here with no decode and no mask load, and the pixels
    // stay untouched.
    if (!stream)
        return;

    namingFile(name, [&] {
        // An ending that matches neither branch decodes nothing and raises no error.
        if (hasEnding(name, ".jpg")) {
            JpegReader reader(stream.get());
            setSize(reader.getWidth(), reader.getHeight());
            setAlphaMode(engine::ALPHA_OPAQUE, 0);
            reader.decode(*lock());
            unlock();
        } else if (hasEnding(name, ".png")) {
            PngReader reader(stream.get());
            setSize(reader.getWidth(), reader.getHeight());
            // With a mask, only colour is read and the surface is opaque; alpha and blending come
            // later from loadAlphaMask.
            if (hasMask) {
                setAlphaMode(engine::ALPHA_OPAQUE, 0);
                reader.readRgb(*lock());
            } else {
                setAlphaMode(reader.alphaMode(), 0);
                reader.readRgba(*lock());
            }
            unlock();
        }
    });

    // The mask path premultiplies inside loadAlphaMask. Otherwise only a PNG whose reader reported
    // ALPHA_BLEND is premultiplied, and opaque images keep their bytes. Failures here are not
    // renamed by namingFile.
    if (hasMask) {
        loadAlphaMask(mask, direct, true);
    } else if (alphaMode_ == engine::ALPHA_BLEND) {
        premultiplyAlpha(*lock());
        unlock();
    }
}

engine::SurfaceLock* EngineSurface::lock(const engine::Rect<int>& area)
{
    touchContent();
    // The rectangle is half-open: right == width is allowed, and left == right gives a lock of
    // width 0 instead of null.
    if (area.left < 0 || area.top < 0 || area.right > width_ || area.bottom > height_ || area.left > area.right ||
        area.top > area.bottom)
        return nullptr;
    lock_.width = area.right - area.left;
    lock_.height = area.bottom - area.top;
    lock_.x = area.left;
    lock_.y = area.top;
    lock_.pitch = width_;
    // Rows still step by the full width. Example: on a 10 x 10 surface, the area (2,3)-(5,7) gives
    // a lock of 3 x 4 whose bits start 3·10 + 2 = 32 pixels in.
    lock_.bits = pixels_ ? pixels_.get() + static_cast<std::ptrdiff_t>(area.top) * width_ + area.left : nullptr;
    return &lock_;
}

engine::SurfaceLock* EngineSurface::lock()
{
    touchContent();
    lock_.width = width_;
    lock_.height = height_;
    lock_.x = 0;
    lock_.y = 0;
    lock_.pitch = width_;
    lock_.bits = pixels_.get();
    return &lock_;
}

void EngineSurface::unlock()
{
    // Only the pointer is cleared; the size fields of lock_ keep their last values.
    lock_.bits = nullptr;
}

engine::Rect<int>& EngineSurface::getOpaqueBounds(engine::Rect<int>& out)
{
    // The search starts from an inverted rectangle (left = width, right = 0), so a surface with no
    // pixel of nonzero alpha comes back empty.
    out = engine::Rect<int>(width_, height_, 0, 0);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = pixels_.get() + static_cast<std::ptrdiff_t>(y) * width_;
        for (int x = 0; x < width_; ++x) {
            // Any nonzero alpha counts, not only 255. A 4 x 4 surface whose only such pixel is at
            // (1,2) gives left 1, top 2, right 2, bottom 3.
            if ((row[x] >> 24) == 0)
                continue;
            out.left = std::min(out.left, x);
            out.top = std::min(out.top, y);
            out.right = std::max(out.right, x + 1);
            out.bottom = std::max(out.bottom, y + 1);
        }
    }
    return out;
}

void EngineSurface::loadAlphaMask(const std::string& name, bool direct, bool premultiply)
{
    touchContent();
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        throw engine::Exception("No engine to load the mask " + name + " through");
    RefPtr<engine::RandomAccessInputStream> stream = direct ? engine->openFile(name) : engine->openResource(name);
    // A missing mask is reported and skipped, and the alpha mode stays as load set it.
    if (!stream) {
        engine->debugPrint("TRIED TO LOAD ALPHA, BUT NO ALPHA CHANNEL FOUND in %s\n", name.c_str());
        return;
    }
    namingFile(name, [&] {
        PngReader reader(stream.get());
        // The mask is written into the current buffer, so the surface must already have its
        // image's size.
        reader.readMaskAlpha(*lock());
        unlock();
    });
    if (premultiply) {
        premultiplyAlpha(*lock());
        unlock();
    }
    // The mode becomes ALPHA_BLEND only after the mask was read; a throw leaves the old mode.
    setAlphaMode(engine::ALPHA_BLEND, 0);
}

void EngineSurface::fillRect(const engine::Color& color, const engine::Rect<int>& area)
{
    touchContent();
    // An off-surface or inverted rectangle clamps to an empty range, and nothing is written.
    const int left = std::max(area.left, 0);
    const int top = std::max(area.top, 0);
    const int right = std::min(area.right, width_);
    const int bottom = std::min(area.bottom, height_);
    const uint32_t packed = colorToArgb(color);
    for (int y = top; y < bottom; ++y) {
        uint32_t* row = pixels_.get() + static_cast<std::ptrdiff_t>(y) * width_;
        for (int x = left; x < right; ++x)
            row[x] = packed;
    }
}

void EngineSurface::fill(const engine::Color& color)
{
    touchContent();
    // A surface with no buffer (a 0 side) is left as it is.
    if (pixels_)
        std::fill_n(pixels_.get(), static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                    colorToArgb(color));
}

EngineSurface* EngineSurface::copyPixels() const
{
    NewSurface copy(new EngineSurface);
    copy->setSize(width_, height_);
    if (pixels_)
        std::copy_n(pixels_.get(), static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                    copy->pixels_.get());
    // The name and the trim offsets are not copied; clone adds the name.
    copy->alphaMode_ = alphaMode_;
    copy->alphaThreshold_ = alphaThreshold_;
    copy->pivot_ = pivot_;
    return copy.release();
}

engine::Surface* EngineSurface::clone()
{
    EngineSurface* copy = copyPixels();
    copy->name_ = name_;
    return copy;
}

engine::Surface* EngineSurface::createFxCopy(engine::PixelFx* effect)
{
    // Unlike applyFx, which ignores a null effect, a copy without an effect is refused.
    if (!effect)
        throw engine::Exception("createFxCopy of " + name_ + " needs a pixel effect");
    NewSurface copy(new EngineSurface);
    copy->setSize(width_, height_);
    copy->alphaMode_ = alphaMode_;
    copy->alphaThreshold_ = alphaThreshold_;
    copy->pivot_ = pivot_;
    // Example: "hero" with an effect named "grey" gives "hero(grey)".
    copy->name_ = formatString("%s(%s)", name_.c_str(), effect->getName().c_str());
    for (int y = 0; y < height_; ++y) {
        const uint32_t* source = pixels_.get() + static_cast<std::ptrdiff_t>(y) * width_;
        uint32_t* target = copy->pixels_.get() + static_cast<std::ptrdiff_t>(y) * width_;
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = source[x];
            // The outputs start at 0, so a channel the effect does not write comes out as 0.
            uint8_t r = 0, g = 0, b = 0, a = 0;
            effect->process(x, y, static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                            static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24), r, g, b, a);
            target[x] = static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
                        static_cast<uint32_t>(g) << 8 | b;
        }
    }
    return copy.release();
}

engine::Surface* EngineSurface::createFxScaledCopy(float scale, engine::PixelFx* effect)
{
    NewSurface copy(static_cast<EngineSurface*>(createFxCopy(effect)));
    copy->resample(scale);
    // The scale is appended to the effect name: "hero(grey)(0.50,0.50)".
    copy->name_ = formatString("%s(%.2f,%.2f)", copy->name_.c_str(), scale, scale);
    return copy.release();
}

engine::Surface* EngineSurface::createScaledCopy(float scaleX, float scaleY)
{
    NewSurface copy(static_cast<EngineSurface*>(clone()));
    copy->resample(scaleX, scaleY);
    copy->name_ = formatString("%s(%.2f,%.2f)", name_.c_str(), scaleX, scaleY);
    return copy.release();
}

engine::Surface* EngineSurface::createScaledCopy(float scale)
{
    return createScaledCopy(scale, scale);
}

void EngineSurface::resample(float scaleX, float scaleY)
{
    touchContent();
    // The sign is discarded, so a negative scale resizes without mirroring.
    const float sx = std::fabs(scaleX);
    const float sy = std::fabs(scaleY);
    // Truncation rounds down: 3 pixels at 0.5 give 1, and 100 x 40 at (0.5, 0.25) gives 50 x 10.
    const int newWidth = engine::clampToInt(std::trunc(static_cast<double>(width_) * sx));
    const int newHeight = engine::clampToInt(std::trunc(static_cast<double>(height_) * sy));

    // The surface is drawn, pivot at its top-left corner, onto transparent
    // black with the premultiplied blend and every smoothing step, so that
    // premultiplied pixels stay premultiplied.
    EngineSurface scaled;
    // The target is sized before any pixel changes, so a result over the budget throws with this
    // surface intact.
    scaled.setSize(newWidth, newHeight);
    const engine::Vector2<float> oldPivot = pivot_;
    const int oldWidth = width_;
    const int oldHeight = height_;
    // When either size is 0 there is nothing to draw, and the zeroed (or null) buffer is swapped
    // in.
    if (newWidth > 0 && newHeight > 0 && oldWidth > 0 && oldHeight > 0) {
        PixelImage image;
        image.pixels = wholeAreaOf(*lock());
        image.alphaMode = engine::ALPHA_BLEND;
        image.alphaThreshold = alphaThreshold_;
        BlitParams params;
        params.clip = engine::Recti(0, 0, newWidth, newHeight);
        params.source = engine::Recti(0, 0, oldWidth, oldHeight);
        params.scaleX = sx;
        params.scaleY = sy;
        params.smoothing = kSmoothAll;
        params.arg = makeModeArg(BlitMode::AlphaBlend, engine::Color(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, alphaThreshold_);
        blitEntry(BlitMode::AlphaBlend, wholeAreaOf(*scaled.lock()), image, params);
        scaled.unlock();
        unlock();
    }
    // The old buffer moves into the temporary surface and is freed when it goes out of scope.
    std::swap(pixels_, scaled.pixels_);
    width_ = newWidth;
    height_ = newHeight;
    // Example: pivot (50,20) on 100 x 40 at scale 0.5 becomes (25,10). A surface that was 0 wide
    // or high keeps its pivot.
    if (oldWidth > 0 && oldHeight > 0)
        pivot_ = engine::Vector2<float>(oldPivot.x / static_cast<float>(oldWidth) * static_cast<float>(newWidth),
                                        oldPivot.y / static_cast<float>(oldHeight) * static_cast<float>(newHeight));
}

void EngineSurface::resample(float scale)
{
    resample(scale, scale);
}

void EngineSurface::applyFx(engine::PixelFx* effect, const engine::Rect<int>& area)
{
    touchContent();
    if (!effect)
        return;
    // The rectangle is clamped as in fillRect, and the effect rewrites the pixels in place.
    const int left = std::max(area.left, 0);
    const int top = std::max(area.top, 0);
    const int right = std::min(area.right, width_);
    const int bottom = std::min(area.bottom, height_);
    for (int y = top; y < bottom; ++y) {
        uint32_t* row = pixels_.get() + static_cast<std::ptrdiff_t>(y) * width_;
        for (int x = left; x < right; ++x) {
            const uint32_t p = row[x];
            uint8_t r = 0, g = 0, b = 0, a = 0;
            effect->process(x, y, static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                            static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24), r, g, b, a);
            row[x] = static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
                     static_cast<uint32_t>(g) << 8 | b;
        }
    }
}

void EngineSurface::applyFx(engine::PixelFx* effect)
{
    touchContent();
    applyFx(effect, engine::Rect<int>(0, 0, width_, height_));
}

void EngineSurface::savePng(engine::Writer* output)
{
    PngWriter writer(output);
    // The whole buffer is passed as stored; this method does no un-premultiplying of ALPHA_BLEND
    // pixels.
    writer.write(*lock());
    unlock();
    writer.close();
}

void EngineSurface::loadPng(engine::InputStream* input)
{
    touchContent();
    // No mask lookup, no rename of errors and no name change, unlike load.
    PngReader reader(input);
    setSize(reader.getWidth(), reader.getHeight());
    setAlphaMode(reader.alphaMode(), 0);
    reader.readRgba(*lock());
    unlock();
}

void EngineSurface::trim()
{
    touchContent();
    // A surface is trimmed at most once; the untrimmed size and offsets are kept from the first
    // trim.
    if (trimmed_)
        return;
    engine::Rect<int> bounds;
    getOpaqueBounds(bounds);
    if (bounds.isEmpty())
        return;
    // Bounds covering the whole surface leave trimmed_ false, so a later call after the pixels
    // change can still trim.
    if (engine::rectWidth(bounds) >= width_ && engine::rectHeight(bounds) >= height_)
        return;
    trimmed_ = true;
    untrimmedWidth_ = width_;
    untrimmedHeight_ = height_;
    trimX_ = bounds.left;
    trimY_ = bounds.top;

    // The old pixels are moved out first, because setSize frees pixels_.
    std::unique_ptr<uint32_t[]> old = std::move(pixels_);
    const int oldWidth = width_;
    // The pivot moves by the cut offset, so it keeps its point on the image: pivot (10,10) with
    // bounds at (4,2) becomes (6,8).
    pivot_.x -= static_cast<float>(trimX_);
    pivot_.y -= static_cast<float>(trimY_);
    setSize(engine::rectWidth(bounds), engine::rectHeight(bounds));
    // Source rows use the old width as their pitch and start at bounds.left within each row.
    for (int y = 0; y < height_; ++y)
        std::copy_n(old.get() + static_cast<std::ptrdiff_t>(y + bounds.top) * oldWidth + bounds.left, width_,
                    pixels_.get() + static_cast<std::ptrdiff_t>(y) * width_);
}

} // namespace dxdriver
