/*
 * Fills its stored float rectangle with the component's colour, converting each edge through
 * engine::clampToInt. It computes no bounds and only clears the dirty flag.
 */
#include "ui/RectangleItem.h"

#include "engine/DrawContext.h"

RectangleItem::RectangleItem(float left, float top, float right, float bottom) : rect_(left, top, right, bottom)
{
    setFlags(FLAG_VISIBLE);
}

std::string RectangleItem::getClassName() const
{
    return "RectangleItem";
}

void RectangleItem::setRect(float left, float top, float right, float bottom)
{
    rect_ = engine::Rect<float>(left, top, right, bottom);
}

void RectangleItem::drawContent(engine::DrawContext* context)
{
    // The colour is written into the current draw state without a push.
    context->getState().color = color_;
    context->fillRect(engine::Rect<int>(engine::clampToInt(rect_.left), engine::clampToInt(rect_.top),
                                        engine::clampToInt(rect_.right), engine::clampToInt(rect_.bottom)));
}

void RectangleItem::updateBounds()
{
    clearDirty(FLAG_BOUNDS_DIRTY);
}
