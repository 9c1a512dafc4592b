// The commenting character's quote bubble: a left cap, a tiled filler and a
// right cap (theme images) composed at run time into one surface sized to the
// quote's text, optionally tinted by an effect image, shown by one image in a
// group of the character's screen with the text centred over the filler.
#pragma once

#include "engine/RefPtr.h"
#include "engine/Surface.h"
#include "engine/Vector2.h"

namespace engine {
class Image;
class Surface;
}
class MidasDudeClass;
class ScreenLayout;
class TextItem;
class Theme;

class MidasQuoteBubble {
public:
    MidasQuoteBubble();
    ~MidasQuoteBubble();
    MidasQuoteBubble(const MidasQuoteBubble&) = delete;
    MidasQuoteBubble& operator=(const MidasQuoteBubble&) = delete;

    // Looks up the class's bubble pieces in the theme (the effect may be
    // absent; a missing cap or filler is the theme's fatal error), anchors
    // them at their top-left corners, and adds the (empty) bubble image to
    // the class's "layoutquotebubbleattach" group when the screen has it.
    void prepare(const MidasDudeClass& midasClass, Theme* theme, ScreenLayout* screen);

    // A new surface of the bubble for the text item's text, with the text's
    // offset from the bubble's top-right corner; null (offset 0, 0) for a
    // null item, an empty text or missing pieces.
    RefPtr<engine::Surface> compose(TextItem* text, engine::Vector2<float>& offset);

    // Composes the bubble for the item and shows it: the surface, anchored at
    // its top-right corner, becomes the bubble image's, and the item is
    // right-aligned at the bubble image's position plus the offset. False
    // (nothing changed) when no surface could be composed.
    bool place(TextItem* text);

    engine::Image* getBubbleImage() const { return bubbleImage_.get(); }
    engine::Surface* getLeft() const { return left_.get(); }
    engine::Surface* getRight() const { return right_.get(); }
    engine::Surface* getFiller() const { return filler_.get(); }
    engine::Surface* getEffect() const { return effect_.get(); }
    float getTextYOffs() const { return textYOffs_; }

private:
    RefPtr<engine::Surface> left_;
    RefPtr<engine::Surface> right_;
    RefPtr<engine::Surface> filler_;
    RefPtr<engine::Surface> effect_;
    RefPtr<engine::Image> bubbleImage_;
    float textYOffs_ = 0.0f;
};
