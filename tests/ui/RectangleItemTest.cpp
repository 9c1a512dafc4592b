// The rectangle item fills its rectangle, corners truncated, in its colour.

#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDrawContext.h"
#include "ui/RectangleItem.h"

#include <gtest/gtest.h>

using engine::Rect;
using testsupport::RecordingDrawContext;

TEST(RectangleItems, FillsTheTruncatedRectangleInItsColour)
{
    // The float arguments are truncated toward zero in the recorded fill: 10.7, 5.2, 20.9 and 8.9
    // become the integer rectangle 10, 5, 20, 8 checked below.
    RefPtr<RectangleItem> r = new RectangleItem(10.7f, 5.2f, 20.9f, 8.9f);
    r->setColor(engine::Color(0.25f, 0.5f, 0.75f, 0.8f));
    r->setPosition(100.0f, 200.0f);
    RecordingDrawContext ctx;
    ctx.pushState();
    // Both draw and drawContent run inside one pushed state, yet exactly one fill is expected, so
    // the two calls together record a single fill.
    r->draw(&ctx);
    r->drawContent(&ctx);
    ctx.popState();
    const auto fills = ctx.fills();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, Rect<int>(10, 5, 20, 8));
    // The position is kept as the fill's origin rather than added into the rectangle, which stays
    // at 10, 5.
    EXPECT_EQ(fills[0].origin, engine::Vector2<float>(100.0f, 200.0f));
    EXPECT_EQ(fills[0].color, engine::Color(0.25f, 0.5f, 0.75f, 0.8f));
    EXPECT_EQ(r->getClassName(), "RectangleItem");
}

TEST(RectangleItems, IsVisibleAndNeverHit)
{
    RefPtr<RectangleItem> r = new RectangleItem(0, 0, 800, 600);
    EXPECT_TRUE(r->getEffectiveSubtreeFlags() & engine::Component::FLAG_VISIBLE);
    // Even once marked interactive, a point well inside the 800 by 600 area is expected to hit
    // nothing.
    r->setFlags(engine::Component::FLAG_INTERACTIVE);
    r->updateBounds();
    engine::Vector2<float> p(10.0f, 10.0f);
    EXPECT_EQ(r->hitTest(engine::Component::FLAG_VISIBLE, p), nullptr);
    // updateBounds is expected to leave the bounds-dirty flag cleared in the subtree flags.
    EXPECT_FALSE(r->getSubtreeFlags() & engine::Component::FLAG_BOUNDS_DIRTY);
}
