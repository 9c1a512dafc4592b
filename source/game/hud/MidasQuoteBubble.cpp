/*
 * Builds the quote bubble in two phases. prepare takes the class's text offset and bubble pieces
 * from the theme, anchors the pieces at their top-left corners and puts one empty image into the
 * class's attach group. compose draws the left cap, enough filler tiles to cover the text width
 * and the right cap onto a new transparent surface, stretching them to the text height if needed.
 * It can also overlay a tint masked by the bubble through PixelCombinerQuoteBubbleEffect, and it
 * returns the text's offset. place gives that surface to the image and positions the text; before
 * prepare, both return null or false because the pieces are missing.
 */
#include "source/game/hud/MidasQuoteBubble.h"

#include "engine/Color.h"
#include "engine/Container.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Params.h"
#include "engine/Surface.h"
#include "resources/SurfaceCombiner.h"
#include "resources/Theme.h"
#include "source/data/MidasDudeClass.h"
#include "source/game/hud/PixelCombinerQuoteBubbleEffect.h"
#include "ui/ScreenLayout.h"
#include "ui/TextItem.h"

#include <algorithm>
#include <cmath>

MidasQuoteBubble::MidasQuoteBubble() = default;

MidasQuoteBubble::~MidasQuoteBubble() = default;

void MidasQuoteBubble::prepare(const MidasDudeClass& midasClass, Theme* theme, ScreenLayout* screen)
{
    textYOffs_ = midasClass.textYOffs;
    if (theme) {
        left_ = theme->getSurface(midasClass.quoteBubbleLeftImg, false);
        right_ = theme->getSurface(midasClass.quoteBubbleRightImg, false);
        filler_ = theme->getSurface(midasClass.quoteBubbleFillerImg, false);
        // An empty effect name is not looked up, so effect_ stays null and the bubble stays
        // untinted.
        effect_ = midasClass.quoteBubbleEffect.empty() ? nullptr
                                                       : theme->getSurface(midasClass.quoteBubbleEffect, true);
    }
    for (engine::Surface* piece : {left_.get(), right_.get(), filler_.get(), effect_.get()}) {
        if (piece)
            piece->setPivotAnchor(engine::PIVOT_UPPERLEFT);
    }
    // A second prepare reuses the existing image and adds it to the group again.
    if (!bubbleImage_)
        bubbleImage_ = new engine::Image();
    if (engine::Container* group = screen ? screen->findGroup(midasClass.layoutQuoteBubbleAttach) : nullptr)
        group->addChild(bubbleImage_.get());
}

RefPtr<engine::Surface> MidasQuoteBubble::compose(TextItem* text, engine::Vector2<float>& offset)
{
    offset = engine::Vector2<float>(0.0f, 0.0f);
    engine::Engine* engine = engine::getEngine();
    if (!text || !engine || !left_ || !right_ || !filler_)
        return nullptr;
    // Bounds are refreshed first so the width measures the current text.
    text->updateBounds();
    const engine::Rect<float>& bounds = text->getBounds();
    const float tw = bounds.right - bounds.left;
    const float th = bounds.bottom - bounds.top;
    // The negated test also rejects a NaN width.
    if (!(tw > 0.0f))
        return nullptr;

    const float lw = static_cast<float>(left_->getWidth());
    const float rw = static_cast<float>(right_->getWidth());
    const float fw = static_cast<float>(filler_->getWidth());
    const float tallest =
        static_cast<float>(std::max({left_->getHeight(), right_->getHeight(), filler_->getHeight()}));
    if (!(fw > 0.0f) || !(tallest > 0.0f))
        return nullptr;
    const float height = std::max(tallest, th);
    // Filler tiles are whole. A text width of 130 and a filler width of 40 give n = 4 and a middle
    // of 160; with caps of 20 and 30, the width is 210.
    const int n = static_cast<int>(std::ceil(tw / fw));
    const float width = static_cast<float>(n) * fw + lw + rw;
    const int surfaceWidth = static_cast<int>(width);
    // A fractional text height is cut off here.
    const int surfaceHeight = static_cast<int>(height);
    if (surfaceWidth <= 0 || surfaceHeight <= 0)
        return nullptr;

    RefPtr<engine::Surface> bubble(engine->createSurface(surfaceWidth, surfaceHeight));
    if (!bubble)
        return nullptr;
    bubble->setAlphaMode(engine::ALPHA_BLEND, 0);
    // Transparent black is the background, so only the pieces drawn below show.
    bubble->fill(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    RefPtr<engine::DrawContext> context(engine->createDrawContext(bubble.get()));
    if (context) {
        // A text taller than the pieces stretches them all to its height.
        context->getState().scale = engine::Vector2<float>(1.0f, std::max(height / tallest, 1.0f));
        context->drawSurface(left_.get(), 0.0f, 0.0f);
        for (int i = 0; i < n; ++i)
            context->drawSurface(filler_.get(), lw + static_cast<float>(i) * fw, 0.0f);
        // The right cap sits flush with the surface's right edge.
        context->drawSurface(right_.get(), width - rw, 0.0f);

        if (effect_ && effect_->getWidth() > 0 && effect_->getHeight() > 0) {
            // The tint is scaled to the whole bubble so its pixels line up one to one. A 105×40
            // tint on a 210×60 bubble gets factors of 2 and 1.5.
            RefPtr<engine::Surface> tint(
                effect_->createScaledCopy(width / static_cast<float>(effect_->getWidth()),
                                          height / static_cast<float>(effect_->getHeight())));
            if (tint) {
                tint->setPivotAnchor(engine::PIVOT_UPPERLEFT);
                RefPtr<PixelCombinerQuoteBubbleEffect> rule(new PixelCombinerQuoteBubbleEffect);
                // The bubble is the combiner's other surface, so the rule multiplies each tint
                // pixel by the bubble pixel at the same place before the tint is drawn over it.
                SurfaceCombiner combiner(bubble.get(), rule.get());
                tint->applyFx(&combiner);
                context->drawSurface(tint.get(), 0.0f, 0.0f);
            }
        }
    }

    // The bubble hangs from its top-right corner and the text is
    // right-aligned: this centres the text over the filler tiles.
    offset = engine::Vector2<float>(-(rw + (static_cast<float>(n) * fw - tw) * 0.5f), height * 0.5f + textYOffs_);
    return bubble;
}

bool MidasQuoteBubble::place(TextItem* text)
{
    engine::Vector2<float> offset;
    RefPtr<engine::Surface> surface(compose(text, offset));
    if (!surface || !text)
        return false;
    // The top-right anchor matches the corner the offset is measured from.
    surface->setPivotAnchor(engine::PIVOT_UPPERRIGHT);
    if (bubbleImage_)
        bubbleImage_->setSurface(surface.get());
    text->setXAlign(2);
    const engine::Vector2<float> at = bubbleImage_ ? bubbleImage_->getPosition() : engine::Vector2<float>();
    // The text is placed from the bubble image's own position, or from the origin when prepare was
    // never called.
    text->setPosition(engine::Vector2<float>(at.x + offset.x, at.y + offset.y));
    return true;
}
