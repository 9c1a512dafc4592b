// In-memory window for tests: keeps the state the engine sets and counts the
// requests, without any display.
#pragma once

#include "platform/Window.h"

#include <functional>

namespace plat {

class FakeWindow : public Window {
public:
    // Stored only, for className() to report.
    void setClassName(const std::string& name) override { className_ = name; }
    bool create(const std::string& title, int clientWidth, int clientHeight) override;
    void destroy() override;
    bool exists() const override { return exists_; }
    WindowHandle handle() const override;

    void setTitle(const std::string& title) override { title_ = title; }
    bool setIcon(int resourceId) override;

    // show and hide leave the minimised flag alone, so a window can be both visible and minimised.
    void show() override { visible_ = true; }
    void hide() override { visible_ = false; }
    bool isVisible() const override { return visible_; }
    // Sets only the flag; the restore hook runs from restore, not from here.
    void minimise() override { minimised_ = true; }
    void restore() override;
    bool isMinimised() const override { return minimised_; }
    // Only counted; no other state changes.
    void raise() override { ++raises_; }

    Size clientSize() const override;
    void setClientSize(Size size) override;
    Rect placement() const override;
    void setPlacement(const Rect& placement) override;

    bool setFullScreen(bool fullScreen) override;
    bool isFullScreen() const override { return fullScreen_; }
    // This mode also gives the full-screen client size and placement.
    DisplayMode desktopMode() const override { return desktop_; }

    // Test controls.
    void setDesktopMode(const DisplayMode& mode) { desktop_ = mode; }
    void setFullScreenFails(bool fails) { fullScreenFails_ = fails; }
    const std::string& title() const { return title_; }
    const std::string& className() const { return className_; }
    int icon() const { return icon_; }
    int raises() const { return raises_; }
    // Runs when a minimised window is restored: a test queues the window
    // system's report of the restore there.
    void setOnRestored(std::function<void()> report) { onRestored_ = std::move(report); }

private:
    // Cleared by destroy; handle() answers null while it is false.
    bool exists_ = false;
    bool visible_ = false;
    bool minimised_ = false;
    bool fullScreen_ = false;
    bool fullScreenFails_ = false;
    std::string title_;
    std::string className_;
    int icon_ = 0;
    int raises_ = 0;
    // Empty until a test sets it; restore checks it before calling.
    std::function<void()> onRestored_;
    // The windowed position and client size, kept unchanged while full screen.
    Rect placement_;
    DisplayMode desktop_{1024, 768, 32, 60};
};

} // namespace plat
