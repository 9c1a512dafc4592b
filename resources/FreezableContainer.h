// A container that can be frozen: freeze() renders its visible children once
// into an off-screen cache surface, which is then drawn instead of them while
// the children are no longer updated. The owner freezes again after each
// change that is to be seen. Children are still hit-tested as usual.
#pragma once

#include "engine/Container.h"
#include "engine/RefPtr.h"

#include <cstdint>

namespace engine {
class DrawContext;
class Surface;
}

class FreezableContainer : public engine::Container {
public:
    // The largest cache, in pixels on a side; a larger picture stays unfrozen.
    static constexpr int kMaxCacheSide = 2048;

    FreezableContainer();
    // Removes the children, then releases the draw context and the surface.
    ~FreezableContainer() override;

    // Renders the children into the cache and freezes. Without a picture
    // (children whose boxes have no area) or with one too large, the
    // container stays unfrozen and draws and updates its children.
    void freeze();
    bool isFrozen() const { return frozen_; }

    // The alpha mode given to the cache at every freeze (2, blended, by default).
    void setAlphaMode(int mode) { alphaMode_ = mode; }
    int getAlphaMode() const { return alphaMode_; }
    engine::Surface* getCacheSurface() const { return cacheSurface_.get(); }
    engine::DrawContext* getCacheContext() const { return cacheContext_.get(); }
    // The union of the children's boxes at the last bounds update, in the
    // container's own coordinates.
    const engine::Rect<float>& getCachedRect() const { return cachedRect_; }

    // --- engine::Component ------------------------------------------------------
    std::string getClassName() const override;
    // Frozen: the cache with its top-left corner at the cached rectangle's.
    void drawContent(engine::DrawContext* context) override;
    // Frozen: nothing at all (no modifiers, no children, no deletions).
    void update(engine::UpdateContext* context) override;
    // Always refreshes every child and keeps their union as the cached rectangle.
    void updateBounds() override;
    void collectStats(engine::ComponentStats& stats, int depth) override;

private:
    RefPtr<engine::Surface> cacheSurface_;
    RefPtr<engine::DrawContext> cacheContext_;
    bool frozen_ = false;
    int alphaMode_ = 2;
    engine::Rect<float> cachedRect_;
};
