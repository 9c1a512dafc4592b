// A container that renders its children once into a cache surface and draws
// that surface instead of them until something marks it for re-rendering (a
// child added or removed, markForRerender). Frozen, it keeps the picture and
// drops its children for good; the picture then is its only content, so it
// is neither released nor rendered again.
#pragma once

#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"

#include <cstdint>

class CompositeContainer : public engine::Container {
public:
    // The largest cache, in pixels on a side: a larger picture is not drawn.
    static constexpr int kMaxCacheSide = 2048;

    CompositeContainer();
    ~CompositeContainer() override;

    std::string getClassName() const override;
    // Not frozen: renders again before the next draw.
    void markForRerender() override;
    // Not frozen: drops the cache, and nothing is drawn until the next
    // markForRerender.
    void releaseRenderCache() override;
    // Renders first when dirty; then the cache at the children's box.
    void drawContent(engine::DrawContext* context) override;
    // Refreshes every child's box and keeps their union (unless frozen).
    void updateBounds() override;
    // The area (the parent's coordinates) is taken into the cache's pixels.
    void applyPixelFx(engine::PixelFx* effect, const engine::Rect<float>& area) override;
    void onChildAdded(engine::Component* child) override;
    void onChildRemoved(engine::Component* child) override;

    // Given to the cache at its next rendering (engine::AlphaMode).
    void setAlphaMode(int mode, uint8_t threshold);
    // Renders now, drops the children and keeps the picture.
    void freeze();

    bool isDirty() const { return dirty_; }
    bool isFrozen() const { return frozen_; }
    engine::Surface* getCache() const { return cache_.get(); }
    const engine::Rect<float>& getCacheRect() const { return cacheRect_; }
    int getAlphaMode() const { return alphaMode_; }
    uint8_t getAlphaThreshold() const { return alphaThreshold_; }

private:
    void render();

    bool dirty_ = false;
    RefPtr<engine::Surface> cache_;
    engine::Rect<float> cacheRect_;
    int alphaMode_ = engine::ALPHA_BLEND;
    uint8_t alphaThreshold_ = 0;
    bool frozen_ = false;
    bool warnedSize_ = false;
};
