// The game window over SDL2. Holds the video subsystem while it lives.
#pragma once

#include "platform/Window.h"

#include <cstdint>

struct SDL_Window;

namespace plat {

class SdlWindow : public Window {
public:
    SdlWindow();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False when SDL's video subsystem could not start (see errorText).
    bool videoReady() const { return videoReady_; }
    const std::string& errorText() const { return error_; }

    void setClassName(const std::string& name) override;
    bool create(const std::string& title, int clientWidth, int clientHeight) override;
    void destroy() override;
    bool exists() const override { return window_ != nullptr; }
    WindowHandle handle() const override;

    void setTitle(const std::string& title) override;
    bool setIcon(int resourceId) override;

    void show() override;
    void hide() override;
    bool isVisible() const override;
    void minimise() override;
    void restore() override;
    bool isMinimised() const override;
    void raise() override;

    Size clientSize() const override;
    void setClientSize(Size size) override;
    Rect placement() const override;
    void setPlacement(const Rect& placement) override;

    bool setFullScreen(bool fullScreen) override;
    bool isFullScreen() const override;
    DisplayMode desktopMode() const override;

    SDL_Window* sdlWindow() const { return window_; }
    // Whether a window manager runs on this display. Without one, full screen
    // is a borderless window covering the display (nobody would honour the
    // full-screen request otherwise).
    bool hasWindowManager() const;
    // A renderer may make the window anew (where it was first created, with
    // SDL's own class): puts a covering full-screen window back over its
    // display and gives the new window its class again.
    void restoreAfterRenderer();
    // The X11 window id (0 elsewhere), for screenshots in tests.
    std::uint64_t nativeId() const;

private:
    // Puts the window, borderless, over its display; false (error set) when
    // the display's bounds cannot be had.
    bool coverDisplay();
    // Sets the X11 class of the window (WM_CLASS: the program's name and the
    // class name), when there is a class name and the window is on X11.
    void applyClassName();
    bool videoReady_ = false;
    SDL_Window* window_ = nullptr;
    bool covering_ = false; // full screen as a covering borderless window
    std::string className_;
    std::string error_;
};

} // namespace plat
