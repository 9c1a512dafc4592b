// The selector: immediate and cross-faded selection, the fade's updates, which
// children are drawn, and its bounds.

#include "engine/RefPtr.h"
#include "engine/UpdateContext.h"
#include "tests/engine/SceneGraphHelpers.h"
#include "tests/support/RecordingDrawContext.h"
#include "ui/Selector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Component;
using engine::Rect;
using scenetest::Leaf;
using testsupport::RecordingDrawContext;

namespace {

// Each leaf fills its own size when drawn, so a draw shows up as one fill
// whose width names the leaf: child i is (i + 1) * 10 wide.
class SelectorFixture : public ::testing::Test {
protected:
    // Builds three leaves of 10, 20 and 30 pixels and adds them in order, so leaves[i] is the
    // selector's child at index i; leaves keeps plain pointers beside the selector's own
    // reference.
    void SetUp() override
    {
        selector = new Selector;
        for (int i = 0; i < 3; ++i) {
            const float size = static_cast<float>((i + 1) * 10);
            auto* leaf = new Leaf("leaf" + std::to_string(i), size, size);
            leaf->fillOnDraw = true;
            leaves.push_back(leaf);
            selector->addChild(leaf);
        }
    }

    // A fresh context carrying only the time step, so each call advances any running fade by
    // exactly dt seconds.
    void step(float dt)
    {
        engine::UpdateContext context;
        context.timeStep = dt;
        selector->update(&context);
    }

    // The leaves drawn, in order, with the opacity each was drawn at.
    std::vector<std::pair<int, float>> drawn()
    {
        RecordingDrawContext dc;
        // Only drawContent is recorded, so the fills are the children the selector chooses to
        // draw, in drawing order.
        selector->drawContent(&dc);
        std::vector<std::pair<int, float>> out;
        // Maps each fill back to its leaf through the right edge: a fill ending at 30 gives 30 /
        // 10 - 1 = 2.
        for (const auto& op : dc.fills())
            out.emplace_back(op.rect.right / 10 - 1, op.alpha);
        return out;
    }

    RefPtr<Selector> selector;
    std::vector<Leaf*> leaves;
};

using Drawn = std::vector<std::pair<int, float>>;

} // namespace

TEST_F(SelectorFixture, NewSelectorShowsNothingAndIsFlaggedVisibleAndUpdated)
{
    RefPtr<Selector> fresh = new Selector;
    const uint32_t flags = Component::FLAG_VISIBLE | Component::FLAG_NEEDS_UPDATE;
    EXPECT_EQ(fresh->getOwnFlags() & flags, flags);
    EXPECT_EQ(fresh->getSubtreeFlags() & flags, flags);
    EXPECT_EQ(fresh->getSelectedIndex(), -1);
    EXPECT_EQ(fresh->getClassName(), "Selector");
    // From here the fixture's selector is checked: three children, yet nothing selected until
    // select is called.
    EXPECT_EQ(selector->getSelectedChild(), nullptr);
    EXPECT_EQ(selector->getChoiceCount(), 3);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(SelectorFixture, ImmediateSelectionDrawsOnlyThatChildAtFullOpacity)
{
    leaves[1]->setAlpha(0.2f);
    // An immediate selection is expected to reset the 0.2 alpha set above to 1 and to mark the
    // bounds dirty.
    selector->select(1, 0.0f, false);
    EXPECT_EQ(selector->getSelectedIndex(), 1);
    EXPECT_EQ(selector->getCurrentIndex(), 1);
    EXPECT_EQ(selector->getSelectedChild(), leaves[1]);
    EXPECT_FLOAT_EQ(leaves[1]->getAlpha(), 1.0f);
    EXPECT_TRUE(selector->getSubtreeFlags() & Component::FLAG_BOUNDS_DIRTY);
    EXPECT_EQ(drawn(), (Drawn{{1, 1.0f}}));

    selector->select(-1, 0.0f, false);
    EXPECT_EQ(selector->getSelectedChild(), nullptr);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(SelectorFixture, FadeInRaisesTheIncomingChildOverTheShownOne)
{
    selector->select(0, 0.0f, false);
    // With the last argument true, the incoming child fades in over the shown one; the selected
    // index stays 0 until the fade completes.
    selector->select(2, 1.0f, true);
    EXPECT_TRUE(selector->isFading());
    EXPECT_EQ(selector->getSelectedIndex(), 0);
    EXPECT_EQ(selector->getIncomingIndex(), 2);

    // A quarter of the 1 second duration gives the incoming child alpha 0.25, a linear ramp, while
    // the shown child stays opaque.
    step(0.25f);
    EXPECT_NEAR(leaves[2]->getAlpha(), 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(leaves[0]->getAlpha(), 1.0f);
    const Drawn during = drawn();
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(during[0].first, 0);  // the incoming child is drawn on top
    EXPECT_EQ(during[1].first, 2);
    EXPECT_NEAR(during[1].second, 0.25f, 1e-6f);

    step(0.5f);
    EXPECT_NEAR(leaves[2]->getAlpha(), 0.75f, 1e-6f);
    // 0.25 + 0.5 + 0.25 reaches the full second: the incoming child becomes the selected one and
    // the incoming index returns to -1.
    step(0.25f);
    EXPECT_FALSE(selector->isFading());
    EXPECT_EQ(selector->getSelectedIndex(), 2);
    EXPECT_EQ(selector->getIncomingIndex(), -1);
    EXPECT_FLOAT_EQ(leaves[2]->getAlpha(), 1.0f);
    EXPECT_EQ(drawn(), (Drawn{{2, 1.0f}}));
}

TEST_F(SelectorFixture, FadeOutLowersTheShownChildAndEndsWithBothOpaque)
{
    selector->select(0, 0.0f, false);
    // With the last argument false, the shown child fades out instead: 0.5 of 2 seconds leaves it
    // at 1 - 0.25 = 0.75, with the new child already opaque.
    selector->select(1, 2.0f, false);
    step(0.5f);
    EXPECT_NEAR(leaves[0]->getAlpha(), 0.75f, 1e-6f);
    EXPECT_FLOAT_EQ(leaves[1]->getAlpha(), 1.0f);
    step(3.0f);
    EXPECT_FLOAT_EQ(leaves[0]->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(leaves[1]->getAlpha(), 1.0f);
    EXPECT_EQ(drawn(), (Drawn{{1, 1.0f}}));
}

TEST_F(SelectorFixture, ImmediateSelectionDuringAFadeEndsIt)
{
    selector->select(0, 0.0f, false);
    selector->select(1, 1.0f, true);
    step(0.3f);
    ASSERT_LT(leaves[1]->getAlpha(), 1.0f);
    // An immediate selection mid-fade restores the half-faded child to alpha 1 and drops the
    // incoming index.
    selector->select(2, 0.0f, false);
    EXPECT_FALSE(selector->isFading());
    EXPECT_FLOAT_EQ(leaves[1]->getAlpha(), 1.0f);
    EXPECT_EQ(selector->getIncomingIndex(), -1);
    EXPECT_EQ(drawn(), (Drawn{{2, 1.0f}}));
    step(1.0f);
    EXPECT_EQ(selector->getSelectedIndex(), 2);
}

TEST_F(SelectorFixture, SecondFadeMakesTheFirstTargetShownAtOnce)
{
    selector->select(0, 0.0f, false);
    selector->select(1, 1.0f, true);
    step(0.5f);
    // A second fade started at 0.5 seconds makes child 1 the shown one at once; the new fade
    // starts from zero, so 0.1 seconds gives alpha 0.1.
    selector->select(2, 1.0f, true);
    EXPECT_EQ(selector->getSelectedIndex(), 1);
    EXPECT_EQ(selector->getIncomingIndex(), 2);
    step(0.1f);
    const Drawn during = drawn();
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(during[0].first, 1);
    EXPECT_EQ(during[1].first, 2);
    EXPECT_NEAR(during[1].second, 0.1f, 1e-6f);
}

TEST_F(SelectorFixture, ShownIndexPastTheChildrenFallsBackToTheLastAtDraw)
{
    selector->select(2, 0.0f, false);
    // Removing child 2 leaves the selected index past the end; drawing falls back to the last
    // child and stores its index.
    selector->removeChild(leaves[2]);
    EXPECT_EQ(selector->getSelectedChild(), nullptr);
    EXPECT_EQ(drawn(), (Drawn{{1, 1.0f}}));
    EXPECT_EQ(selector->getSelectedIndex(), 1);

    selector->removeAllChildren();
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(selector->getSelectedIndex(), -1);
}

TEST_F(SelectorFixture, FadeTowardsAMissingChildDrawsNothingOutsideTheList)
{
    selector->select(0, 0.0f, false);
    // Index 7 names no child, so mid-fade only the shown child is drawn, and the finished fade
    // leaves no selected child.
    selector->select(7, 1.0f, true);
    step(0.5f);
    EXPECT_EQ(drawn(), (Drawn{{0, 1.0f}}));
    step(1.0f);
    EXPECT_EQ(selector->getSelectedChild(), nullptr);
}

TEST_F(SelectorFixture, HiddenSelectorDrawsNothingButHiddenChildrenAreStillShown)
{
    selector->select(0, 0.0f, false);
    // The selector draws its chosen child whatever that child's own visibility, but draws nothing
    // once it is hidden itself.
    leaves[0]->setVisible(false);
    EXPECT_EQ(drawn(), (Drawn{{0, 1.0f}}));
    selector->setVisible(false);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(SelectorFixture, UpdateRunsTheChildrenFirst)
{
    for (Leaf* leaf : leaves)
        leaf->setFlags(Component::FLAG_NEEDS_UPDATE);
    // Each leaf asks for an update, and one step is expected to update each of them exactly once.
    step(0.1f);
    for (Leaf* leaf : leaves)
        EXPECT_EQ(leaf->updates, 1);
}

TEST_F(SelectorFixture, BoundsFollowTheShownChildScaledAndMoved)
{
    leaves[0]->updateBounds();
    leaves[2]->updateBounds();
    leaves[1]->setPosition(5.0f, 6.0f);  // box (5, 6) .. (25, 26)
    selector->setPosition(100.0f, 200.0f);
    selector->setScale(-2.0f, 0.5f);
    // The expected box follows child 1 alone: 25 × 2 = 50 wide and 26 × 0.5 = 13 high, starting at
    // the selector's position.
    selector->select(1, 0.0f, false);
    selector->updateBounds();
    EXPECT_EQ(selector->getBounds(), (Rect<float>(100.0f, 200.0f, 150.0f, 213.0f)));
    // updateBounds is expected to clear the dirty flag that select raised.
    EXPECT_FALSE(selector->getSubtreeFlags() & Component::FLAG_BOUNDS_DIRTY);

    // Without a shown child the box is the container's: every child and the
    // local bounds, with the scale's sign swapping the edges.
    selector->select(-1, 0.0f, false);
    selector->setLocalBounds(-10.0f, -10.0f, 0.0f, 0.0f);
    selector->updateBounds();
    // The children and local bounds join to (-10, -10)..(30, 30); x scaled by -2 maps -10 and 30
    // to 20 and -60, so the edges swap to 40..120 after adding 100, and y scaled by 0.5 gives
    // 195..215.
    EXPECT_EQ(selector->getBounds(), (Rect<float>(40.0f, 195.0f, 120.0f, 215.0f)));
}
