/*
 * Draws a surface, or one rectangle of it, at a component's origin and derives the component's
 * bounds from the surface size, pivot, position and scale. The surface is held counted through
 * assignCounted; setSurface and applyPixelFx can replace it, and setSurface marks the bounds dirty
 * so that updateBounds recomputes them.
 */
#include "engine/Image.h"

#include "engine/DrawContext.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"

#include <cmath>

namespace engine {

namespace {

Vector2<float> pivotOf(const Surface* surface)
{
    const Vector2<float>* pivot = surface->getPivot();
    // A surface without a pivot is placed with its top-left corner at the position.
    return pivot ? *pivot : Vector2<float>();
}

} // namespace

Image::Image()
{
    setFlags(FLAG_VISIBLE);
}

Image::Image(Surface* surface)
{
    setSurface(surface);
    setFlags(FLAG_VISIBLE);
}

Image::~Image()
{
    assignCounted(surface_, static_cast<Surface*>(nullptr));
}

void Image::setSurface(Surface* surface)
{
    if (surface == surface_)
        return;
    assignCounted(surface_, surface);
    if (surface)
        setName(surface->getName());
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

void Image::setSourceRect(const Rect<int>& source)
{
    sourceRect_ = source;
    useSourceRect_ = true;
}

void Image::drawContent(DrawContext* context)
{
    if ((getEffectiveSubtreeFlags() & FLAG_VISIBLE) && surface_ &&
        (!context->isMarkedOnly() || (getEffectiveOwnFlags() & FLAG_MARKED))) {
        if (useSourceRect_)
            context->blit(surface_, &sourceRect_, 0.0f, 0.0f);
        else
            context->drawSurface(surface_);
    }
    clearDirty(FLAG_VISIBLE);
}

void Image::updateBounds()
{
    if (surface_) {
        const Vector2<float> pivot = pivotOf(surface_);
        const float w = static_cast<float>(surface_->getWidth());
        const float h = static_cast<float>(surface_->getHeight());
        const float sx = std::fabs(scale_.x);
        const float sy = std::fabs(scale_.y);
        // Scale multiplies the position as well, and its sign is dropped: a 20 by 10 surface with
        // pivot (5, 5), position (10, 0) and scale (2, -1) gives 10,-5 to 50,5.
        bounds_ = Rect<float>((position_.x - pivot.x) * sx, (position_.y - pivot.y) * sy,
                              (w + position_.x - pivot.x) * sx, (h + position_.y - pivot.y) * sy);
    } else {
        bounds_ = Rect<float>();
    }
    clearDirty(FLAG_BOUNDS_DIRTY);
}

void Image::applyPixelFx(PixelFx* effect, const Rect<float>& area)
{
    if (!surface_)
        return;
    if (surface_->getRefCount() > 1) {
        // Others show the same pixels: work on a copy of our own.
        Surface* copy = surface_->clone();
        if (!copy)
            return;
        assignCounted(surface_, copy);
    }
    const Vector2<float> pivot = pivotOf(surface_);
    // The area is moved into surface pixels by undoing the position and adding the pivot, with no
    // scale applied: left 30 with position 10 and pivot 5 gives column 25.
    const Rect<int> pixels(clampToInt(area.left - position_.x + pivot.x), clampToInt(area.top - position_.y + pivot.y),
                           clampToInt(area.right - position_.x + pivot.x),
                           clampToInt(area.bottom - position_.y + pivot.y));
    surface_->applyFx(effect, pixels);
}

std::string Image::getClassName() const
{
    return "Image";
}

} // namespace engine
