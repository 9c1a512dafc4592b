/*
 * Implements the platform surface behaviour that does not depend on pixel storage. Pivot and
 * alpha-mode changes call touchContent, which takes a fresh version from one process-wide atomic
 * counter, so anyone comparing getContentVersion sees the change. lockToRead restores whatever
 * version lock() may set, so a read leaves the version as it was.
 */
#include "dxdriver/AbstractSurface.h"

#include "engine/Engine.h"

#include <atomic>
#include <climits>
#include <cstdint>

namespace dxdriver {

engine::Rect<int>& AbstractSurface::getOpaqueBounds(engine::Rect<int>& out)
{
    out = engine::Rect<int>(0, 0, 0, 0);
    return out;
}

namespace {

// Versions are handed out from one counter, so no two contents share one.
std::atomic<uint64_t> lastContentVersion{0};

} // namespace

void AbstractSurface::touchContent()
{
    // fetch_add returns the old value, so the first version handed out is 1.
    contentVersion_ = lastContentVersion.fetch_add(1, std::memory_order_relaxed) + 1;
}

engine::SurfaceLock* AbstractSurface::lockToRead()
{
    const uint64_t kept = contentVersion_;
    engine::SurfaceLock* locked = lock();
    contentVersion_ = kept;
    return locked;
}

void AbstractSurface::setPivotAnchor(int anchor)
{
    // Example: a trimmed surface whose untrimmed size is 64x32, with anchor 2, gives (32, 31)
    // before setPivot applies the trim offset.
    const float w = static_cast<float>(trimmed_ ? untrimmedWidth_ : getWidth());
    const float h = static_cast<float>(trimmed_ ? untrimmedHeight_ : getHeight());
    switch (anchor) {
    case 1:
        setPivot(w * 0.5f, h * 0.5f);
        break;
    case 2:
        setPivot(w * 0.5f, h - 1.0f);
        break;
    case 3:
        setPivot(w * 0.5f, 0.0f);
        break;
    case 4:
        setPivot(w, 0.0f);
        break;
    case 5:
        setPivot(0.0f, h - 1.0f);
        break;
    case 6:
        setPivot(w, h - 1.0f);
        break;
    default:
        setPivot(0.0f, 0.0f);
        break;
    }
}

void AbstractSurface::setPivot(float x, float y)
{
    // Example: (32, 31) with trim offset (4, 2) is stored as (28, 29).
    pivot_.x = x - static_cast<float>(trimX_);
    pivot_.y = y - static_cast<float>(trimY_);
    touchContent();
}

void AbstractSurface::setAlphaMode(int mode, uint8_t threshold)
{
    alphaMode_ = mode;
    alphaThreshold_ = threshold;
    touchContent();
}

void AbstractSurface::dumpInfo()
{
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        return;
    engine->debugPrint("(%4dx%4d)\t%7d bytes\t%2d refs\t%1d components\t%s\n", getWidth(), getHeight(),
                       getByteSize(), getRefCount(), alphaMode_ != engine::ALPHA_OPAQUE ? 4 : 3,
                       name_.c_str());
}

int AbstractSurface::getByteSize() const
{
    // Widening before multiplying keeps 40000x40000x4 from overflowing int; the result is then
    // capped.
    const int64_t bytes = static_cast<int64_t>(getWidth()) * getHeight() * 4;
    return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
}

} // namespace dxdriver
