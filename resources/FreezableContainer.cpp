/*
 * Caches a picture of the container's drawable children in an off-screen surface. freeze()
 * refreshes the bounds, reuses or grows the surface and its draw context, clears the surface and
 * draws each child into it, and sets the frozen flag only at the end. While frozen, drawContent
 * draws that surface, update does nothing and statistics stop at the container itself. While
 * unfrozen, each of these goes to the container base.
 */
#include "resources/FreezableContainer.h"

#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Surface.h"

#include <cmath>
#include <utility>

FreezableContainer::FreezableContainer() = default;

FreezableContainer::~FreezableContainer()
{
    removeAllChildren();
    cacheContext_ = nullptr;
    cacheSurface_ = nullptr;
}

std::string FreezableContainer::getClassName() const
{
    return "FreezableContainer";
}

void FreezableContainer::freeze()
{
    const engine::Rect<float> previous = cachedRect_;
    // Cleared first so that every early return below leaves the container drawing its children
    // live.
    frozen_ = false;
    updateBounds();
    // The context's origin is set only when the context is created, so a moved or resized
    // rectangle needs a new one.
    if (cachedRect_ != previous) {
        // The context draws into the surface: both go together.
        cacheContext_ = nullptr;
        cacheSurface_ = nullptr;
    }

    const float w = cachedRect_.right - cachedRect_.left;
    const float h = cachedRect_.bottom - cachedRect_.top;
    // Negated so that a NaN area also returns.
    if (!(w * h > 0.0f))
        return;
    // Rounded up to whole pixels: a 10.2 by 3 rectangle needs an 11 by 3 surface.
    const double width = std::ceil(static_cast<double>(w));
    const double height = std::ceil(static_cast<double>(h));
    if (width > kMaxCacheSide || height > kMaxCacheSide)
        return;

    engine::Engine* engine = engine::getEngine();
    if (!engine)
        return;
    // An existing surface that is at least this large is reused; a smaller one is replaced, and
    // its context with it.
    if (!cacheSurface_ || cacheSurface_->getWidth() < width || cacheSurface_->getHeight() < height) {
        cacheContext_ = nullptr;
        cacheSurface_ = engine->createSurface(static_cast<int>(width), static_cast<int>(height));
        if (!cacheSurface_)
            return;
    }
    if (!cacheContext_) {
        cacheContext_ = engine->createDrawContext(cacheSurface_.get());
        if (!cacheContext_)
            return;
        cacheContext_->setOrigin(-cachedRect_.left, -cachedRect_.top);
    }

    // Cleared to transparent so the previous picture does not show through.
    cacheSurface_->fill(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    cacheSurface_->setAlphaMode(alphaMode_, 0);
    engine::DrawContext* context = cacheContext_.get();
    for (std::size_t i = 0; i < children_.size(); ++i) {
        engine::Component* child = children_[i];
        // Skips children that are not both visible and drawable over their subtree, or not
        // drawable themselves.
        if ((child->getEffectiveSubtreeFlags() & (FLAG_VISIBLE | FLAG_DRAWABLE)) != (FLAG_VISIBLE | FLAG_DRAWABLE) ||
            !(child->getEffectiveOwnFlags() & FLAG_DRAWABLE))
            continue;
        context->pushState();
        child->draw(context);
        child->drawContent(context);
        context->popState();
    }
    frozen_ = true;
}

void FreezableContainer::updateBounds()
{
    engine::Rect<float> box = localBounds_;
    refreshChildBoxes(cachedRect_);
    engine::unionRect(box, cachedRect_);
    setBoundsFromLocalBox(box);
}

void FreezableContainer::drawContent(engine::DrawContext* context)
{
    if (!frozen_) {
        engine::Container::drawContent(context);
        return;
    }
    context->pushState();
    const engine::Vector2<float> scale = context->getState().scale;
    context->translate(cachedRect_.left * scale.x, cachedRect_.top * scale.y);
    context->drawSurface(cacheSurface_.get());
    context->popState();
}

void FreezableContainer::update(engine::UpdateContext* context)
{
    if (!frozen_)
        engine::Container::update(context);
}

void FreezableContainer::collectStats(engine::ComponentStats& stats, int depth)
{
    if (frozen_)
        engine::Component::collectStats(stats, depth);
    else
        engine::Container::collectStats(stats, depth);
}
