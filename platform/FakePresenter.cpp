/*
 * Models a presenter's set-up life cycle over an in-memory back buffer. setup makes or resizes the
 * buffer, and present copies it into the kept frame for readBack. Scripted flags make set-up, full
 * screen or presenting fail.
 */
#include "platform/FakePresenter.h"

namespace plat {

bool FakePresenter::setup(int width, int height, bool fullScreen)
{
    // A change of mode or size while set up tears down first, so the code below does a fresh
    // set-up.
    if (setUp_ && (fullScreen != fullScreen_ || width != width_ || height != height_)) {
        takeDown();
    }
    // Resizing refills the buffer with opaque black, dropping its contents. Negative sizes become
    // 0, which then fails set-up; the same size keeps the pixels.
    if (width != width_ || height != height_ || back_.empty()) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        back_.assign(static_cast<std::size_t>(width_) * height_, 0xFF000000u);
    }
    // Same size and mode while set up: no more to do, and the counters and error text stay as they
    // were.
    if (setUp_) {
        return true;
    }
    ++setups_;
    error_.clear();
    if (setupFails_ || width_ == 0 || height_ == 0) {
        error_ = "setup failed";
        return false;
    }
    // A scripted full-screen failure still succeeds, windowed, with the error text set.
    fullScreen_ = fullScreen && !fullScreenFails_;
    if (fullScreen && fullScreenFails_) {
        error_ = "full screen failed";
    }
    setUp_ = true;
    lost_ = false;
    return true;
}

void FakePresenter::takeDown()
{
    if (setUp_) {
        ++takeDowns_;
    }
    setUp_ = false;
    lost_ = false;
}

Viewport FakePresenter::viewport() const
{
    if (setUp_ && fullScreen_) {
        return Viewport::letterbox(desktop_.width, desktop_.height, width_, height_);
    }
    return Viewport::identity(width_, height_);
}

bool FakePresenter::present()
{
    if (!setUp_ || lost_) {
        return false;
    }
    ++presents_;
    // Kept at the game's size: scaling is the real back end's business.
    frame_.width = width_;
    frame_.height = height_;
    frame_.pixels = back_;
    // Forces alpha to 0xFF in the copy only; the back buffer keeps its own alpha.
    for (std::uint32_t& p : frame_.pixels) {
        p |= 0xFF000000u;
    }
    haveFrame_ = true;
    return true;
}

bool FakePresenter::readBack(Frame& out) const
{
    if (!haveFrame_) {
        return false;
    }
    out = frame_;
    return true;
}

} // namespace plat
