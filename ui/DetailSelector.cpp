/*
 * Shows at most one child, chosen by detail level: detailMap_ maps a level to a child index.
 * update, updateBounds and drawContent each pick the child through chooseChild. chooseChild also
 * drops the cache of the child that stops being shown and marks the new one for re-rendering.
 */
#include "ui/DetailSelector.h"

#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/RefPtr.h"
#include "engine/UpdateContext.h"

#include <algorithm>

DetailSelector::DetailSelector() = default;

std::string DetailSelector::getClassName() const
{
    return "DetailSelector";
}

void DetailSelector::setDetailChild(int level, int child)
{
    if (level < 0)
        return;
    if (detailMap_.size() < static_cast<std::size_t>(level) + 1)
        detailMap_.resize(static_cast<std::size_t>(level) + 1, 0);
    detailMap_[static_cast<std::size_t>(level)] = child;
}

int DetailSelector::childForLevel(int level) const
{
    if (detailMap_.empty())
        return getChildCount() - 1;
    const int last = static_cast<int>(detailMap_.size()) - 1;
    // Levels are clamped to the map: with three entries, level 7 uses entry 2 and level -1 uses
    // entry 0. An empty map uses the last child.
    return detailMap_[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

engine::Component* DetailSelector::chooseChild(int level)
{
    const int child = childForLevel(level);
    if (child != shown_) {
        if (engine::Component* old = getChild(shown_))
            old->releaseRenderCache();
        if (engine::Component* now = getChild(child))
            now->markForRerender();
        shown_ = child;
    }
    return getChild(child);
}

void DetailSelector::update(engine::UpdateContext* context)
{
    engine::Component::update(context);
    if (children_.empty())
        return;
    // The chosen child updates relative to this container's position, which is subtracted again
    // after the update.
    context->origin += position_;
    // Holding a reference keeps the child alive while it may be removed below.
    RefPtr<engine::Component> child(chooseChild(context->detailLevel));
    if (child) {
        if (child->getEffectiveSubtreeFlags() & (FLAG_NEEDS_UPDATE | FLAG_DELETE_PENDING | FLAG_CHILDREN_CHANGED))
            child->update(context);
        if ((child->getEffectiveOwnFlags() & FLAG_DELETE_PENDING) && containsChild(child.get())) {
            child->clearFlags(FLAG_DELETE_PENDING);
            removeChild(child.get());
        }
    }
    context->origin -= position_;
}

void DetailSelector::updateBounds()
{
    engine::Rect<float> box = localBounds_;
    engine::Engine* engine = engine::getEngine();
    // Bounds use the engine's detail level, or 0 without an engine, rather than a context's level.
    if (engine::Component* child = children_.empty() ? nullptr : chooseChild(engine ? engine->getDetailLevel() : 0)) {
        if (child->getEffectiveSubtreeFlags() & FLAG_BOUNDS_DIRTY)
            child->updateBounds();
        engine::unionRect(box, child->getBounds());
    }
    setBoundsFromLocalBox(box);
}

void DetailSelector::drawContent(engine::DrawContext* context)
{
    if (children_.empty())
        return;
    engine::Component* child = chooseChild(context->detailLevel);
    if (!child || (child->getEffectiveSubtreeFlags() & (FLAG_VISIBLE | FLAG_DRAWABLE)) != (FLAG_VISIBLE | FLAG_DRAWABLE))
        return;
    context->pushState();
    child->draw(context);
    child->drawContent(context);
    context->popState();
}
