// The interface of every image: a named, counted 32-bit pixel surface with a
// pivot and an alpha mode. Pixels are 0xAARRGGBB, stored as the bytes blue,
// green, red, alpha; rows run top to bottom and are stepped by the lock's
// pitch. Images with alpha mode 2 hold premultiplied colour. The platform
// layer's surfaces and the display implement it.
#pragma once

#include "engine/Color.h"
#include "engine/Interface.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"

#include <cstdint>
#include <string>

namespace engine {

class InputStream;
class PixelFx;
class Writer;

enum AlphaMode : int {
    ALPHA_OPAQUE = 0,    // the alpha byte is ignored
    ALPHA_TEST = 1,      // alpha tested against the surface's threshold byte
    ALPHA_BLEND = 2,     // premultiplied blend
    ALPHA_ADDITIVE = 3,  // added to the destination
    ALPHA_MASK = 4,      // drawing changes only the destination's alpha
};

// The record a lock returns; valid until the next lock or unlock of the surface.
struct SurfaceLock {
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;                // top-left corner of the locked area
    int32_t y = 0;
    int32_t pitch = 0;            // pixels (not bytes) from one row to the next
    uint32_t* bits = nullptr;     // first pixel of the area; null when not locked
};

class Surface : public virtual Interface {
public:
    // Null when the surface cannot be locked.
    virtual SurfaceLock* lock(const Rect<int>& area) = 0;
    virtual SurfaceLock* lock() = 0;
    virtual void unlock() = 0;
    // A lock for reading only: the caller writes nothing through it, so the
    // content version stays. Surfaces that keep no version lock as usual.
    virtual SurfaceLock* lockToRead() { return lock(); }
    // Changes whenever the pixels, pivot or alpha mode may have changed (a
    // lock, a fill, an effect, a load); a value is never given to two
    // contents, of this surface or any other. 0: not kept, so every use must
    // take the content as new.
    virtual uint64_t getContentVersion() const { return 0; }
    virtual uint8_t getAlphaThreshold() const = 0;

    virtual void setName(const std::string& name) = 0;
    virtual std::string getName() const = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    // The smallest rectangle holding every pixel with alpha above 0, written
    // into out and returned.
    virtual Rect<int>& getOpaqueBounds(Rect<int>& out) = 0;
    // Pivot anchors as the element parameters name them (engine::Pivot).
    virtual void setPivotAnchor(int anchor) = 0;
    virtual void setPivot(float x, float y) = 0;
    virtual const Vector2<float>* getPivot() const = 0;
    virtual void setAlphaMode(int mode, uint8_t threshold) = 0;
    virtual int getAlphaMode() const = 0;
    virtual void loadAlphaMask(const std::string& name, bool direct, bool premultiply) = 0;
    virtual void fillRect(const Color& color, const Rect<int>& area) = 0;
    virtual void fill(const Color& color) = 0;
    // The copies are new surfaces with a reference count of 0.
    virtual Surface* createFxScaledCopy(float scale, PixelFx* effect) = 0;
    virtual Surface* createFxCopy(PixelFx* effect) = 0;
    virtual Surface* createScaledCopy(float scaleX, float scaleY) = 0;
    virtual Surface* createScaledCopy(float scale) = 0;
    virtual Surface* clone() = 0;
    virtual void resample(float scaleX, float scaleY) = 0;
    virtual void resample(float scale) = 0;
    virtual void applyFx(PixelFx* effect, const Rect<int>& area) = 0;
    virtual void applyFx(PixelFx* effect) = 0;
    virtual void savePng(Writer* output) = 0;
    virtual void loadPng(InputStream* input) = 0;
    virtual void trim() = 0;
    virtual void dumpInfo() = 0;
    virtual int getByteSize() const = 0;

protected:
    ~Surface() = default;
};

} // namespace engine
