// The siren on the level's board: its song on the level's turns, the meter's
// singers it joins and leaves, and what ends a song early.
#include "source/data/DataAccess.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/game/board/PathLengthMeter.h"
#include "source/game/cells/kinds/CSirenCell.h"
#include "tests/support/TestSurface.h"
#include "tests/support/game/KindsBoard.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class SirenCell : public testsupport::KindsBoard {
protected:
    SirenCell()
    {
        CellClass* siren = addCellClass("siren", "siren");
        siren->canHostPaths = true;
        siren->attributes.set("songsound", "sirensong");
        theme->addSurface("lamp", lamp.get());
        // The meter drains with time on a settled board without endpoints.
        levelClass->desiredEndpoints = 0;
    }

    // Sirens at (0, 0) and up; the board settles.
    void startWith(int sirens)
    {
        for (int row = 0; row < sirens; ++row)
            place(0, row, "siren", "03");
        start();
        run(0.1f);
    }
    CSirenCell* siren(int row) { return dynamic_cast<CSirenCell*>(cellAt(0, row)); }
    // The level's turn, as an unlocked network brings it: every cell of the
    // level, once, in a frame of no time on a settled board (else in the
    // frames until it has settled).
    void turn()
    {
        const int before = level->turnCount;
        level->onNetworkUnlocked();
        frame(0.0f);
        for (int frames = 0; frames < 50 && level->turnCount == before; ++frames)
            frame(0.01f);
        ASSERT_EQ(level->turnCount, before + 1);
    }
    // A meter with one tier of five ranks, each lasting ten seconds of
    // decay, four of them lit.
    PathLengthMeter* makeMeter(float songMult)
    {
        PathLengthMeterTier tier;
        tier.decay = 0.1f;
        tier.decayGraceTime = 0.0f;
        for (int i = 0; i < 5; ++i) {
            PathLengthMeterLevel rank;
            rank.image = "lamp";
            tier.levels.push_back(rank);
        }
        meterClass->tiers = {tier};
        meterClass->sirenSongMult = songMult;
        level->pathMeter = new PathLengthMeter(meterClass.get());
        for (int i = 0; i < 4; ++i)
            level->advancePathMeter();
        return level->getPathLengthMeter();
    }

    RefPtr<testsupport::TestSurface> lamp = new testsupport::TestSurface(8, 8, "lamp");
    RefPtr<PathLengthMeterClass> meterClass = new PathLengthMeterClass;
};

TEST_F(SirenCell, TwoSingingSirensAtOneTripleTheDrain)
{
    startWith(2);
    PathLengthMeter* meter = makeMeter(1.0f);
    run(1.0f, 0.1f);
    const float alone = meter->getCurrentTier()->getFill();
    EXPECT_NEAR(alone, 1.0f, 0.11f);
    turn();
    EXPECT_EQ(meter->getSingerCount(), 2);
    run(1.0f, 0.1f);
    EXPECT_NEAR(meter->getCurrentTier()->getFill() - alone, 3.0f * alone, 0.35f);
    EXPECT_EQ(meter->getCurrentTier()->getRank(), 3);
}

TEST_F(SirenCell, ASongLastsItsTimeAndEachTurnStartsItAgain)
{
    startWith(1);
    turn();
    EXPECT_TRUE(siren(0)->isSinging());
    EXPECT_EQ(played("sirensong"), 1);
    EXPECT_EQ(level->pathMeter->getSingerCount(), 1);
    run(1.5f);
    turn();  // cut and sung again from the start
    EXPECT_EQ(played("sirensong"), 2);
    EXPECT_FLOAT_EQ(siren(0)->getSongTimer(), 2.0f);
    run(1.9f);
    EXPECT_TRUE(siren(0)->isSinging());
    while (siren(0)->isSinging())
        frame(0.02f);
    EXPECT_EQ(level->pathMeter->getSingerCount(), 0);
    // The end of the song keeps the cell unsettled a little longer.
    EXPECT_FALSE(siren(0)->isSettled(-10));
    run(0.1f);
    EXPECT_TRUE(siren(0)->isSettled(-10));
}

TEST_F(SirenCell, AFrenzyTheRewardOrTheLevelsEndStopsTheSongOnTheNextFrame)
{
    const struct {
        const char* what;
        std::function<void()> cause;
    } rows[] = {
        {"frenzy", [this] { startFrenzy(); }},
        {"reward", [this] { siren(0)->startReward("red"); }},
        {"level over", [this] { endPlay(); }},
    };
    startWith(1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        siren(0)->resetToNormal();
        resumePlay();
        turn();
        ASSERT_TRUE(siren(0)->isSinging());
        row.cause();
        siren(0)->update(0.02f);
        EXPECT_FALSE(siren(0)->isSinging());
        EXPECT_EQ(level->pathMeter->getSingerCount(), 0);
        // Nor does it start while the cause lasts (the level itself takes
        // no turns out of play).
        siren(0)->takeTurn();
        EXPECT_FALSE(siren(0)->isSinging());
    }
}

TEST_F(SirenCell, ASickSirenStaysSilentAndNoSongSoundStillSings)
{
    findDataItemAs<CellClass>("siren")->attributes.set("spawnsicknessturns", "1");
    findDataItemAs<CellClass>("siren")->attributes.set("songsound", "");
    startWith(1);
    putNew(0, 0, "siren", "03");
    turn();
    EXPECT_FALSE(siren(0)->isSinging());
    turn();
    EXPECT_TRUE(siren(0)->isSinging());
    EXPECT_EQ(played(""), 0);
}

// The meter keeps singers as plain pointers: a siren popped mid-song must
// leave the set as it goes.
TEST_F(SirenCell, ASirenPoppedMidSongLeavesTheSingers)
{
    startWith(1);
    PathLengthMeter* meter = makeMeter(1.0f);
    turn();
    ASSERT_EQ(meter->getSingerCount(), 1);
    siren(0)->pop();
    run(0.5f);
    EXPECT_EQ(meter->getSingerCount(), 0);
    EXPECT_EQ(level->pathMeter->getSingerCount(), 0);
}

} // namespace
