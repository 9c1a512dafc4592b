/*
 * Tracks two child indices, the shown one (selected_) and the incoming one (incoming_, -1 when no
 * fade is running), plus a fade timer. select either switches at once or arms a timed fade. update
 * then advances that fade every frame by changing one child's alpha, and at its end promotes the
 * incoming child to shown. drawContent draws only those two children, the incoming one last.
 * updateBounds sizes the selector from the shown child alone.
 */
#include "ui/Selector.h"

#include "engine/DrawContext.h"
#include "engine/UpdateContext.h"

#include <cmath>

Selector::Selector()
{
    setFlags(FLAG_VISIBLE | FLAG_NEEDS_UPDATE);
}

void Selector::select(int index, float fadeTime, bool fadeIn)
{
    if (fadeTime != 0.0f) {
        fadeIn_ = fadeIn;
        fadeTime_ = fadeTime;
        fadeLeft_ = fadeTime;
        // If a fade is already running, it is cut short: its incoming child becomes the shown one
        // and the new index takes its place as incoming.
        if (incoming_ >= 0)
            selected_ = incoming_;
        incoming_ = index;
        return;
    }
    // An immediate change drops any pending incoming child after restoring its alpha to full.
    if (incoming_ >= 0) {
        setChildAlpha(incoming_, 1.0f);
        incoming_ = -1;
    }
    fadeTime_ = 0.0f;
    fadeLeft_ = 0.0f;
    selected_ = index;
    if (index >= 0)
        setChildAlpha(index, 1.0f);
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

int Selector::getSelectedIndex() const
{
    return selected_;
}

engine::Component* Selector::getSelectedChild() const
{
    return getChild(selected_);
}

// Same value as getSelectedIndex; during a fade it still names the outgoing child, not the
// incoming one.
int Selector::getCurrentIndex() const
{
    return selected_;
}

int Selector::getChoiceCount() const
{
    return getChildCount();
}

void Selector::setChildAlpha(int index, float alpha)
{
    if (engine::Component* child = getChild(index))
        child->setAlpha(alpha);
}

void Selector::update(engine::UpdateContext* context)
{
    Container::update(context);
    if (fadeTime_ == 0.0f)
        return;
    // Worked example: fadeTime 0.5 and a step of 0.1 leave fadeLeft at 0.4. Fading in then sets
    // the incoming alpha to 1 - 0.4/0.5 = 0.2; fading out sets the shown alpha to 0.8.
    fadeLeft_ -= context->timeStep;
    if (fadeLeft_ <= 0.0f) {
        fadeLeft_ = 0.0f;
        fadeTime_ = 0.0f;
        // The outgoing child is set back to full alpha so that it shows normally if it is selected
        // again later.
        setChildAlpha(selected_, 1.0f);
        selected_ = incoming_;
        incoming_ = -1;
        setChildAlpha(selected_, 1.0f);
        addSubtreeFlags(FLAG_BOUNDS_DIRTY);
    } else if (fadeIn_) {
        setChildAlpha(incoming_, 1.0f - fadeLeft_ / fadeTime_);
    } else {
        setChildAlpha(selected_, fadeLeft_ / fadeTime_);
    }
}

void Selector::drawChild(engine::DrawContext* context, int index)
{
    engine::Component* child = getChild(index);
    if (!child)
        return;
    context->pushState();
    child->draw(context);
    child->drawContent(context);
    context->popState();
}

void Selector::drawContent(engine::DrawContext* context)
{
    if (!(getEffectiveSubtreeFlags() & FLAG_VISIBLE))
        return;
    const int count = getChildCount();
    // Keeps the index in range after children were removed. For example, selected 5 with 3
    // children becomes 2, and with no children it becomes -1, so nothing is drawn.
    if (selected_ >= count)
        selected_ = count - 1;
    if (selected_ >= 0)
        drawChild(context, selected_);
    // Drawn after the shown child so the incoming one lies on top of it.
    if (incoming_ >= 0)
        drawChild(context, incoming_);
}

void Selector::updateBounds()
{
    engine::Component* shown = getSelectedChild();
    if (!shown) {
        Container::updateBounds();
        return;
    }
    if (shown->getEffectiveSubtreeFlags() & FLAG_BOUNDS_DIRTY)
        shown->updateBounds();
    engine::Rect<float> box;
    engine::unionRect(box, shown->getBounds());
    // Absolute scale values keep left above right for a mirrored selector. Example: child bounds
    // (0,0,10,20), scale (-2,1) and position (5,5) give (5,5,25,25).
    const float sx = std::fabs(scale_.x);
    const float sy = std::fabs(scale_.y);
    bounds_ = engine::Rect<float>(box.left * sx + position_.x, box.top * sy + position_.y,
                                  box.right * sx + position_.x, box.bottom * sy + position_.y);
    clearDirty(FLAG_BOUNDS_DIRTY);
}

std::string Selector::getClassName() const
{
    return "Selector";
}
