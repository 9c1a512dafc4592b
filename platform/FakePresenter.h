// In-memory presenter for tests: every present copies the back buffer into
// the kept frame (alpha shown as 0xFF); set-up failures and a lost device can
// be scripted, and the full-screen output size is that of a pretend desktop.
#pragma once

#include "platform/Presenter.h"

namespace plat {

class FakePresenter : public Presenter {
public:
    bool setup(int width, int height, bool fullScreen) override;
    void takeDown() override;
    bool isSetUp() const override { return setUp_; }
    bool isLost() const override { return setUp_ && lost_; }
    bool isFullScreen() const override { return fullScreen_; }

    int width() const override { return width_; }
    int height() const override { return height_; }
    std::uint32_t* backBuffer() override { return back_.empty() ? nullptr : back_.data(); }

    bool present() override;
    void invalidate() override { ++invalidations_; }

    int monitorFrequency() const override { return frequency_; }
    Viewport viewport() const override;
    bool usesFallback() const override { return setUp_ && fallback_; }
    const std::string& errorText() const override { return error_; }

    void setKeepFrames(bool) override {}
    bool readBack(Frame& out) const override;

    // Test controls.
    void setDesktopSize(Size size) { desktop_ = size; }
    void setFullScreenFails(bool fails) { fullScreenFails_ = fails; }
    void setSetupFails(bool fails) { setupFails_ = fails; }
    void setFallback(bool fallback) { fallback_ = fallback; }
    void setLost(bool lost) { lost_ = lost; }
    void setMonitorFrequency(int hz) { frequency_ = hz; }
    int presents() const { return presents_; }
    int setups() const { return setups_; }
    int takeDowns() const { return takeDowns_; }
    int invalidations() const { return invalidations_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> back_;
    bool setUp_ = false;
    bool lost_ = false;
    bool fullScreen_ = false;
    bool fullScreenFails_ = false;
    bool setupFails_ = false;
    bool fallback_ = false;
    int frequency_ = 60;
    Size desktop_{1024, 768};
    Frame frame_;
    bool haveFrame_ = false;
    int presents_ = 0;
    int setups_ = 0;
    int takeDowns_ = 0;
    int invalidations_ = 0;
    std::string error_;
};

} // namespace plat
