/*
 * Keeps a container's box and clip rectangle in step with its local bounds, scale and position.
 * setLocalBounds scales the bounds and reorders any edges that a negative scale flipped. It then
 * offsets them by the local position for the box and by the scene position for the clip, which
 * update recomputes every frame and draw applies.
 */
#include "engine/ClipPane.h"

#include "engine/DrawContext.h"
#include "engine/Scene.h"

#include <utility>

namespace engine {

ClipPane::ClipPane()
{
    setFlags(FLAG_NEEDS_UPDATE);
}

ClipPane::ClipPane(const std::string& name) : Container(name)
{
    setFlags(FLAG_NEEDS_UPDATE);
}

void ClipPane::setLocalBounds(const Rect<float>& bounds)
{
    setLocalBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

void ClipPane::setLocalBounds(float left, float top, float right, float bottom)
{
    localBounds_ = Rect<float>(left, top, right, bottom);

    Rect<float> scaled(left * scale_.x, top * scale_.y, right * scale_.x, bottom * scale_.y);
    // A negative scale flips edges: left -10 and right 20 with x scale -1 become 10 and -20, then
    // swap to -20 and 10.
    if (scaled.left > scaled.right)
        std::swap(scaled.left, scaled.right);
    if (scaled.top > scaled.bottom)
        std::swap(scaled.top, scaled.bottom);

    bounds_ = Rect<float>(scaled.left + position_.x, scaled.top + position_.y, scaled.right + position_.x,
                          scaled.bottom + position_.y);
    const Vector2<float> inScene = getPositionIn(getScene());
    clipRect_ = Rect<float>(scaled.left + inScene.x, scaled.top + inScene.y, scaled.right + inScene.x,
                            scaled.bottom + inScene.y);
}

void ClipPane::update(UpdateContext* context)
{
    // Container::update runs first, so the recomputed bounds use the position and scale it leaves.
    Container::update(context);
    setLocalBounds(localBounds_);
}

void ClipPane::draw(DrawContext* context)
{
    Component::draw(context);
    context->clip(ClipRegion::kIntersect, Rect<int>(clampToInt(clipRect_.left), clampToInt(clipRect_.top),
                                                    clampToInt(clipRect_.right), clampToInt(clipRect_.bottom)));
}

} // namespace engine
