// The detail selector: which child each detail level shows, draws, updates
// and bounds, and how the render cache moves between children.
#include "engine/UpdateContext.h"
#include "tests/engine/SceneGraphHelpers.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDrawContext.h"
#include "ui/DetailSelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A leaf that counts the render-cache calls it gets.
class CachedLeaf : public scenetest::Leaf {
public:
    using Leaf::Leaf;
    // These overrides only count calls. They do no cache work, so the tests see just which child
    // the selector told to rerender or release.
    void markForRerender() override { ++marks; }
    void releaseRenderCache() override { ++releases; }
    int marks = 0;
    int releases = 0;
};

// Three leaves, child i (i + 1) * 10 pixels square, so a draw's fill width
// names the child.
class DetailSelectors : public testsupport::HeadlessEngineTest {
protected:
    DetailSelectors()
    {
        // Child i is (i + 1) * 10 pixels square: 10, 20 and 30.
        for (int i = 0; i < 3; ++i) {
            const float size = static_cast<float>((i + 1) * 10);
            RefPtr<CachedLeaf> leaf = new CachedLeaf("leaf" + std::to_string(i), size, size);
            // fillOnDraw makes a drawn leaf record a fill of its own size, which is how drawnAt
            // names the child.
            leaf->fillOnDraw = true;
            // FLAG_NEEDS_UPDATE lets a leaf count its updates, which the update test relies on.
            leaf->setFlags(engine::Component::FLAG_VISIBLE | engine::Component::FLAG_NEEDS_UPDATE);
            leaves.push_back(leaf.get());
            selector->addChild(leaf.get());
        }
    }

    // The child drawn at the level, or -1.
    int drawnAt(int level)
    {
        testsupport::RecordingDrawContext context;
        // The detail level travels to the selector on the draw context.
        context.detailLevel = level;
        selector->drawContent(&context);
        const auto fills = context.fills();
        // For example, child 1 fills 20 pixels, its right edge is 20, and 20 / 10 - 1 gives 1.
        // When no fill was recorded, nothing was drawn.
        return fills.empty() ? -1 : fills[0].rect.right / 10 - 1;
    }

    RefPtr<DetailSelector> selector = new DetailSelector;
    std::vector<CachedLeaf*> leaves;
};

} // namespace

TEST_F(DetailSelectors, EachLevelShowsTheChildItsMapNames)
{
    // shown[level + 1] holds the expected child for levels -1 to 2. The rows show these rules: an
    // empty map shows the last child; level -1 reads entry 0; a level past the map's end reads its
    // last entry; an entry of -1, or an index with no child (5), draws nothing.
    const struct {
        std::vector<int> map;
        int shown[4];  // at levels -1, 0, 1, 2
    } cases[] = {
        {{}, {2, 2, 2, 2}},
        {{2}, {2, 2, 2, 2}},
        {{0, 1, 1}, {0, 0, 1, 1}},
        {{1, 0}, {1, 1, 0, 0}},
        {{0, 5}, {0, 0, -1, -1}},
        {{-1, 2}, {-1, -1, 2, 2}},
    };
    for (const auto& c : cases) {
        // Each case builds a new selector around the same three leaves, so no map carries over
        // from the case before.
        RefPtr<DetailSelector> fresh = new DetailSelector;
        for (CachedLeaf* leaf : leaves)
            fresh->addChild(leaf);
        selector = fresh;
        for (std::size_t i = 0; i < c.map.size(); ++i)
            selector->setDetailChild(static_cast<int>(i), c.map[i]);
        for (int level = -1; level <= 2; ++level)
            EXPECT_EQ(drawnAt(level), c.shown[level + 1]) << "map size " << c.map.size() << " level " << level;
    }
}

TEST_F(DetailSelectors, SettingALaterLevelGrowsTheMapWithZeros)
{
    // Setting level 2 on an empty map pads levels 0 and 1 with child 0. Setting level -1 leaves
    // the map's size as it is.
    selector->setDetailChild(2, 1);
    EXPECT_EQ(selector->getDetailMap(), (std::vector<int>{0, 0, 1}));
    selector->setDetailChild(-1, 2);
    EXPECT_EQ(selector->getDetailMap().size(), 3u);
    EXPECT_EQ(selector->getClassName(), "DetailSelector");
}

TEST_F(DetailSelectors, AChangeOfLevelMovesTheRenderCache)
{
    selector->setDetailChild(0, 0);
    selector->setDetailChild(1, 1);
    // The first draw at level 0 marks child 0 for rerendering. Drawing the same child again calls
    // nothing.
    drawnAt(0);
    EXPECT_EQ(leaves[0]->marks, 1);
    drawnAt(0);
    EXPECT_EQ(leaves[0]->marks, 1) << "the same child again changes nothing";
    // Moving to level 1 releases child 0's cache and marks child 1, and child 2 is never touched.
    drawnAt(1);
    EXPECT_EQ(leaves[0]->releases, 1);
    EXPECT_EQ(leaves[1]->marks, 1);
    EXPECT_EQ(leaves[2]->marks + leaves[2]->releases, 0);
    EXPECT_EQ(selector->getShownChild(), 1);
}

TEST_F(DetailSelectors, OnlyTheChosenChildIsUpdatedAndBounded)
{
    selector->setDetailChild(0, 1);
    selector->setPosition(5.0f, 7.0f);
    engine::UpdateContext context;
    context.detailLevel = 0;
    // Only the child that level 0 maps to (child 1) is updated.
    selector->update(&context);
    EXPECT_EQ(leaves[0]->updates + leaves[2]->updates, 0);
    EXPECT_EQ(leaves[1]->updates, 1);
    selector->updateBounds();
    // The bounds are child 1's 20 x 20 box moved by the selector's position (5, 7), giving 5..25
    // by 7..27.
    EXPECT_EQ(selector->getBounds(), engine::Rect<float>(5.0f, 7.0f, 25.0f, 27.0f));

    // A shown child marked for deletion leaves at the next update.
    leaves[1]->setFlags(engine::Component::FLAG_DELETE_PENDING);
    selector->update(&context);
    // The update removes the shown child that was pending deletion, so two children remain and the
    // pending flag no longer reaches the subtree.
    EXPECT_EQ(selector->getChildCount(), 2);
    EXPECT_FALSE(selector->getSubtreeFlags() & engine::Component::FLAG_DELETE_PENDING);
}

TEST_F(DetailSelectors, BoundsFollowTheEnginesDetailLevel)
{
    selector->setDetailChild(0, 0);
    selector->setDetailChild(1, 2);
    // updateBounds takes its level from the engine and not from a context. Level 1 maps to child
    // 2, which is 30 square.
    engine().setDetailLevel(1);
    selector->updateBounds();
    EXPECT_EQ(selector->getBounds(), engine::Rect<float>(0.0f, 0.0f, 30.0f, 30.0f));
    engine().setDetailLevel(0);
    // At level 0, child 0's box (0..10) is joined with the local bounds (-5..0), giving -5..10 on
    // both axes.
    selector->setLocalBounds(-5.0f, -5.0f, 0.0f, 0.0f);
    selector->updateBounds();
    EXPECT_EQ(selector->getBounds(), engine::Rect<float>(-5.0f, -5.0f, 10.0f, 10.0f));
}
