/*
 * Reads and writes the clipboard's text through SDL and holds SDL's video subsystem for the
 * object's life. If that subsystem could not start, text() gives an empty string and setText
 * fails.
 */
#include "platform/SdlClipboard.h"

#include <SDL.h>

namespace plat {

SdlClipboard::SdlClipboard()
{
    videoReady_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

SdlClipboard::~SdlClipboard()
{
    if (videoReady_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::string SdlClipboard::text()
{
    if (!videoReady_) {
        return std::string();
    }
    char* raw = SDL_GetClipboardText();
    if (raw == nullptr) {
        return std::string();
    }
    // The text is copied into the string before SDL_free releases SDL's buffer.
    std::string result(raw);
    SDL_free(raw);
    return result;
}

bool SdlClipboard::setText(const std::string& text)
{
    return videoReady_ && SDL_SetClipboardText(text.c_str()) == 0;
}

bool SdlClipboard::isCtrlDown()
{
    return (SDL_GetModState() & KMOD_CTRL) != 0;
}

} // namespace plat
