// What an image may cost, and the checked arithmetic that turns a size read
// from a file header into a buffer size. The budget is far above any picture
// of an 800 x 600 game and far below what a hostile file could ask for: a
// surface of at most 64 MiB, JPEG decoder memory of at most 128 MiB, and
// decoding work in proportion to the data that is really there.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {
class InputStream;
}

namespace dxdriver {

// No image side may exceed this many pixels...
constexpr int kMaxImageSide = 8192;
// ...and no image may hold more pixels than this (a 64 MiB surface).
constexpr int64_t kMaxImagePixels = int64_t(16) * 1024 * 1024;
// A JPEG whose data stops before its last row is finished by the library
// with grey; that is accepted up to this size, a larger one is an error.
constexpr int64_t kMaxTruncatedJpegPixels = int64_t(1024) * 1024;
// A progressive JPEG is decoded scan after scan over the whole image: the
// scans times the pixels may not exceed this (32 scans of the largest image).
constexpr int64_t kMaxJpegScanPixels = 32 * kMaxImagePixels;
// Memory the JPEG library may take for one image besides the surface (the
// coefficients of a progressive image are held whole).
constexpr long kMaxJpegMemory = 128L * 1024 * 1024;

// Throws engine::Exception naming the format when width or height is 0, a
// side is above maxSide (itself capped at kMaxImageSide) or the image holds
// more than kMaxImagePixels.
void checkImageSize(const char* format, unsigned long width, unsigned long height, int maxSide = kMaxImageSide);

// width x height x bytesPerPixel, or engine::Exception when that does not fit
// in a size_t (or a negative size is given).
std::size_t checkedBufferSize(long long width, long long height, std::size_t bytesPerPixel);

// The bytes from the stream's position to its end, or -1 when the stream
// cannot tell (it is not random access or cannot seek). The position is kept.
int64_t remainingBytes(engine::InputStream* stream);

} // namespace dxdriver
