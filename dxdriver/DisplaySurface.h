// The display's back surface as an engine::Surface: the presenter's 32-bit
// back buffer, which the frame's draw context draws into and screenshots
// read. It answers the surface operations that make sense on the screen
// (size, locks, fills, PNG output); the copies, resampling, masks, pixel
// effects, PNG input and trimming do nothing or return no surface.
#pragma once

#include "dxdriver/AbstractSurface.h"
#include "platform/Presenter.h"

namespace dxdriver {

class DisplaySurface : public AbstractSurface {
public:
    // The presenter must outlive the surface.
    explicit DisplaySurface(plat::Presenter& presenter);
    ~DisplaySurface() override = default;

    // Null when the rectangle does not lie inside the back buffer or there is
    // no back buffer yet.
    engine::SurfaceLock* lock(const engine::Rect<int>& area) override;
    engine::SurfaceLock* lock() override;
    void unlock() override;
    // The game picture's size (0 before the first set-up).
    int getWidth() const override;
    int getHeight() const override;
    void loadAlphaMask(const std::string&, bool, bool) override {}
    // The colour packed with colorToArgb; fillRect is cut to the surface.
    void fillRect(const engine::Color& color, const engine::Rect<int>& area) override;
    void fill(const engine::Color& color) override;
    engine::Surface* createFxScaledCopy(float, engine::PixelFx*) override { return nullptr; }
    engine::Surface* createFxCopy(engine::PixelFx*) override { return nullptr; }
    engine::Surface* createScaledCopy(float, float) override { return nullptr; }
    engine::Surface* createScaledCopy(float) override { return nullptr; }
    engine::Surface* clone() override { return nullptr; }
    void resample(float, float) override {}
    void resample(float) override {}
    // The whole picture, every alpha byte written as 255; throws
    // engine::Exception when there is no picture yet.
    void savePng(engine::Writer* output) override;
    void loadPng(engine::InputStream*) override {}

private:
    plat::Presenter& presenter_;
};

} // namespace dxdriver
