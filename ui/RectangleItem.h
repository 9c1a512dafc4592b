// A component that fills a rectangle of its own coordinates with its colour,
// at its opacity. Screen layouts, the debug panels and the game scene's
// darkening layers are made of them.
#pragma once

#include "engine/Component.h"
#include "engine/Rect.h"

class RectangleItem : public engine::Component {
public:
    RectangleItem(float left, float top, float right, float bottom);
    ~RectangleItem() override = default;

    std::string getClassName() const override;
    // Fills the rectangle, corners truncated to whole pixels, in the
    // component's colour.
    void drawContent(engine::DrawContext* context) override;
    // A rectangle keeps an empty box: it is never hit by the mouse.
    void updateBounds() override;

    virtual void setRect(float left, float top, float right, float bottom);
    const engine::Rect<float>& getRect() const { return rect_; }

private:
    engine::Rect<float> rect_;
};
