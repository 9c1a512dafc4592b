// The display of the game window until the full display class exists: the
// plat presenter shows the back buffer in the window, set up windowed or in
// desktop full screen; minimise, maximise, restore and activation are carried
// out here as the display does them.
#include "dxdriver/EngineImpl.h"

#include "engine/Exception.h"

namespace dxdriver {

bool EngineImpl::createDisplay(bool fullScreen)
{
    quitRequestSignal.disconnect(this);
    quitRequestSignal.connect(this, &EngineImpl::onQuitRequest);

    if (window().exists())
        window().setClientSize(plat::Size{config_.width, config_.height});

    if (!displayCreated_) {
        minimiseSignal.connect(this, &EngineImpl::onDisplayMinimise);
        maximiseSignal.connect(this, &EngineImpl::onDisplayMaximise);
        restoreSignal.connect(this, &EngineImpl::onDisplayRestore);
        activationSignal.connect(this, &EngineImpl::onDisplayActivation);
        displayCreated_ = true;
    }
    displayFullScreenRequest_ = fullScreen && !notStarted_;
    if (!presenter().setup(config_.width, config_.height, displayFullScreenRequest_))
        throw engine::Exception("setupWindow : " + presenter().errorText());
    // The window appears once its display is up.
    if (window().exists() && !window().isVisible())
        window().show();

    config_.fullScreen = isFullScreen();
    return config_.fullScreen;
}

void EngineImpl::closeDisplay()
{
    if (!displayCreated_)
        return;
    if (presenter().isSetUp())
        presenter().takeDown();
    if (window().exists() && window().isVisible())
        window().hide();
    minimiseSignal.disconnect(this);
    maximiseSignal.disconnect(this);
    restoreSignal.disconnect(this);
    activationSignal.disconnect(this);
    displayCreated_ = false;
}

void EngineImpl::setFullScreen(bool fullScreen)
{
    if (!displayCreated_)
        return;
    displayFullScreenRequest_ = fullScreen && !notStarted_;
    if (!presenter().setup(config_.width, config_.height, displayFullScreenRequest_))
        throw engine::Exception("setupWindow : " + presenter().errorText());
    if (isFullScreen() != config_.fullScreen) {
        config_.fullScreen = isFullScreen();
        // Keys and clicks made for the old mode must not reach the new one.
        events().discardInput();
    }
}

bool EngineImpl::isFullScreen()
{
    return displayCreated_ && presenter().isFullScreen();
}

bool EngineImpl::isFullScreenForced()
{
    if (!isFullScreen())
        return false;
    // A desktop that cannot hold the game in a window.
    const plat::DisplayMode desktop = window().desktopMode();
    const bool roomy = desktop.width > config_.width && desktop.height > config_.height;
    return !roomy || desktop.bitsPerPixel < 16;
}

engine::WindowHandle EngineImpl::getWindow()
{
    return reinterpret_cast<engine::WindowHandle>(window().handle());
}

bool EngineImpl::displayReady()
{
    return displayCreated_ && presenter().isSetUp() && !presenter().isLost();
}

void EngineImpl::presentDisplay()
{
    presenter().present();
}

void EngineImpl::flipDisplay()
{
    // The presenter shows the whole picture in present; there is no chain to flip.
}

int EngineImpl::displayMonitorFrequency()
{
    return displayCreated_ ? presenter().monitorFrequency() : 0;
}

int EngineImpl::displayScanline()
{
    return displayCreated_ ? presenter().scanline() : -1;
}

void EngineImpl::ensureDisplay()
{
    if (!displayCreated_)
        return;
    if (presenter().isLost() && (displayActive_ || !presenter().isFullScreen())) {
        log("Primary surface lost; must take down display.\n");
        presenter().takeDown();
    }
    if (!presenter().isSetUp()) {
        log("No primary surface; must setup display.\n");
        if (!presenter().setup(config_.width, config_.height, displayFullScreenRequest_))
            throw engine::Exception("setupWindow : " + presenter().errorText());
    }
}

void EngineImpl::onQuitRequest()
{
    quit(0);
}

void EngineImpl::onDisplayMinimise()
{
    if (presenter().isSetUp())
        presenter().takeDown();
    window().minimise();
}

void EngineImpl::onDisplayMaximise()
{
    if (window().isMinimised())
        window().restore();
    displayFullScreenRequest_ = !notStarted_;
    presenter().setup(config_.width, config_.height, displayFullScreenRequest_);
    config_.fullScreen = isFullScreen();
}

void EngineImpl::onDisplayRestore()
{
    if (window().isMinimised()) {
        window().restore();
        minimised_ = window().isMinimised();
    }
    presenter().setup(config_.width, config_.height, displayFullScreenRequest_);
}

void EngineImpl::onDisplayActivation(bool active)
{
    displayActive_ = active;
}

} // namespace dxdriver
