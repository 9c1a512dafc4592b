// The largest image the decoders accept and the checked arithmetic that turns
// a size read from a file header into a buffer size.
#pragma once

#include <cstddef>
#include <string>

namespace dxdriver {

// No image side may exceed this many pixels.
constexpr int kMaxImageSide = 16384;

// Throws engine::Exception naming the format when width or height is 0 or
// above maxSide (which is itself capped at kMaxImageSide).
void checkImageSize(const char* format, unsigned long width, unsigned long height, int maxSide = kMaxImageSide);

// width x height x bytesPerPixel, or engine::Exception when that does not fit
// in a size_t (or a negative size is given).
std::size_t checkedBufferSize(long long width, long long height, std::size_t bytesPerPixel);

} // namespace dxdriver
