// A surface kept in plain memory for tests: pixels, pivot, alpha mode, locks,
// fills, copies, nearest-neighbour resampling, trimming and alpha masks read
// from PNG files. It decodes no other image files and runs no pixel effects:
// those operations throw engine::Exception.
#pragma once

#include "engine/Object.h"
#include "engine/Surface.h"

#include <string>
#include <vector>

namespace testsupport {

// Derives from both engine::Object and engine::Surface, so one object serves both interfaces; the
// members from setSize on are extras beyond the overrides, letting a test size the surface and set
// or read single pixels.
class TestSurface : public engine::Object, public engine::Surface {
public:
    // Called with no arguments it receives 0, 0 and an empty name, so TestSurface() is a
    // zero-sized surface.
    TestSurface(int width = 0, int height = 0, const std::string& name = std::string());

    engine::SurfaceLock* lock(const engine::Rect<int>& area) override;
    engine::SurfaceLock* lock() override;
    void unlock() override;
    // Reads threshold_ only; it does not look at alphaMode_.
    uint8_t getAlphaThreshold() const override { return threshold_; }

    void setName(const std::string& name) override { name_ = name; }
    std::string getName() const override { return name_; }
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    engine::Rect<int>& getOpaqueBounds(engine::Rect<int>& out) override;
    void setPivotAnchor(int anchor) override;
    void setPivot(float x, float y) override;
    // The pointer is to the member itself, so it stays valid for the surface's life and shows
    // every later pivot change.
    const engine::Vector2<float>* getPivot() const override { return &pivot_; }
    void setAlphaMode(int mode, uint8_t threshold) override;
    int getAlphaMode() const override { return alphaMode_; }
    void loadAlphaMask(const std::string& name, bool direct, bool premultiply) override;
    void fillRect(const engine::Color& color, const engine::Rect<int>& area) override;
    void fill(const engine::Color& color) override;
    engine::Surface* createFxScaledCopy(float scale, engine::PixelFx* effect) override;
    engine::Surface* createFxCopy(engine::PixelFx* effect) override;
    engine::Surface* createScaledCopy(float scaleX, float scaleY) override;
    engine::Surface* createScaledCopy(float scale) override;
    engine::Surface* clone() override;
    void resample(float scaleX, float scaleY) override;
    void resample(float scale) override;
    void applyFx(engine::PixelFx* effect, const engine::Rect<int>& area) override;
    void applyFx(engine::PixelFx* effect) override;
    void savePng(engine::Writer* output) override;
    void loadPng(engine::InputStream* input) override;
    void trim() override;
    void dumpInfo() override;
    // Counts four bytes a pixel from the current size, e.g. a 4x4 surface reports 64 and a 0x0 one
    // reports 0.
    int getByteSize() const override { return width_ * height_ * 4; }

    void setSize(int width, int height);
    // Pixels travel as 32-bit words, the same element type pixels_ stores and packColor returns.
    uint32_t getPixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t argb);
    bool isTrimmed() const { return trimmed_; }

    // Static, so a test can turn a Color into the word it compares with getPixel without having a
    // surface.
    static uint32_t packColor(const engine::Color& color);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
    std::string name_;
    engine::Vector2<float> pivot_;
    int alphaMode_ = 0;
    uint8_t threshold_ = 0;
    bool trimmed_ = false;
    int untrimmedWidth_ = 0;
    int untrimmedHeight_ = 0;
    int trimX_ = 0;
    int trimY_ = 0;
    // The surface holds a single SurfaceLock as a member.
    engine::SurfaceLock lock_;
};

} // namespace testsupport
