/*
 * Computes the on-screen middle of a layout item: the midpoint of its own bounds, shifted by its
 * parent's position.
 */
#include "source/game/map/ItemCentre.h"

#include "engine/Component.h"
#include "engine/Container.h"

engine::Vector2<float> itemCentre(engine::Component* item)
{
    if (!item)
        return {};
    // Bounds are refreshed first, so that a freshly moved or resized item gives its current
    // middle.
    item->updateBounds();
    const engine::Rect<float>& box = item->getBounds();
    engine::Vector2<float> centre((box.left + box.right) * 0.5f, (box.top + box.bottom) * 0.5f);
    if (const engine::Container* parent = item->getParent())
        centre += parent->getPositionIn(nullptr);
    return centre;
}
