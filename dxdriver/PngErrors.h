// libpng's error and warning callbacks, shared by the PNG reader and writer.
#pragma once

#include <png.h>

#include <cstddef>

namespace dxdriver {

// Keeps text (or fallback when it is empty) in the session's message buffer,
// unless libpng hands back that buffer itself, and jumps to the session's setjmp.
void raisePngError(png_structp png, char* message, std::size_t size, png_const_charp text,
                   const char* fallback);

// libpng's warnings are not reported.
void ignorePngWarning(png_structp png, png_const_charp text);

} // namespace dxdriver
