// A component holding an ordered list of children (first drawn first). It
// drives the update, bounds, draw and hit-test passes over them and carries
// out deferred deletion. The scene, clip panes and most widgets derive from it.
#pragma once

#include "engine/Component.h"

#include <string>
#include <vector>

namespace engine {

class Container : public Component {
public:
    Container();
    explicit Container(const std::string& name);
    // Releases the modifiers and removes every child.
    ~Container() override;

    // --- operations added to those of Component ----------------------------
    virtual void removeChild(Component* child);
    // Called after a child was added / removed; a removed child is kept alive
    // until the call returns.
    virtual void onChildAdded(Component* child);
    virtual void onChildRemoved(Component* child);
    virtual void setLocalBounds(const Rect<float>& bounds);
    // Part of the box even without children; a change marks the bounds dirty.
    virtual void setLocalBounds(float left, float top, float right, float bottom);
    virtual const Rect<float>& getLocalBounds() const;
    // Appends the child (taken from its old parent); a child already here
    // keeps its place.
    virtual void addChild(Component* child);
    virtual bool containsChild(Component* child) const;
    virtual void removeAllChildren();
    // Null when index is out of range.
    virtual Component* getChild(int index) const;
    virtual int getChildCount() const;
    // Moves every child of other, in order, to the end of this container.
    virtual void adoptChildren(Container* other);

    // --- Component -----------------------------------------------------------
    Component* hitTest(uint32_t flags, Vector2<float>& point) override;
    void markForRerender() override;
    void releaseRenderCache() override;
    void drawContent(DrawContext* context) override;
    void update(UpdateContext* context) override;
    void updateBounds() override;
    void dumpTree(int depth) override;
    void applyPixelFx(PixelFx* effect, const Rect<float>& area) override;
    void clearDirty(uint32_t bits) override;
    void collectStats(ComponentStats& stats, int depth) override;
    std::string getClassName() const override;

    // Removes the child at position (its parent reference released, the
    // subtree flags recomputed); returns position, which now names the next child.
    std::size_t eraseChildAt(std::size_t position);

protected:
    // The bounds from a box in local coordinates: scaled (a negative scale
    // mirrors it), moved by the position; clears the bounds-dirty mark.
    void setBoundsFromLocalBox(Rect<float> box);
    // Updates every child's box, dirty or not, and sets out to their union
    // (in this container's coordinates); without children out is left alone.
    void refreshChildBoxes(Rect<float>& out);
    std::vector<Component*> children_;
    Rect<float> localBounds_;
};

} // namespace engine
