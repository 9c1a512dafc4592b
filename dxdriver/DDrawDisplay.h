// The one display of the game: a 32-bit back surface of exactly the game's
// size that the renderer draws into, shown in the window by the platform
// presenter, either in a window or full screen (desktop full screen with the
// picture scaled to fit and centred). It keeps the mode it was asked for,
// rebuilds the presenter when its device is lost, and carries out the
// engine's minimise, maximise and restore requests.
//
// The presenter's device stands for the display's device objects: the display
// "has a device" while the presenter is set up, and is ready while that device
// is not lost. The back surface is the presenter's buffer (pitch = width).
#pragma once

#include "dxdriver/AbstractDisplay.h"
#include "engine/sigslot.h"

#include <string>

namespace engine {
class Engine;
}
namespace plat {
class Presenter;
class Window;
} // namespace plat

namespace dxdriver {

class DDrawDisplay : public AbstractDisplay, public sigslot::HasSlots {
public:
    // Connects to the engine's minimise, maximise, restore and activation
    // signals. Nothing is set up until setup.
    DDrawDisplay(plat::Window& window, plat::Presenter& presenter, engine::Engine* engine);
    ~DDrawDisplay() override;

    // Set by the owner before setup.
    void setWidth(int width) { width_ = width; }
    void setHeight(int height) { height_ = height; }
    void setVerticalSync(bool on) { verticalSync_ = on; }
    // Before the first setup: the mode to ask for; afterwards the mode in use.
    void setFullScreenFlag(bool fullScreen) { fullScreen_ = fullScreen; }
    bool isFullScreen() const { return fullScreen_; }
    bool getVerticalSync() const { return verticalSync_; }

    // Builds the display in the asked mode (a device in the other mode is
    // taken down first). Full screen that fails falls back to a window; a
    // window that the desktop cannot hold (not larger than the game, or below
    // 16 bits per pixel) is replaced by full screen. Throws engine::Exception
    // with the error text when neither can be had.
    void setup(bool fullScreen);
    // Releases the device; a full-screen window goes back to its place. The
    // full-screen flag keeps its value.
    void takeDown();
    // On every expose while not minimised: a lost device is taken down (unless
    // the game is inactive in full screen) and a missing one set up again.
    void ensureDisplay();
    // In full screen: the desktop cannot hold the game in a window.
    bool isFullScreenForced() const;

    // The presenter is set up (the display's device exists).
    bool hasDevice() const;
    // Set up and not lost: frames may be drawn and presented.
    bool isReady() const;
    bool isActive() const { return active_; }
    // Presents through the presenter's fallback path (the window surface).
    bool usesFallback() const;

    // On an expose: shows the whole picture again (a present shows only what
    // changed since the last one).
    void repaint();

    // --- AbstractDisplay --------------------------------------------------------
    void present() override;
    // The back surface holds what the last present showed: the next present
    // skips comparing it.
    void noteUnchanged();
    void flip() override;
    int getMonitorFrequency() override;
    int getScanline() override;
    int getScreenHeight() override { return screenHeight_; }
    unsigned int getMaxScanline() override { return maxScanline_; }
    std::string getErrorText() override { return error_; }

    // --- engine::Surface --------------------------------------------------------
    // Null (with the reason logged) when there is no back surface yet or the
    // rectangle does not lie inside it; the record's pitch is the width.
    engine::SurfaceLock* lock(const engine::Rect<int>& area) override;
    engine::SurfaceLock* lock() override;
    void unlock() override;
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    // Both write whole rows of the back surface without clipping; the
    // rectangle must lie inside it (checked in debug builds; a release build
    // refuses one that does not, rather than write outside the buffer).
    void fillRect(const engine::Color& color, const engine::Rect<int>& area) override;
    void fill(const engine::Color& color) override;
    // The picture as an 8-bit RGBA PNG, alpha written as 255.
    void savePng(engine::Writer* output) override;

private:
    bool setupWindow();
    bool setupFullScreen();
    // Logs which path the presenter took, and why.
    void notePresentPath();

    void onMinimise();
    void onMaximise();
    void onRestore();
    void onActivation(bool active);

    plat::Window& window_;
    plat::Presenter& presenter_;
    engine::Engine* engine_;
    bool fullScreen_ = false;
    bool verticalSync_ = false;
    int width_ = 0;
    int height_ = 0;
    int screenHeight_ = 0;
    bool active_ = false;
    unsigned int maxScanline_ = 0;
    int monitorFrequency_ = -1; // -1: not asked since the last setup
    std::string error_;
};

} // namespace dxdriver
