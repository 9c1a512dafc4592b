// The spinner on the level's board: it turns by itself until a
// click, pauses, shakes to its countdown in the last seconds of the pause and
// spins again; a click while it turns is swallowed (right) or doubled (left);
// the meter's count freezes it.
#include "engine/Component.h"
#include "source/data/DataAccess.h"
#include "source/game/cells/kinds/CSpinnerCell.h"
#include "tests/support/game/KindsBoard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SpinnerCell : public testsupport::KindsBoard {
protected:
    SpinnerCell()
    {
        CellClass* spinner = addCellClass("spinner", "spinner");
        spinner->canHostPaths = true;
        spinner->rotateSpeed = 10.0f;  // a side in about 0.1 s
        place(0, 0, "spinner", "03");
    }
    CSpinnerCell* spinner() { return dynamic_cast<CSpinnerCell*>(cellAt(0, 0)); }
    bool turning() { return !spinner()->isIdle(); }
    int orientation() { return spinner()->getOrientation().value; }
};

TEST_F(SpinnerCell, ItSpinsUntilClickedPausesFiveSecondsAndShakesForTheLastTwo)
{
    start();
    run(0.05f);
    ASSERT_NE(spinner(), nullptr);
    EXPECT_TRUE(turning());
    EXPECT_TRUE(spinner()->isKeepRotating());
    EXPECT_TRUE(spinner()->isSpinningShown());
    // The sides it turns are taken when its turn ends.
    const int before = orientation();
    run(0.3f);
    EXPECT_TRUE(turning());

    spinner()->click(true);
    EXPECT_FALSE(spinner()->isKeepRotating());
    EXPECT_FALSE(spinner()->isSpinningShown());
    EXPECT_FLOAT_EQ(spinner()->getPauseTimer(), 5.0f);
    run(0.2f);  // the side in progress ends
    EXPECT_FALSE(turning());
    EXPECT_NE(orientation(), before);  // side after side

    // Still until 3 s after the click, then shaking and unsettled.
    run(2.7f);
    EXPECT_FALSE(spinner()->isShaking());
    EXPECT_EQ(played("spinnercountdown"), 0);
    run(0.2f);
    EXPECT_TRUE(spinner()->isShaking());
    EXPECT_FALSE(spinner()->isSettled(0));
    EXPECT_EQ(played("spinnercountdown"), 1);
    EXPECT_FALSE(turning());
    run(1.8f);
    EXPECT_TRUE(spinner()->isShaking());
    EXPECT_FALSE(turning());
    // Five seconds after the click it spins again, shaking no more.
    run(0.2f);
    EXPECT_FALSE(spinner()->isShaking());
    EXPECT_TRUE(turning());
    EXPECT_TRUE(spinner()->isSpinningShown());
    EXPECT_EQ(played("spinnercountdown"), 1);
    const engine::Component* under = spinner()->getLayerItem(0);
    EXPECT_EQ(under->getPosition().x, 0.0f);
    EXPECT_EQ(under->getPosition().y, 0.0f);
}

// A click on a turning spinner, at the same moment of the same spin: the
// right button would add a side and is swallowed; the left one takes back
// the side in progress and one more, so it ends two sides short.
TEST_F(SpinnerCell, ARightClickWhileTurningIsSwallowedAndALeftOneDoubled)
{
    const struct {
        bool right;
        int tally;  // turns the level counts for the click
    } rows[] = {{true, 0}, {false, 2}};
    std::vector<int> stoppedAt;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.right ? "right" : "left");
        boardClass = new GameboardClass;
        place(0, 0, "spinner", "03");
        start();
        run(0.25f);
        ASSERT_TRUE(turning());
        const int tally = level->getTally();
        spinner()->click(row.right);
        EXPECT_EQ(level->getTally() - tally, row.tally);
        run(0.5f);
        EXPECT_FALSE(turning());
        stoppedAt.push_back(orientation());
    }
    EXPECT_EQ((stoppedAt[0] - stoppedAt[1] + 6) % 6, 2);
}

// A pause shorter than the shake shakes from the click on, but the
// countdown only starts when the shake is entered from above; without
// visible shake the spinner still counts as unsettled while it shakes.
TEST_F(SpinnerCell, AShortPauseShakesAtOnceWithoutTheCountdownAndAStillShakeStillUnsettles)
{
    CellClass* spinnerClass = findDataItemAs<CellClass>("spinner");
    spinnerClass->attributes.set("clickpausetime", "1");
    spinnerClass->attributes.set("shakemagnitude", "0");
    start();
    run(0.05f);
    spinner()->click(true);
    run(0.2f);
    EXPECT_TRUE(spinner()->isShaking());
    EXPECT_FALSE(spinner()->isSettled(0));
    EXPECT_EQ(played("spinnercountdown"), 0);
    const engine::Component* over = spinner()->getLayerItem(2);
    EXPECT_EQ(over->getPosition().x, 0.0f);
    EXPECT_EQ(over->getPosition().y, 0.0f);
    run(1.0f);
    EXPECT_TRUE(turning());
}

TEST_F(SpinnerCell, OnceItAdvancedTheMeterItNeitherSpinsNorShakesNorPauses)
{
    start();
    run(0.05f);
    spinner()->click(true);
    run(0.5f);
    spinner()->advancePathMeter();
    const float paused = spinner()->getPauseTimer();
    run(6.0f);
    EXPECT_FLOAT_EQ(spinner()->getPauseTimer(), paused);
    EXPECT_FALSE(turning());
    EXPECT_FALSE(spinner()->isShaking());
}

} // namespace
