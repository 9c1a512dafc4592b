/*
 * Renders the visible children into one surface sized to their box and then draws only that
 * surface. Setting dirty_ triggers a new render on the next drawContent. render drops the old
 * cache first, so a render that fails leaves nothing to draw. freeze renders one last time and
 * removes the children; after that, updateBounds, markForRerender and releaseRenderCache leave the
 * picture alone.
 */
#include "ui/CompositeContainer.h"

#include "engine/DrawContext.h"
#include "engine/Engine.h"

#include <cmath>

CompositeContainer::CompositeContainer() = default;

CompositeContainer::~CompositeContainer()
{
    cache_ = nullptr;
}

std::string CompositeContainer::getClassName() const
{
    return "CompositeContainer";
}

void CompositeContainer::markForRerender()
{
    // A frozen picture has no children left to render from: it stays.
    if (!frozen_)
        dirty_ = true;
}

void CompositeContainer::releaseRenderCache()
{
    if (frozen_)
        return;
    cache_ = nullptr;
    dirty_ = false;
}

void CompositeContainer::onChildAdded(engine::Component* child)
{
    engine::Container::onChildAdded(child);
    // Adding or removing a child changes the picture, so it is rendered again on the next draw.
    dirty_ = true;
}

void CompositeContainer::onChildRemoved(engine::Component* child)
{
    engine::Container::onChildRemoved(child);
    dirty_ = true;
}

void CompositeContainer::setAlphaMode(int mode, uint8_t threshold)
{
    alphaMode_ = mode;
    alphaThreshold_ = threshold;
}

void CompositeContainer::render()
{
    dirty_ = false;
    cache_ = nullptr;
    updateBounds();
    engine::Engine* engine = engine::getEngine();
    // The size is rounded up from the children's box: left 10.2 and right 110.7 give ceil(100.5) =
    // 101 pixels. A zero or NaN size fails the checks below.
    const double width = std::ceil(static_cast<double>(cacheRect_.right) - cacheRect_.left);
    const double height = std::ceil(static_cast<double>(cacheRect_.bottom) - cacheRect_.top);
    if (!engine || !(width > 0.0) || !(height > 0.0))
        return;
    if (width > kMaxCacheSide || height > kMaxCacheSide) {
        // The warning is logged once per container, however many renders are refused.
        if (!warnedSize_)
            engine->log("WARNING: the composite \"%s\" (%.0f x %.0f) is larger than %d pixels on a side and is not "
                        "drawn\n",
                        name_.c_str(), width, height, kMaxCacheSide);
        warnedSize_ = true;
        return;
    }
    RefPtr<engine::Surface> surface = engine->createSurface(static_cast<int>(width), static_cast<int>(height));
    if (!surface)
        return;
    surface->setAlphaMode(alphaMode_, alphaThreshold_);
    surface->fill(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    surface->setName("[CompositeContainer]" + name_);
    cache_ = surface;
    RefPtr<engine::DrawContext> context = engine->createDrawContext(surface.get());
    if (!context)
        return;
    // Shifting the origin by the box's top-left corner puts that corner at pixel (0, 0) of the
    // cache.
    context->setOrigin(-cacheRect_.left, -cacheRect_.top);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        engine::Component* child = children_[i];
        // Hidden children are skipped, and each drawn child gets its own pushed state so its
        // transforms do not leak to the next.
        if (!(child->getEffectiveSubtreeFlags() & FLAG_VISIBLE))
            continue;
        context->pushState();
        child->draw(context.get());
        child->drawContent(context.get());
        context->popState();
    }
}

void CompositeContainer::drawContent(engine::DrawContext* context)
{
    if (dirty_)
        render();
    if (!cache_)
        return;
    context->pushState();
    const engine::Vector2<float> scale = context->getState().scale;
    // The cache begins at pixel (0, 0), so it is moved back to the box corner, scaled by the
    // context's current scale.
    context->translate(cacheRect_.left * scale.x, cacheRect_.top * scale.y);
    context->drawSurface(cache_.get());
    context->popState();
}

void CompositeContainer::updateBounds()
{
    if (frozen_) {
        clearDirty(FLAG_BOUNDS_DIRTY);
        return;
    }
    engine::Rect<float> box = localBounds_;
    refreshChildBoxes(cacheRect_);
    engine::unionRect(box, cacheRect_);
    setBoundsFromLocalBox(box);
}

void CompositeContainer::applyPixelFx(engine::PixelFx* effect, const engine::Rect<float>& area)
{
    if (!cache_)
        return;
    const engine::Vector2<float>* pivot = cache_->getPivot();
    const float px = pivot ? pivot->x : 0.0f;
    const float py = pivot ? pivot->y : 0.0f;
    // This is the cache's top-left corner in parent coordinates. For example, position (10, 20),
    // box left -5 and scale 2 give dx = 10 - 10 = 0, so area.left 30 lands on cache column 30 plus
    // the pivot x.
    const float dx = position_.x + cacheRect_.left * scale_.x;
    const float dy = position_.y + cacheRect_.top * scale_.y;
    cache_->applyFx(effect, engine::Rect<int>(engine::clampToInt(area.left - dx) + engine::clampToInt(px),
                                              engine::clampToInt(area.top - dy) + engine::clampToInt(py),
                                              engine::clampToInt(area.right - dx) + engine::clampToInt(px),
                                              engine::clampToInt(area.bottom - dy) + engine::clampToInt(py)));
}

void CompositeContainer::freeze()
{
    render();
    removeAllChildren();
    frozen_ = true;
    setFlags(FLAG_VISIBLE);
    dirty_ = false;
}
