// A container that shows, updates and bounds only the child chosen for the
// game's detail level: entry n of its detail map names the child shown at
// level n (levels past the map use its last entry; without a map the last
// child shows). When the choice changes, the child shown before drops its
// render cache and the new one renders again.
#pragma once

#include "engine/Container.h"

#include <vector>

class DetailSelector : public engine::Container {
public:
    DetailSelector();
    ~DetailSelector() override = default;

    std::string getClassName() const override;
    // The chosen child, by the draw context's detail level.
    void drawContent(engine::DrawContext* context) override;
    // The chosen child only, by the update context's detail level; a child
    // marked for deletion leaves the selector.
    void update(engine::UpdateContext* context) override;
    // Local bounds and the chosen child's box, by the engine's detail level.
    void updateBounds() override;

    // Grows the map to level + 1 entries (new ones 0) and stores the child
    // index at the level. Negative levels are ignored.
    virtual void setDetailChild(int level, int child);

    // The child index the level chooses (-1 without children).
    int childForLevel(int level) const;
    int getShownChild() const { return shown_; }
    const std::vector<int>& getDetailMap() const { return detailMap_; }

private:
    // Makes the level's child the shown one (moving the render cache) and
    // returns it; null when the index names no child.
    engine::Component* chooseChild(int level);

    std::vector<int> detailMap_;
    int shown_ = -1;
};
