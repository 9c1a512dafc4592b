// An image surface that owns its pixels: width x height 32-bit pixels stored
// row after row (the pitch is the width). It loads PNG and JPEG images with an
// optional separate alpha mask, writes PNG, fills, copies, runs pixel effects,
// trims transparent borders and resamples itself (through the renderer's
// scaled blit).
#pragma once

#include "dxdriver/AbstractSurface.h"

#include <memory>
#include <string>

namespace dxdriver {

class EngineSurface : public AbstractSurface {
public:
    EngineSurface() = default;
    ~EngineSurface() override = default;

    // Stores the size and allocates width x height pixels, all 0 (transparent
    // black); the old pixels are freed. A 0 side gives no buffer. Negative
    // sizes, and sizes over the image budget (ImageLimits.h), throw
    // engine::Exception; an allocation failure throws std::bad_alloc.
    void setSize(int width, int height);

    // Fills this surface from an image: through the engine's resources, or
    // with direct set straight from the file system. A name that cannot be
    // opened, or whose ending is not exactly ".png" or ".jpg", leaves the
    // surface 0 x 0. The image dir/name.ext takes its alpha from the PNG mask
    // dir/_name.png when that exists (alpha mode 2, premultiplied); otherwise
    // a PNG with an alpha channel has mode 2 (premultiplied), anything else 0.
    // A broken or refused image (or mask) throws engine::Exception whose text
    // is "<file>: <reason>".
    void load(const std::string& name, bool direct);
    // The mask that goes with an image: "images/button.png" -> "images/_button.png".
    static std::string maskNameFor(const std::string& name);

    uint32_t* getPixels() { return pixels_.get(); }
    const uint32_t* getPixels() const { return pixels_.get(); }

    // --- engine::Surface ----------------------------------------------------
    // Null when the rectangle does not lie inside the surface.
    engine::SurfaceLock* lock(const engine::Rect<int>& area) override;
    engine::SurfaceLock* lock() override;
    void unlock() override;
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    engine::Rect<int>& getOpaqueBounds(engine::Rect<int>& out) override;
    void loadAlphaMask(const std::string& name, bool direct, bool premultiply) override;
    // Both write the colour packed without premultiplication; fillRect cuts
    // the rectangle to the surface.
    void fillRect(const engine::Color& color, const engine::Rect<int>& area) override;
    void fill(const engine::Color& color) override;
    engine::Surface* createFxScaledCopy(float scale, engine::PixelFx* effect) override;
    engine::Surface* createFxCopy(engine::PixelFx* effect) override;
    engine::Surface* createScaledCopy(float scaleX, float scaleY) override;
    engine::Surface* createScaledCopy(float scale) override;
    engine::Surface* clone() override;
    // The new size is width x |scaleX| by height x |scaleY|, truncated; the
    // pixels are the renderer's filtered scaling of the old ones and the pivot
    // keeps its relative place.
    void resample(float scaleX, float scaleY) override;
    void resample(float scale) override;
    void applyFx(engine::PixelFx* effect, const engine::Rect<int>& area) override;
    void applyFx(engine::PixelFx* effect) override;
    void savePng(engine::Writer* output) override;
    // Not premultiplied: the bytes are the file's.
    void loadPng(engine::InputStream* input) override;
    // Cuts fully transparent borders away, once. A surface with no visible
    // pixel at all is left as it is.
    void trim() override;

private:
    EngineSurface* copyPixels() const;

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<uint32_t[]> pixels_;
};

} // namespace dxdriver
