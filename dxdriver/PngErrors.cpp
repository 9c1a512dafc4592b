/*
 * Shared libpng callbacks that record an error's text and jump back to the session's setjmp.
 */
#include "dxdriver/PngErrors.h"

#include <cstdio>

namespace dxdriver {

void raisePngError(png_structp png, char* message, std::size_t size, png_const_charp text,
                   const char* fallback)
{
    // The stream callbacks call png_error with session->message itself, and copying that buffer
    // onto itself would overlap.
    if (text != message)
        std::snprintf(message, size, "%s", text && *text ? text : fallback);
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

} // namespace dxdriver
