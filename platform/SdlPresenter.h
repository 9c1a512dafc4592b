// The presenter over SDL2, on one of two paths. The renderer: one streaming
// ARGB8888 texture of the game's size, drawn into the window (scaled with
// filtering and centred in full screen). The window surface: the picture is
// copied into it, or scaled into it with the same filtering (BilinearScaler),
// and SDL hands it to the window system. The surface is the path when the
// renderer cannot be had, when asked, and on its own when the renderer
// would draw in software (SDL's software renderer, or OpenGL without a
// graphics card): there it costs the CPU far more than the surface does.
//
// Each present shows only what changed since the last one (PictureChanges):
// nothing when the picture is the one shown, else the changed areas; after
// a setup, an expose, a resize or a lost device it shows the whole picture.
#pragma once

#include "platform/BilinearScaler.h"
#include "platform/PictureChanges.h"
#include "platform/Presenter.h"

#include <optional>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace plat {

class SdlWindow;

class SdlPresenter : public Presenter {
public:
    struct Options {
        PresentPath path = PresentPath::Automatic;
        bool vsync = false;
    };
    // The environment variable that forces a path: "renderer" or "surface"
    // (anything else, or none, leaves the choice to the presenter).
    static constexpr const char* kPathVariable = "VH_PRESENT";
    static PresentPath pathFromEnvironment();

    // What a present did.
    enum class Shown {
        Nothing, // the picture was the one shown
        Areas,   // the changed areas only
        Whole,   // the whole window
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
    void invalidate() override { changes_.forget(); }
    void noteUnchanged() override { unchangedNoted_ = true; }

    int monitorFrequency() const override;
    Viewport viewport() const override;
    bool usesFallback() const override { return setUp_ && renderer_ == nullptr; }
    std::string pathNote() const override { return pathNote_; }
    const std::string& errorText() const override { return error_; }

    void setKeepFrames(bool keep) override { keepFrames_ = keep; }
    bool readBack(Frame& out) const override;

    // What the last present did, and the window areas it updated (the whole
    // window for Whole, none for Nothing).
    Shown lastShown() const { return lastShown_; }
    const std::vector<Rect>& lastAreas() const { return lastAreas_; }

private:
    static int watchEvents(void* self, SDL_Event* event);
    bool enterMode(bool fullScreen);
    bool createRenderer();
    // Whether the renderer draws in software; says which in pathNote_.
    bool rendererIsSoftware();
    void destroyDevice();
    bool presentRenderer(const Viewport& view, const std::vector<Rect>& changed);
    bool presentSurface(const std::vector<Rect>& changed);
    // The picture's rectangle into the window surface (view: where the
    // picture lies in it); the window area it covers.
    Rect drawIntoSurface(SDL_Surface* target, const Viewport& view, const Rect& area);
    void keepFrame(SDL_Surface* target);
    Size outputSize() const;

    SdlWindow& window_;
    Options options_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> back_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // Learnt at the first setup that made a renderer: it draws in software.
    std::optional<bool> softwareRenderer_;
    std::string pathNote_;
    bool setUp_ = false;
    bool lost_ = false;
    bool fullScreen_ = false;
    bool havePlacement_ = false;
    Rect savedPlacement_;

    PictureChanges changes_;

    bool unchangedNoted_ = false; // the back buffer is the picture last shown
    BilinearScaler scaler_;
    // The window surface last drawn into and its size: another one (after a
    // resize) holds none of the picture.
    SDL_Surface* surface_ = nullptr;
    Size surfaceSize_;
    // Window-sized pixels for a window surface that is not 32-bit XRGB: the
    // picture is drawn here and converted by SDL.
    std::vector<std::uint32_t> staging_;
    Shown lastShown_ = Shown::Nothing;
    std::vector<Rect> lastAreas_;

    bool keepFrames_ = false;
    Frame frame_;
    bool haveFrame_ = false;
    std::string error_;
};

} // namespace plat
