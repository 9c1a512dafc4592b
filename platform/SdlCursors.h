// Cursors and pointer control over SDL2 for the game window.
#pragma once

#include "platform/Cursors.h"

namespace plat {

class Presenter;
class SdlWindow;

class SdlCursors : public Cursors {
public:
    explicit SdlCursors(SdlWindow& window);
    ~SdlCursors() override;
    SdlCursors(const SdlCursors&) = delete;
    SdlCursors& operator=(const SdlCursors&) = delete;

    // Game positions are mapped through the presenter's viewport when given.
    void setPresenter(const Presenter* presenter) { presenter_ = presenter; }

    CursorHandle load(int resourceId) override;
    CursorHandle createColor(const std::uint32_t* argb, int hotX, int hotY) override;
    CursorHandle arrow() override;
    void destroy(CursorHandle cursor) override;
    void set(CursorHandle cursor) override;

    void show(bool visible) override;
    bool capture(bool on) override;
    void confine(bool on) override;

    Point globalPosition() override;
    void warpGlobal(Point desktop) override;
    void warpInWindow(Point game) override;
    bool isButtonDown(int button) override;

private:
    SdlWindow& window_;
    const Presenter* presenter_ = nullptr;
    bool videoReady_ = false;
    void* arrow_ = nullptr; // SDL_Cursor*, made on first use
};

} // namespace plat
