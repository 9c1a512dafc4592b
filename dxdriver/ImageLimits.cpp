#include "dxdriver/ImageLimits.h"

#include "engine/Exception.h"
#include "engine/StringUtil.h"

#include <limits>

namespace dxdriver {

void checkImageSize(const char* format, unsigned long width, unsigned long height, int maxSide)
{
    const int limit = maxSide > 0 && maxSide < kMaxImageSide ? maxSide : kMaxImageSide;
    if (width == 0 || height == 0)
        throw engine::Exception(formatString("%s image has no pixels (%lu x %lu)", format, width, height));
    if (width > static_cast<unsigned long>(limit) || height > static_cast<unsigned long>(limit))
        throw engine::Exception(formatString("%s image is too large (%lu x %lu); a side may have at most %d pixels",
                                             format, width, height, limit));
}

std::size_t checkedBufferSize(long long width, long long height, std::size_t bytesPerPixel)
{
    if (width < 0 || height < 0)
        throw engine::Exception(formatString("negative image size (%lld x %lld)", width, height));
    const std::size_t limit = std::numeric_limits<std::size_t>::max();
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    if (w != 0 && h > limit / w)
        throw engine::Exception(formatString("image size %lld x %lld is too large", width, height));
    const std::size_t pixels = w * h;
    if (bytesPerPixel != 0 && pixels > limit / bytesPerPixel)
        throw engine::Exception(formatString("image size %lld x %lld is too large", width, height));
    return pixels * bytesPerPixel;
}

} // namespace dxdriver
