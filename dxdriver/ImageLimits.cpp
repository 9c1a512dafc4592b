/*
 * Guards image decoding against sizes read from file headers. checkImageSize caps each side and
 * the total pixel count, and checkedBufferSize multiplies with overflow tests before anything is
 * allocated. remainingBytes measures how much data a seekable stream still holds, so that a
 * decoder can compare it with what the header claims.
 */
#include "dxdriver/ImageLimits.h"

#include "engine/Exception.h"
#include "engine/RandomAccessInputStream.h"
#include "engine/StringUtil.h"

#include <limits>

namespace dxdriver {

void checkImageSize(const char* format, unsigned long width, unsigned long height, int maxSide)
{
    // A maxSide of zero, a negative one or one of kMaxImageSide or above all give kMaxImageSide; a
    // maxSide of 4096 gives 4096.
    const int limit = maxSide > 0 && maxSide < kMaxImageSide ? maxSide : kMaxImageSide;
    if (width == 0 || height == 0)
        throw engine::Exception(formatString("%s image has no pixels (%lu x %lu)", format, width, height));
    // 8192 x 8192 passes the side test but holds 67,108,864 pixels, above 16,777,216, so it
    // throws.
    const bool sideTooLong = width > static_cast<unsigned long>(limit) || height > static_cast<unsigned long>(limit);
    // Both sides are at most kMaxImageSide here, so the product cannot overflow.
    if (sideTooLong || static_cast<int64_t>(width) * static_cast<int64_t>(height) > kMaxImagePixels)
        throw engine::Exception(formatString("%s image is too large (%lu x %lu); an image may have at most %d "
                                             "pixels a side and %lld pixels in all",
                                             format, width, height, limit,
                                             static_cast<long long>(kMaxImagePixels)));
}

std::size_t checkedBufferSize(long long width, long long height, std::size_t bytesPerPixel)
{
    if (width < 0 || height < 0)
        throw engine::Exception(formatString("negative image size (%lld x %lld)", width, height));
    const std::size_t limit = std::numeric_limits<std::size_t>::max();
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    // h > max / w holds exactly when w * h would exceed max, so the product is tested before it is
    // computed. A w of 0 skips the division and gives 0 bytes.
    if (w != 0 && h > limit / w)
        throw engine::Exception(formatString("image size %lld x %lld is too large", width, height));
    const std::size_t pixels = w * h;
    if (bytesPerPixel != 0 && pixels > limit / bytesPerPixel)
        throw engine::Exception(formatString("image size %lld x %lld is too large", width, height));
    return pixels * bytesPerPixel;
}

int64_t remainingBytes(engine::InputStream* stream)
{
    auto* seekable = dynamic_cast<engine::RandomAccessInputStream*>(stream);
    if (!seekable)
        return -1;
    const int32_t position = seekable->tell();
    if (position < 0 || !seekable->seek(0, engine::SEEK_FROM_END))
        return -1;
    const int32_t end = seekable->tell();
    // The stream has already moved to its end, so a failed return throws rather than answering -1.
    if (!seekable->seek(position, engine::SEEK_FROM_START))
        throw engine::Exception("Unable to return to the image data after measuring the stream");
    // An end before the position gives -1 rather than a negative count.
    return end >= position ? static_cast<int64_t>(end) - position : -1;
}

} // namespace dxdriver
