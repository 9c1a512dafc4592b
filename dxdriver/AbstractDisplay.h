// The display as a surface: the one screen of the game, whose back surface the
// renderer draws into and which shows it at the end of a frame. It answers the
// surface operations that make sense on the screen; everything that makes a
// new image or changes its size does nothing there.
#pragma once

#include "dxdriver/AbstractSurface.h"

#include <string>

namespace dxdriver {

class AbstractDisplay : public AbstractSurface {
public:
    AbstractDisplay() = default;
    ~AbstractDisplay() override = default;

    // Shows the back surface.
    virtual void present() = 0;
    // Finishes a full-screen frame (nothing where present shows it whole).
    virtual void flip() = 0;
    // The display's refresh rate in hertz, 0 when it cannot be had.
    virtual int getMonitorFrequency() = 0;
    // The raster line being drawn now, -1 when it cannot be read.
    virtual int getScanline() = 0;
    // Lines of the screen the game is shown on.
    virtual int getScreenHeight() = 0;
    // The highest raster line seen since the last set-up.
    virtual unsigned int getMaxScanline() = 0;
    // Why the last operation of the display failed (empty when nothing did).
    virtual std::string getErrorText() = 0;

    // --- engine::Surface: no copies, masks, effects or resizing on the screen --
    void loadAlphaMask(const std::string&, bool, bool) override {}
    engine::Surface* createFxScaledCopy(float, engine::PixelFx*) override { return nullptr; }
    engine::Surface* createFxCopy(engine::PixelFx*) override { return nullptr; }
    engine::Surface* createScaledCopy(float, float) override { return nullptr; }
    engine::Surface* createScaledCopy(float) override { return nullptr; }
    engine::Surface* clone() override { return nullptr; }
    void resample(float, float) override {}
    void resample(float) override {}
    void loadPng(engine::InputStream*) override {}
};

} // namespace dxdriver
