/*
 * Shows the back buffer through SDL in one of two ways. One is an SDL renderer, which draws a
 * streaming texture letterboxed on a black clear. The other is the window surface, filled by
 * direct copies, the scaler or SDL blits. setup picks the path from Options, puts the window into
 * full screen or takes it out, and resets the change tracker. present sends only the rectangles
 * changes_ reports as changed. An event watch marks the device lost on render resets and makes the
 * tracker forget on exposes and size changes. With keepFrames_ set, every present reads the
 * window's pixels back into frame_.
 */
#include "platform/SdlPresenter.h"

#include "platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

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
    // SDL calls the watch for each event as it is queued, before any poll, and passes this object
    // as its data. The destructor removes the watch before the object goes away.
    SDL_AddEventWatch(&SdlPresenter::watchEvents, this);
}

SdlPresenter::~SdlPresenter()
{
    SDL_DelEventWatch(&SdlPresenter::watchEvents, this);
    destroyDevice();
}

PresentPath SdlPresenter::pathFromEnvironment()
{
    // An unset variable, or any value other than renderer or surface, means Automatic.
    const char* value = std::getenv(kPathVariable);
    const std::string path = value != nullptr ? value : "";
    if (path == "renderer") {
        return PresentPath::Renderer;
    }
    if (path == "surface") {
        return PresentPath::WindowSurface;
    }
    return PresentPath::Automatic;
}

int SdlPresenter::watchEvents(void* self, SDL_Event* event)
{
    auto* presenter = static_cast<SdlPresenter*>(self);
    if ((event->type == SDL_RENDER_DEVICE_RESET || event->type == SDL_RENDER_TARGETS_RESET) &&
        presenter->renderer_ != nullptr) {
        presenter->lost_ = true;
        presenter->changes_.forget();
    }
    // The window system dropped the window's picture, or the window changed
    // its size: the next present shows all of it.
    if (event->type == SDL_WINDOWEVENT && presenter->window_.exists() &&
        event->window.windowID == SDL_GetWindowID(presenter->window_.sdlWindow())) {
        switch (event->window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            presenter->changes_.forget();
            break;
        default:
            break;
        }
    }
    return 0;
}

bool SdlPresenter::setup(int width, int height, bool fullScreen)
{
    // A change of mode or size takes the device down. The same request on a set-up device keeps
    // it, and setup returns true below.
    if (setUp_ && (fullScreen != fullScreen_ || width != width_ || height != height_)) {
        takeDown();
    }
    // The back buffer is reset to opaque black only when the size changes or it was never made, so
    // its pixels survive a take-down at the same size. A negative size becomes 0 and fails the
    // check below.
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
    // enterMode answers whether the window is now in full screen, so a failed request leaves
    // fullScreen_ false and setup goes on in the window.
    fullScreen_ = enterMode(fullScreen);

    const bool automatic = options_.path == PresentPath::Automatic;
    // softwareRenderer_ is empty until a renderer has been checked once, and `!= true` holds while
    // it is empty or false. So Automatic tries a renderer until one has been found to draw in
    // software, and after that goes straight to the window surface.
    const bool wantRenderer = options_.path == PresentPath::Renderer || (automatic && softwareRenderer_ != true);
    if (wantRenderer && createRenderer()) {
        if (!automatic) {
            pathNote_ = "Presenting through SDL's renderer, as asked";
        } else {
            // The check runs once per presenter, and the note it sets is kept for later setups.
            if (!softwareRenderer_) {
                softwareRenderer_ = rendererIsSoftware();
            }
            if (*softwareRenderer_) {
                // Without a graphics card the window surface costs a fraction
                // of the renderer's CPU time, and shows the same picture.
                destroyDevice();
            }
        }
    } else if (options_.path == PresentPath::WindowSurface) {
        pathNote_ = "Presenting through the window surface, as asked";
    } else if (wantRenderer) {
        // An Automatic or Renderer request whose renderer could not be made falls back to the
        // window surface, and error_ tells why.
        pathNote_ = "Presenting through the window surface: " + error_;
    }

    if (renderer_ != nullptr) {
        setUp_ = true;
    } else {
        // The window surface of X11 in shared memory: SDL would otherwise
        // draw it through a renderer of its own.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Fetching the surface here makes sure the window can give one before setup reports
        // success.
        if (SDL_GetWindowSurface(window_.sdlWindow()) != nullptr) {
            setUp_ = true;
        } else {
            error_ += std::string(error_.empty() ? "" : "; ") + "SDL_GetWindowSurface: " + SDL_GetError();
            // On failure a full-screen window is put back, and enterMode(false) makes fullScreen_
            // false.
            if (fullScreen_) {
                fullScreen_ = enterMode(false);
            }
            return false;
        }
    }
    lost_ = false;
    // surface_ is cleared, so the first present takes the window surface as new and shows all of
    // the picture.
    surface_ = nullptr;
    changes_.resize(width_, height_);
    changes_.forget();
    return true;
}

bool SdlPresenter::enterMode(bool fullScreen)
{
    if (fullScreen) {
        if (window_.isFullScreen()) {
            return true;
        }
        // A minimised window's placement is not saved; any placement saved earlier stays the one
        // to restore.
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
    // Outside full screen the answer is false, whether or not the window had to leave full screen.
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
    window_.restoreAfterRenderer();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width_, height_);
    if (texture_ == nullptr) {
        error_ = std::string("SDL_CreateTexture: ") + SDL_GetError();
        destroyDevice();
        return false;
    }
    // With no blending, the texture's alpha byte, which the back buffer leaves unshown, does not
    // affect the picture. Linear filtering smooths the scaling to the letterbox.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    return true;
}

bool SdlPresenter::rendererIsSoftware()
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) {
        pathNote_.clear();
        return false;
    }
    const std::string name = info.name != nullptr ? info.name : "";
    // SDL's own software renderer is recognised by its flag or by its name.
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || name == "software") {
        pathNote_ = "Presenting through the window surface: SDL's renderer \"" + name + "\" draws in software";
        return true;
    }
    std::string device;
    // Only an OpenGL renderer whose context is current can be asked what draws it. For any other
    // renderer, device stays empty and only the checks above decide.
    if (name.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext() != nullptr) {
        // The renderer's context is current: its GL_RENDERER string names
        // what draws (Mesa's software rasterisers say so in it).
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
        device = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    std::string lower = device;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The driver string is matched in lower case, so a device named "LLVMpipe ..." matches
    // llvmpipe.
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software"}) {
        if (lower.find(software) != std::string::npos) {
            pathNote_ = "Presenting through the window surface: SDL's renderer \"" + name + "\" runs on " + device +
                        ", which draws in software";
            return true;
        }
    }
    pathNote_ = "Presenting through SDL's renderer \"" + name + "\"" + (device.empty() ? "" : " on " + device);
    return false;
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
    surface_ = nullptr;
    changes_.forget();
}

Size SdlPresenter::outputSize() const
{
    Size size;
    if (renderer_ != nullptr) {
        // The renderer's output size is in pixels and can differ from the window's client size on
        // high-density displays.
        SDL_GetRendererOutputSize(renderer_, &size.width, &size.height);
    } else if (window_.exists()) {
        size = window_.clientSize();
    }
    return size;
}

Viewport SdlPresenter::viewport() const
{
    // Before setup, the viewport is the identity of the picture's own size.
    if (!setUp_) {
        return Viewport::identity(width_, height_);
    }
    const Size out = outputSize();
    return Viewport::letterbox(out.width, out.height, width_, height_);
}

bool SdlPresenter::present()
{
    // The record of what was shown is cleared first, so a failed or skipped present reports
    // nothing shown.
    lastShown_ = Shown::Nothing;
    lastAreas_.clear();
    // The unchanged note counts for this present only; it is cleared whether or not it can be
    // used.
    const bool unchanged = unchangedNoted_;
    unchangedNoted_ = false;
    if (!setUp_ || lost_) {
        return false;
    }
    changes_.resize(width_, height_);
    // The compare is skipped only while the tracker knows what is shown. After a forget (an
    // expose, a reset or a failed present), the whole picture goes out.
    if (unchanged && changes_.knowsShown()) {
        return true;
    }
    const std::vector<Rect>& changed = changes_.compare(back_.data());
    // changed refers to the tracker's rectangles, and both present paths read them before the
    // tracker is used again.
    const bool shown = renderer_ != nullptr ? presentRenderer(viewport(), changed) : presentSurface(changed);
    if (!shown) {
        // What the window shows is not known now.
        changes_.forget();
    }
    return shown;
}

bool SdlPresenter::presentRenderer(const Viewport& view, const std::vector<Rect>& changed)
{
    // If nothing changed, the renderer's last frame stays on screen and nothing is presented.
    if (changed.empty()) {
        return true;
    }
    // A single rectangle that covers the whole picture counts as a full update.
    const bool whole = changed.size() == 1 && changed.front() == Rect{0, 0, width_, height_};
    for (const Rect& r : changed) {
        const SDL_Rect area{r.x, r.y, r.width, r.height};
        const std::uint32_t* first = back_.data() + static_cast<std::size_t>(r.y) * width_ + r.x;
        // Each rectangle is uploaded from the back buffer with a pitch of width_ * 4 bytes. In a
        // picture 640 wide, the rectangle at (10, 20) starts at pixel 20 * 640 + 10 = 12810.
        if (SDL_UpdateTexture(texture_, &area, first, width_ * 4) != 0) {
            error_ = std::string("SDL_UpdateTexture: ") + SDL_GetError();
            return false;
        }
    }
    // The whole target is cleared and drawn again even when only some rectangles changed, which
    // keeps the bars black.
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
        // The read comes before SDL_RenderPresent, while the target still holds the frame just
        // drawn. A failed read leaves haveFrame_ false.
        haveFrame_ = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                          frame_.pixels.data(), out.width * 4) == 0;
        forceOpaque(frame_);
    }
    SDL_RenderPresent(renderer_);
    lastShown_ = whole ? Shown::Whole : Shown::Areas;
    if (whole) {
        const Size out = outputSize();
        // A whole update reports the entire output, bars included.
        lastAreas_.push_back(Rect{0, 0, out.width, out.height});
    } else {
        // The changed rectangles are in picture pixels. When the picture is scaled, the scaler
        // gives the window area each one covers, and that area is moved by the viewport's corner.
        const bool scaled = view.width != width_ || view.height != height_;
        if (scaled) {
            scaler_.prepare(width_, height_, view.width, view.height);
        }
        for (const Rect& r : changed) {
            const Rect area = scaled ? scaler_.areaOver(r) : r;
            lastAreas_.push_back(Rect{view.x + area.x, view.y + area.y, area.width, area.height});
        }
    }
    return true;
}

bool SdlPresenter::presentSurface(const std::vector<Rect>& changed)
{
    SDL_Surface* target = SDL_GetWindowSurface(window_.sdlWindow());
    if (target == nullptr) {
        error_ = std::string("SDL_GetWindowSurface: ") + SDL_GetError();
        lost_ = true;
        return false;
    }
    const Size size{target->w, target->h};
    // Another surface (the window was resized) holds nothing of the picture.
    const bool whole = target != surface_ || size != surfaceSize_ ||
                       (changed.size() == 1 && changed.front() == Rect{0, 0, width_, height_});
    surface_ = target;
    surfaceSize_ = size;
    // The same surface with nothing changed needs neither a draw nor an update.
    if (!whole && changed.empty()) {
        return true;
    }
    const Viewport view = Viewport::letterbox(size.width, size.height, width_, height_);
    // The scaler is prepared for this picture-to-viewport size before drawIntoSurface uses it.
    if (view.width != width_ || view.height != height_) {
        scaler_.prepare(width_, height_, view.width, view.height);
    }
    if (whole) {
        if (view.width != size.width || view.height != size.height) {
            SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0)); // the bars
        }
        // drawIntoSurface returns an empty rectangle, with error_ set, when it fails.
        if (drawIntoSurface(target, view, Rect{0, 0, width_, height_}).width == 0) {
            return false;
        }
        lastAreas_.push_back(Rect{0, 0, size.width, size.height});
    } else {
        for (const Rect& r : changed) {
            const Rect area = drawIntoSurface(target, view, r);
            if (area.width == 0) {
                return false;
            }
            lastAreas_.push_back(area);
        }
    }
    if (keepFrames_) {
        keepFrame(target);
    }
    int result;
    // A whole update sends the entire surface. Otherwise only the areas drawn, in window
    // coordinates, are sent.
    if (whole) {
        result = SDL_UpdateWindowSurface(window_.sdlWindow());
    } else {
        std::vector<SDL_Rect> rects;
        rects.reserve(lastAreas_.size());
        for (const Rect& a : lastAreas_) {
            rects.push_back(SDL_Rect{a.x, a.y, a.width, a.height});
        }
        result = SDL_UpdateWindowSurfaceRects(window_.sdlWindow(), rects.data(), static_cast<int>(rects.size()));
    }
    if (result != 0) {
        error_ = std::string("SDL_UpdateWindowSurface: ") + SDL_GetError();
        return false;
    }
    lastShown_ = whole ? Shown::Whole : Shown::Areas;
    return true;
}

Rect SdlPresenter::drawIntoSurface(SDL_Surface* target, const Viewport& view, const Rect& picture)
{
    const bool scaled = view.width != width_ || view.height != height_;
    const Rect area = scaled ? scaler_.areaOver(picture) : picture;
    if (area.width <= 0 || area.height <= 0) {
        error_ = "an empty area to show";
        return Rect{};
    }
    const Rect shown{view.x + area.x, view.y + area.y, area.width, area.height};
    const SDL_PixelFormat* format = target->format;
    // 32-bit pixels with red, green and blue where the picture has them take
    // the picture as it is; any other format goes through SDL's conversion.
    const bool direct = format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u && format->Gmask == 0x0000FF00u &&
                        format->Bmask == 0x000000FFu;
    if (direct) {
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
            error_ = std::string("SDL_LockSurface: ") + SDL_GetError();
            return Rect{};
        }
        // The surface's pitch is in bytes, and dividing it by 4 gives pixels per row. origin is
        // the viewport's top-left corner, and area coordinates count from there.
        const int pitch = target->pitch / 4;
        std::uint32_t* origin = static_cast<std::uint32_t*>(target->pixels) +
                                static_cast<std::ptrdiff_t>(view.y) * pitch + view.x;
        if (scaled) {
            scaler_.draw(back_.data(), origin, pitch, area);
        } else {
            // Unscaled, each row of the area is copied as it stands, width * 4 bytes at a time.
            for (int y = area.y; y < area.y + area.height; ++y) {
                std::memcpy(origin + static_cast<std::ptrdiff_t>(y) * pitch + area.x,
                            back_.data() + static_cast<std::size_t>(y) * width_ + area.x,
                            static_cast<std::size_t>(area.width) * 4u);
            }
        }
        if (SDL_MUSTLOCK(target)) {
            SDL_UnlockSurface(target);
        }
        return shown;
    }
    const std::uint32_t* pixels = back_.data();
    int pixelsWidth = width_;
    int pixelsHeight = height_;
    if (scaled) {
        // The staging buffer is viewport-sized, but the scaler draws only area into it, and only
        // area is blitted.
        staging_.resize(static_cast<std::size_t>(view.width) * view.height);
        scaler_.draw(back_.data(), staging_.data(), view.width, area);
        pixels = staging_.data();
        pixelsWidth = view.width;
        pixelsHeight = view.height;
    }
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), pixelsWidth,
                                                             pixelsHeight, 32, pixelsWidth * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    if (source == nullptr) {
        error_ = std::string("SDL_CreateRGBSurfaceWithFormatFrom: ") + SDL_GetError();
        return Rect{};
    }
    // With no blending, the picture's alpha byte is copied over rather than mixed into the
    // window's pixels.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    // from is in the coordinates of the source (the picture or the staging buffer); to is the same
    // area moved by the viewport's corner.
    SDL_Rect from{area.x, area.y, area.width, area.height};
    SDL_Rect to{shown.x, shown.y, shown.width, shown.height};
    const int result = SDL_BlitSurface(source, &from, target, &to);
    SDL_FreeSurface(source);
    if (result != 0) {
        error_ = std::string("SDL_BlitSurface: ") + SDL_GetError();
        return Rect{};
    }
    return shown;
}

void SdlPresenter::keepFrame(SDL_Surface* target)
{
    frame_.width = target->w;
    frame_.height = target->h;
    frame_.pixels.assign(static_cast<std::size_t>(target->w) * target->h, 0u);
    if (SDL_MUSTLOCK(target)) {
        SDL_LockSurface(target);
    }
    // The whole surface, bars included, is converted into ARGB8888 rows of width * 4 bytes.
    haveFrame_ = SDL_ConvertPixels(target->w, target->h, target->format->format, target->pixels, target->pitch,
                                   SDL_PIXELFORMAT_ARGB8888, frame_.pixels.data(), target->w * 4) == 0;
    if (SDL_MUSTLOCK(target)) {
        SDL_UnlockSurface(target);
    }
    // A window pixel's alpha carries nothing, so every kept pixel is set to alpha 0xFF, as Frame
    // promises.
    forceOpaque(frame_);
}

int SdlPresenter::monitorFrequency() const
{
    if (!window_.exists()) {
        return 0;
    }
    // A negative display index or a failed mode query gives 0, and SDL also reports 0 for a rate
    // it does not know.
    const int display = SDL_GetWindowDisplayIndex(window_.sdlWindow());
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

bool SdlPresenter::readBack(Frame& out) const
{
    // haveFrame_ is false until a read-back succeeds, and again after one fails.
    if (!haveFrame_) {
        return false;
    }
    out = frame_;
    return true;
}

} // namespace plat
