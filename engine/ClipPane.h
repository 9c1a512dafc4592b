// A container whose children are clipped to its local bounds, placed in scene
// coordinates. It is updated every frame so that the clip follows moves of
// the pane and its ancestors.
#pragma once

#include "engine/Container.h"

namespace engine {

class ClipPane : public Container {
public:
    ClipPane();
    explicit ClipPane(const std::string& name);

    // Stores the local bounds and sets the box and the clip rectangle at once
    // (no dirty mark).
    void setLocalBounds(const Rect<float>& bounds) override;
    void setLocalBounds(float left, float top, float right, float bottom) override;
    // scale x local bounds + the pane's position in the scene (ancestors'
    // scales are not applied).
    const Rect<float>& getClipRect() const { return clipRect_; }

    void update(UpdateContext* context) override;
    // Composes the pane, then intersects the clip region with the clip rectangle.
    void draw(DrawContext* context) override;

protected:
    Rect<float> clipRect_;
};

} // namespace engine
