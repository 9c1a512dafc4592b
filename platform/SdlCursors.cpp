/*
 * Makes, sets and frees mouse cursors through SDL, and steers the pointer for one SdlWindow. A
 * cursor handle is an SDL_Cursor pointer cast to CursorHandle and back. The system arrow is made
 * on the first arrow() call and kept in arrow_; destroy passes over it, and only the destructor
 * frees it. Points given in game pixels go through the presenter's viewport when a set-up
 * presenter was given. The global position and the button state pump SDL's events before they are
 * read.
 */
#include "platform/SdlCursors.h"

#include "platform/BuiltinImages.h"
#include "platform/Presenter.h"
#include "platform/SdlWindow.h"

#include <SDL.h>

#include <vector>

namespace plat {

namespace {

SDL_Cursor* toSdl(CursorHandle cursor)
{
    return reinterpret_cast<SDL_Cursor*>(cursor);
}

CursorHandle fromSdl(SDL_Cursor* cursor)
{
    return reinterpret_cast<CursorHandle>(cursor);
}

} // namespace

SdlCursors::SdlCursors(SdlWindow& window)
    : window_(window)
{
    videoReady_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

SdlCursors::~SdlCursors()
{
    if (arrow_ != nullptr) {
        SDL_FreeCursor(static_cast<SDL_Cursor*>(arrow_));
    }
    if (videoReady_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

CursorHandle SdlCursors::load(int resourceId)
{
    const BuiltinImage* image = BuiltinImages::find(resourceId);
    // An unknown id gives null, and so does the icon, which is among the builtin images but is not
    // taken as a cursor.
    if (image == nullptr || resourceId == BuiltinImages::kIcon) {
        return nullptr;
    }
    return createColor(image->pixels.data(), image->hotX, image->hotY);
}

CursorHandle SdlCursors::createColor(const std::uint32_t* argb, int hotX, int hotY)
{
    if (argb == nullptr || !videoReady_) {
        return nullptr;
    }
    // Only alpha 0 is transparent: every other pixel is made fully opaque.
    std::vector<std::uint32_t> pixels(argb, argb + kCursorSize * kCursorSize);
    for (std::uint32_t& p : pixels) {
        p = (p >> 24) == 0 ? 0u : (p | 0xFF000000u);
    }
    // The surface borrows the copied pixels, with rows of kCursorSize * 4 bytes. It is freed as
    // soon as the cursor is made, while pixels is still alive.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kCursorSize, kCursorSize, 32,
                                                              kCursorSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    return fromSdl(cursor);
}

CursorHandle SdlCursors::arrow()
{
    if (arrow_ == nullptr && videoReady_) {
        arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
    return fromSdl(static_cast<SDL_Cursor*>(arrow_));
}

void SdlCursors::destroy(CursorHandle cursor)
{
    // Destroying the shared arrow is ignored so that later arrow() calls can still hand it out;
    // null is ignored too.
    if (cursor != nullptr && cursor != fromSdl(static_cast<SDL_Cursor*>(arrow_))) {
        SDL_FreeCursor(toSdl(cursor));
    }
}

void SdlCursors::set(CursorHandle cursor)
{
    // A null handle, such as a failed load, leaves the current cursor in place.
    if (cursor != nullptr) {
        SDL_SetCursor(toSdl(cursor));
    }
}

void SdlCursors::show(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlCursors::capture(bool on)
{
    return SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE) == 0;
}

void SdlCursors::confine(bool on)
{
    if (!window_.exists()) {
        return;
    }
    if (on) {
        const Size client = window_.clientSize();
        // The rectangle is in window coordinates and covers the whole client area, bars included,
        // not only the letterboxed game picture.
        const SDL_Rect rect{0, 0, client.width, client.height};
        SDL_SetWindowMouseRect(window_.sdlWindow(), &rect);
    } else {
        SDL_SetWindowMouseRect(window_.sdlWindow(), nullptr);
    }
}

Point SdlCursors::globalPosition()
{
    SDL_PumpEvents(); // SDL answers from what the X server last told it
    Point p;
    SDL_GetGlobalMouseState(&p.x, &p.y);
    return p;
}

void SdlCursors::warpGlobal(Point desktop)
{
    SDL_WarpMouseGlobal(desktop.x, desktop.y);
}

void SdlCursors::warpInWindow(Point game)
{
    if (!window_.exists()) {
        return;
    }
    Point p = game;
    // Without a set-up presenter, the game point is used unchanged as a window point.
    if (presenter_ != nullptr && presenter_->isSetUp()) {
        p = presenter_->viewport().toWindow(game);
    }
    SDL_WarpMouseInWindow(window_.sdlWindow(), p.x, p.y);
}

bool SdlCursors::isButtonDown(int button)
{
    SDL_PumpEvents();
    const Uint32 state = SDL_GetGlobalMouseState(nullptr, nullptr);
    // Index 0 is the left button and 1 the right; any other index reads as up. The state is
    // desktop-wide, so a button held outside the window also counts.
    switch (button) {
    case 0:
        return (state & SDL_BUTTON_LMASK) != 0;
    case 1:
        return (state & SDL_BUTTON_RMASK) != 0;
    default:
        return false;
    }
}

} // namespace plat
