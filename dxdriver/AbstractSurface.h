// The part of every platform surface that does not depend on where its pixels
// live: name, pivot, alpha mode and threshold, the memory of the size before
// trimming, and the lock record. Image surfaces (EngineSurface) and the
// display derive from it; it starts with a reference count of 0.
#pragma once

#include "engine/Object.h"
#include "engine/Surface.h"

#include <string>

namespace dxdriver {

class AbstractSurface : public engine::Object, public engine::Surface {
public:
    AbstractSurface() { touchContent(); }
    ~AbstractSurface() override = default;
    AbstractSurface(const AbstractSurface&) = delete;
    AbstractSurface& operator=(const AbstractSurface&) = delete;

    uint8_t getAlphaThreshold() const override { return alphaThreshold_; }
    void setName(const std::string& name) override { name_ = name; }
    std::string getName() const override { return name_; }
    // (0, 0, 0, 0) here; surfaces with pixels compute it.
    engine::Rect<int>& getOpaqueBounds(engine::Rect<int>& out) override;
    // w and h are the size before trimming when trimmed, else the current
    // size: 1 centre (w/2, h/2), 2 bottom centre (w/2, h-1), 3 top centre
    // (w/2, 0), 4 upper right (w, 0), 5 lower left (0, h-1), 6 lower right
    // (w, h-1), anything else upper left (0, 0); then setPivot.
    void setPivotAnchor(int anchor) override;
    // Stores (x, y) less the trim offset: a point of the untrimmed image.
    void setPivot(float x, float y) override;
    const engine::Vector2<float>* getPivot() const override { return &pivot_; }
    void setAlphaMode(int mode, uint8_t threshold) override;
    int getAlphaMode() const override { return alphaMode_; }
    void fillRect(const engine::Color&, const engine::Rect<int>&) override {}
    void fill(const engine::Color&) override {}
    void applyFx(engine::PixelFx*, const engine::Rect<int>&) override {}
    void applyFx(engine::PixelFx*) override {}
    void trim() override {}
    // One line to the engine's debug output: size, bytes, references,
    // components (4 with an alpha mode, else 3) and name.
    void dumpInfo() override;
    // width x height x 4 (capped at the largest int).
    int getByteSize() const override;

    engine::SurfaceLock* lockToRead() override;
    uint64_t getContentVersion() const override { return contentVersion_; }

    bool isTrimmed() const { return trimmed_; }
    int getUntrimmedWidth() const { return untrimmedWidth_; }
    int getUntrimmedHeight() const { return untrimmedHeight_; }
    // Where the kept pixels lay in the untrimmed image.
    engine::Vector2<int> getTrimOffset() const { return {trimX_, trimY_}; }

protected:
    // The content may change: takes a new version.
    void touchContent();

    int untrimmedWidth_ = 0;
    int untrimmedHeight_ = 0;
    int trimX_ = 0;
    int trimY_ = 0;
    bool trimmed_ = false;
    int alphaMode_ = engine::ALPHA_OPAQUE;
    uint8_t alphaThreshold_ = 0;
    engine::Vector2<float> pivot_;
    engine::SurfaceLock lock_;
    std::string name_;

private:
    uint64_t contentVersion_ = 0;
};

} // namespace dxdriver
