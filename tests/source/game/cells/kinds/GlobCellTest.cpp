// The acid and star globs on the level's board: their spit on the
// level's turns after their spawn sickness, never in a click frenzy; the
// debug click as a turn; never settled, fixed or switched.
#include "source/data/DataAccess.h"
#include "source/game/cells/kinds/CAcidGlobCell.h"
#include "source/game/cells/kinds/CStarGlobCell.h"
#include "source/tools/VornhelmDebugManager.h"
#include "tests/support/game/KindsBoard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds both glob classes to the kinds board and lets each host paths, so a glob can sit in a pot
// with a path such as "03" and keep a segment.
class GlobCell : public testsupport::KindsBoard {
protected:
    GlobCell()
    {
        // The stars taken are read off the recording HUD.
        recordHud();
        // Two filled stars are the supply a star glob takes from; the three-take test depends on
        // exactly two, so two fly and the HUD empties.
        hud.filledStars = 2;
        for (const char* type : {"acidglob", "starglob"}) {
            CellClass* glob = addCellClass(type, type);
            glob->canHostPaths = true;
        }
    }
    // Yields null when the cell at (0, 0) is not a CNormalCell.
    CNormalCell* glob() { return dynamic_cast<CNormalCell*>(cellAt(0, 0)); }
    // What the globs spat so far: acid flights and star takes.
    size_t spits() const { return gameMgr.acidSpits.size() + hud.starsTaken.size(); }
};

TEST_F(GlobCell, EachSpitsAfterItsSpawnSicknessButNeverInAFrenzy)
{
    // Each row gives a glob class, its spawn sickness and the running spit count after four turns.
    // With "0", turns one and two spit, turn three falls in a frenzy and turn four spits: {1, 2,
    // 2, 3}. With "2", the first two turns only count the sickness down, the third is in a frenzy
    // and the fourth spits: {0, 0, 0, 1}.
    const struct {
        const char* type;
        const char* sickness;
        std::vector<size_t> spat;  // after each of four turns
    } rows[] = {{"acidglob", "0", {1, 2, 2, 3}}, {"acidglob", "2", {0, 0, 0, 1}},
                {"starglob", "0", {1, 2, 2, 3}}, {"starglob", "2", {0, 0, 0, 1}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.sickness);
        // Set before putNew, because only a cell spawned after start picks up spawn sickness; the
        // board's first cells start without it.
        findDataItemAs<CellClass>(row.type)->attributes.set("spawnsicknessturns", row.sickness);
        // A fresh board class per row, since place appends to the layout and would otherwise stack
        // on the previous row's pots.
        boardClass = new GameboardClass;
        place(0, 0, "normal", "03");
        start();
        putNew(0, 0, row.type, "03");
        run(0.1f);
        // Clears anything recorded while the board ran, so each row counts from zero.
        gameMgr.acidSpits.clear();
        hud.starsTaken.clear();
        std::vector<size_t> spat;
        for (int turn = 0; turn < 4; ++turn) {
            if (turn == 2)  // the third turn falls in a frenzy
                startFrenzy();
            else
                resumePlay();
            glob()->takeTurn();
            spat.push_back(spits());
        }
        EXPECT_EQ(spat, row.spat);
    }
}

// One turn of a glob with no sickness gives exactly one acid flight, whose text is empty and whose
// position equals the glob's world position.
TEST_F(GlobCell, TheAcidFliesFromTheGlobWithAnEmptyText)
{
    place(0, 0, "acidglob", "03");
    start();
    run(0.1f);
    glob()->takeTurn();
    ASSERT_EQ(gameMgr.acidSpits.size(), 1u);
    EXPECT_EQ(gameMgr.acidSpits[0].flight, "");
    EXPECT_EQ(gameMgr.acidSpits[0].position.x, glob()->getWorldPosition().x);
    EXPECT_EQ(gameMgr.acidSpits[0].position.y, glob()->getWorldPosition().y);
}

// With eatnumstars 3 and two filled stars, three takes are recorded but only two stars fly and
// none stay filled; eatnumstars 0 then adds no take.
TEST_F(GlobCell, ThreeTakesFromTwoStarsTakeBothAndZeroTakesNone)
{
    CellClass* starglob = findDataItemAs<CellClass>("starglob");
    starglob->attributes.set("eatnumstars", "3");
    place(0, 0, "starglob", "03");
    start();
    run(0.1f);
    glob()->takeTurn();
    EXPECT_EQ(hud.starsTaken.size(), 3u);
    EXPECT_EQ(hud.starsFlown, 2);
    EXPECT_EQ(hud.filledStars, 0);
    starglob->attributes.set("eatnumstars", "0");
    glob()->takeTurn();
    EXPECT_EQ(hud.starsTaken.size(), 3u);
}

// With debug actions allowed and ctrl held, a click counts as a turn. The first click only brings
// a sickness of 1 down to 0, with no spit and the glob still idle; the second spits. Once ctrl is
// released, a click adds no spit.
TEST_F(GlobCell, ADebugClickIsATurnAndASickGlobOnlyCountsDown)
{
    findDataItemAs<CellClass>("acidglob")->attributes.set("spawnsicknessturns", "1");
    place(0, 0, "normal", "03");
    start();
    putNew(0, 0, "acidglob", "03");
    run(0.1f);
    RefPtr<VornhelmDebugManager> debug = new VornhelmDebugManager(nullptr);
    debug->debugActionsAllowed = true;
    debug->ctrlDown = true;
    glob()->click(false);
    EXPECT_TRUE(gameMgr.acidSpits.empty());
    EXPECT_EQ(glob()->getSpawnSicknessTurns(), 0);
    EXPECT_TRUE(glob()->isIdle());  // not turned
    glob()->click(false);
    EXPECT_EQ(gameMgr.acidSpits.size(), 1u);
    debug->ctrlDown = false;
    glob()->click(false);  // an ordinary click turns it
    EXPECT_FALSE(glob()->isIdle());
    EXPECT_EQ(gameMgr.acidSpits.size(), 1u);
    debug = nullptr;
    releaseVornhelmDebugManager();
}

// A star glob that has run half a second still reports not settled, not fixed and not switchable,
// and has no dynamic path host but keeps its path segment.
TEST_F(GlobCell, AGlobIsNeverSettledNorFixedNorSwitchedAndKeepsItsPath)
{
    place(0, 0, "starglob", "03");
    start();
    run(0.5f);
    EXPECT_FALSE(glob()->isSettled(-10));
    EXPECT_FALSE(glob()->isFixed());
    EXPECT_FALSE(glob()->canSwitch());
    EXPECT_EQ(glob()->asDynamicPathHost(), nullptr);
    EXPECT_NE(glob()->getSegment(), nullptr);
}

} // namespace
