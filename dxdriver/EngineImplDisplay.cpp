// The engine's display operations over DDrawDisplay: making and closing the
// display, the full-screen switch (which drops the input made for the old
// mode), and what the frame asks of the display.
#include "dxdriver/EngineImpl.h"

namespace dxdriver {

bool EngineImpl::createDisplay(bool fullScreen)
{
    quitRequestSignal.disconnect(this);
    quitRequestSignal.connect(this, &EngineImpl::onQuitRequest);

    if (window().exists())
        window().setClientSize(plat::Size{config_.width, config_.height});

    // The old display goes (taking its device down) before the new one is set up.
    display_ = new DDrawDisplay(window(), presenter(), this);
    requestFullScreen(fullScreen);

    display_->setVerticalSync(config_.verticalSync);
    display_->setHeight(config_.height);
    display_->setWidth(config_.width);
    display_->setup(display_->isFullScreen());

    config_.fullScreen = isFullScreen();
    return config_.fullScreen;
}

void EngineImpl::closeDisplay()
{
    if (!display_)
        return;
    if (display_->hasDevice())
        display_->takeDown();
    if (window().exists() && window().isVisible())
        window().hide();
    display_ = nullptr;
}

void EngineImpl::requestFullScreen(bool fullScreen)
{
    const bool wanted = fullScreen && !notStarted_;
    if (display_->hasDevice())
        display_->setup(wanted);
    else
        display_->setFullScreenFlag(wanted);
}

void EngineImpl::setFullScreen(bool fullScreen)
{
    if (!display_)
        return;
    requestFullScreen(fullScreen);
    if (isFullScreen() != config_.fullScreen) {
        config_.fullScreen = isFullScreen();
        // Keys and clicks made for the old mode must not reach the new one.
        events().discardInput();
    }
}

bool EngineImpl::isFullScreen()
{
    return display_ && display_->isFullScreen();
}

bool EngineImpl::isFullScreenForced()
{
    return display_ && display_->isFullScreenForced();
}

engine::WindowHandle EngineImpl::getWindow()
{
    return reinterpret_cast<engine::WindowHandle>(window().handle());
}

bool EngineImpl::displayReady()
{
    return display_ && display_->isReady();
}

void EngineImpl::presentDisplay()
{
    display_->present();
}

void EngineImpl::flipDisplay()
{
    display_->flip();
}

int EngineImpl::displayMonitorFrequency()
{
    return display_ ? display_->getMonitorFrequency() : 0;
}

int EngineImpl::displayScanline()
{
    return display_ ? display_->getScanline() : -1;
}

void EngineImpl::onQuitRequest()
{
    quit(0);
}

} // namespace dxdriver
