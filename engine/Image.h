// A component that draws one surface (or a rectangle of it) with the
// surface's pivot at its origin.
#pragma once

#include "engine/Component.h"

namespace engine {

class Image : public Component {
public:
    Image();
    explicit Image(Surface* surface);
    ~Image() override;

    // Takes a reference to the surface, names the image after it and marks
    // the bounds dirty; the same surface again changes nothing.
    void setSurface(Surface* surface);
    Surface* getSurface() const { return surface_; }
    // The surface, as setSurface keeps it.
    Surface* getImage() const override { return surface_; }
    void setImage(Surface* surface) override { setSurface(surface); }
    // Draws only this rectangle of the surface, placed at the origin.
    void setSourceRect(const Rect<int>& source);
    void clearSourceRect() { useSourceRect_ = false; }
    const Rect<int>& getSourceRect() const { return sourceRect_; }
    bool usesSourceRect() const { return useSourceRect_; }

    void drawContent(DrawContext* context) override;
    void updateBounds() override;
    // Runs the effect over the part of the surface under the area (given in
    // the parent's coordinates); a shared surface is first replaced by a copy.
    void applyPixelFx(PixelFx* effect, const Rect<float>& area) override;
    std::string getClassName() const override;

protected:
    Rect<int> sourceRect_;
    bool useSourceRect_ = false;
    Surface* surface_ = nullptr;  // counted
};

} // namespace engine
