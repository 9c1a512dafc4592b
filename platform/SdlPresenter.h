// The presenter over SDL2: a renderer with one streaming ARGB8888 texture of
// the game's size, drawn into the window (scaled and centred in full screen).
// When the renderer cannot be had, or when asked, the window surface is the
// fallback path: the back buffer is blitted into it by SDL's software blitter.
#pragma once

#include "platform/Presenter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace plat {

class SdlWindow;

class SdlPresenter : public Presenter {
public:
    struct Options {
        bool forceFallback = false; // use the window surface only
        bool vsync = false;
    };

    explicit SdlPresenter(SdlWindow& window);
    SdlPresenter(SdlWindow& window, Options options);
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    bool setup(int width, int height, bool fullScreen) override;
    void takeDown() override;
    bool isSetUp() const override { return setUp_; }
    bool isLost() const override { return setUp_ && lost_; }
    bool isFullScreen() const override { return fullScreen_; }

    int width() const override { return width_; }
    int height() const override { return height_; }
    std::uint32_t* backBuffer() override { return back_.empty() ? nullptr : back_.data(); }

    bool present() override;

    int monitorFrequency() const override;
    Viewport viewport() const override;
    bool usesFallback() const override { return setUp_ && renderer_ == nullptr; }
    const std::string& errorText() const override { return error_; }

    void setKeepFrames(bool keep) override { keepFrames_ = keep; }
    bool readBack(Frame& out) const override;

private:
    static int watchEvents(void* self, SDL_Event* event);
    bool enterMode(bool fullScreen);
    bool createRenderer();
    void destroyDevice();
    bool presentRenderer(const Viewport& view);
    bool presentSurface(const Viewport& view);
    Size outputSize() const;

    SdlWindow& window_;
    Options options_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> back_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool setUp_ = false;
    bool lost_ = false;
    bool fullScreen_ = false;
    bool havePlacement_ = false;
    Rect savedPlacement_;
    bool keepFrames_ = false;
    Frame frame_;
    bool haveFrame_ = false;
    std::string error_;
};

} // namespace plat
