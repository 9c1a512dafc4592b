#include "platform/SdlPresenter.h"

#include "platform/SdlWindow.h"

#include <SDL.h>

namespace plat {

namespace {

void forceOpaque(Frame& frame)
{
    for (std::uint32_t& p : frame.pixels) {
        p |= 0xFF000000u;
    }
}

} // namespace

SdlPresenter::SdlPresenter(SdlWindow& window)
    : SdlPresenter(window, Options{})
{
}

SdlPresenter::SdlPresenter(SdlWindow& window, Options options)
    : window_(window), options_(options)
{
    SDL_AddEventWatch(&SdlPresenter::watchEvents, this);
}

SdlPresenter::~SdlPresenter()
{
    SDL_DelEventWatch(&SdlPresenter::watchEvents, this);
    destroyDevice();
}

int SdlPresenter::watchEvents(void* self, SDL_Event* event)
{
    auto* presenter = static_cast<SdlPresenter*>(self);
    if ((event->type == SDL_RENDER_DEVICE_RESET || event->type == SDL_RENDER_TARGETS_RESET) &&
        presenter->renderer_ != nullptr) {
        presenter->lost_ = true;
    }
    return 0;
}

bool SdlPresenter::setup(int width, int height, bool fullScreen)
{
    if (setUp_ && (fullScreen != fullScreen_ || width != width_ || height != height_)) {
        takeDown();
    }
    if (width != width_ || height != height_ || back_.empty()) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        back_.assign(static_cast<std::size_t>(width_) * height_, 0xFF000000u);
    }
    if (setUp_) {
        return true;
    }
    error_.clear();
    if (!window_.exists() || width_ == 0 || height_ == 0) {
        error_ = "no window or an empty picture";
        return false;
    }
    if (!window_.isVisible()) {
        window_.show();
    }
    fullScreen_ = enterMode(fullScreen);

    if (!options_.forceFallback && createRenderer()) {
        setUp_ = true;
    } else if (SDL_GetWindowSurface(window_.sdlWindow()) != nullptr) {
        setUp_ = true;
    } else {
        error_ += std::string(error_.empty() ? "" : "; ") + "SDL_GetWindowSurface: " + SDL_GetError();
        if (fullScreen_) {
            fullScreen_ = enterMode(false);
        }
        return false;
    }
    lost_ = false;
    return true;
}

bool SdlPresenter::enterMode(bool fullScreen)
{
    if (fullScreen) {
        if (window_.isFullScreen()) {
            return true;
        }
        if (!window_.isMinimised()) {
            savedPlacement_ = window_.placement();
            havePlacement_ = true;
        }
        if (window_.setFullScreen(true)) {
            return true;
        }
        error_ = "full screen: " + window_.errorText();
        return false;
    }
    if (window_.isFullScreen()) {
        window_.setFullScreen(false);
        if (havePlacement_) {
            window_.setPlacement(savedPlacement_);
        }
    }
    return false;
}

bool SdlPresenter::createRenderer()
{
    const Uint32 flags = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_.sdlWindow(), -1, flags);
    if (renderer_ == nullptr) {
        error_ = std::string("SDL_CreateRenderer: ") + SDL_GetError();
        return false;
    }
    window_.keepCovering();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width_, height_);
    if (texture_ == nullptr) {
        error_ = std::string("SDL_CreateTexture: ") + SDL_GetError();
        destroyDevice();
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    return true;
}

void SdlPresenter::destroyDevice()
{
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
}

void SdlPresenter::takeDown()
{
    destroyDevice();
    if (fullScreen_) {
        // The full-screen flag keeps its value, so that the next setup goes
        // back to full screen; only the window returns to its place.
        enterMode(false);
    }
    setUp_ = false;
    lost_ = false;
}

Size SdlPresenter::outputSize() const
{
    Size size;
    if (renderer_ != nullptr) {
        SDL_GetRendererOutputSize(renderer_, &size.width, &size.height);
    } else if (window_.exists()) {
        size = window_.clientSize();
    }
    return size;
}

Viewport SdlPresenter::viewport() const
{
    if (!setUp_) {
        return Viewport::identity(width_, height_);
    }
    const Size out = outputSize();
    return Viewport::letterbox(out.width, out.height, width_, height_);
}

bool SdlPresenter::present()
{
    if (!setUp_ || lost_) {
        return false;
    }
    const Viewport view = viewport();
    return renderer_ != nullptr ? presentRenderer(view) : presentSurface(view);
}

bool SdlPresenter::presentRenderer(const Viewport& view)
{
    if (SDL_UpdateTexture(texture_, nullptr, back_.data(), width_ * 4) != 0) {
        error_ = std::string("SDL_UpdateTexture: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dst{view.x, view.y, view.width, view.height};
    if (SDL_RenderCopy(renderer_, texture_, nullptr, &dst) != 0) {
        error_ = std::string("SDL_RenderCopy: ") + SDL_GetError();
        return false;
    }
    if (keepFrames_) {
        const Size out = outputSize();
        frame_.width = out.width;
        frame_.height = out.height;
        frame_.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0u);
        haveFrame_ = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                          frame_.pixels.data(), out.width * 4) == 0;
        forceOpaque(frame_);
    }
    SDL_RenderPresent(renderer_);
    return true;
}

bool SdlPresenter::presentSurface(const Viewport& view)
{
    SDL_Surface* target = SDL_GetWindowSurface(window_.sdlWindow());
    if (target == nullptr) {
        error_ = std::string("SDL_GetWindowSurface: ") + SDL_GetError();
        lost_ = true;
        return false;
    }
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(back_.data(), width_, height_, 32, width_ * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    if (source == nullptr) {
        error_ = std::string("SDL_CreateRGBSurfaceWithFormatFrom: ") + SDL_GetError();
        return false;
    }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect dst{view.x, view.y, view.width, view.height};
    int result;
    if (view.x == 0 && view.y == 0 && view.width == target->w && view.height == target->h &&
        view.width == width_ && view.height == height_) {
        result = SDL_BlitSurface(source, nullptr, target, &dst);
    } else {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        result = SDL_BlitScaled(source, nullptr, target, &dst);
    }
    SDL_FreeSurface(source);
    if (result != 0) {
        error_ = std::string("SDL_BlitSurface: ") + SDL_GetError();
        return false;
    }
    if (keepFrames_) {
        frame_.width = target->w;
        frame_.height = target->h;
        frame_.pixels.assign(static_cast<std::size_t>(target->w) * target->h, 0u);
        if (SDL_MUSTLOCK(target)) {
            SDL_LockSurface(target);
        }
        haveFrame_ = SDL_ConvertPixels(target->w, target->h, target->format->format, target->pixels,
                                       target->pitch, SDL_PIXELFORMAT_ARGB8888, frame_.pixels.data(),
                                       target->w * 4) == 0;
        if (SDL_MUSTLOCK(target)) {
            SDL_UnlockSurface(target);
        }
        forceOpaque(frame_);
    }
    if (SDL_UpdateWindowSurface(window_.sdlWindow()) != 0) {
        error_ = std::string("SDL_UpdateWindowSurface: ") + SDL_GetError();
        return false;
    }
    return true;
}

int SdlPresenter::monitorFrequency() const
{
    if (!window_.exists()) {
        return 0;
    }
    const int display = SDL_GetWindowDisplayIndex(window_.sdlWindow());
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

bool SdlPresenter::readBack(Frame& out) const
{
    if (!haveFrame_) {
        return false;
    }
    out = frame_;
    return true;
}

} // namespace plat
