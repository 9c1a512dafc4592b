// The minotaur on a real board: the charge armed on a turn and run a second
// later, the weighted choice of its direction, the cells it crushes and the
// rubble it leaves, the grace at the end of a charge, an empty pot on the
// way, and a charge that moves the minotaur while only its pot holds it.
#include "source/data/DataAccess.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/cells/kinds/CMinotaurCell.h"
#include "tests/source/game/cells/kinds/CreatureFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class Minotaur : public CreatureFixture {
protected:
    void SetUp() override
    {
        minotaurClass = addCreature("minotaur", "minotaur");
        minotaurClass->canHostPaths = true;
        addCreature("crumblecell", "normal")->canHostPaths = true;
    }

    CMinotaurCell* minotaurAt(int column, int row) { return dynamic_cast<CMinotaurCell*>(cellAt(column, row)); }
    std::string classAt(int column, int row)
    {
        CPathedCell* cell = cellAt(column, row);
        return cell ? cell->getCellClass()->name : "none";
    }
    // The path of the rubble in the pot ("none" when no rubble is there); the
    // board's default path is the straight "03".
    std::string rubblePathAt(int column, int row)
    {
        return classAt(column, row) == "crumblecell" ? pathOf(column, row) : "none";
    }
    int rubbleCount() { return level->countCellsOfClass(findDataItemAs<CellClass>("crumblecell")); }
    // A minotaur at (0, 0) under one crushable cell, its charge armed.
    CMinotaurCell* armedUnderOneCell()
    {
        place(0, 0, "minotaur", "03");
        place(0, 1, "normal", "03");
        start();
        CMinotaurCell* minotaur = minotaurAt(0, 0);
        minotaur->takeTurn();
        return minotaur;
    }
    // A charge from its turn until the minotaur is idle again.
    void charge(CMinotaurCell* minotaur)
    {
        minotaur->takeTurn();
        run(3.0f, 1.0f / 30.0f);
    }

    CellClass* minotaurClass = nullptr;
};

TEST_F(Minotaur, ArmsOnItsTurnAndChargesASecondLater)
{
    CMinotaurCell* minotaur = armedUnderOneCell();
    EXPECT_TRUE(conditionOn(minotaur, "abouttocrush"));
    EXPECT_EQ(played("minotaurabouttocrush"), 1);
    run(0.96f);
    EXPECT_EQ(stateOf(minotaur), "Idle");
    run(0.06f);
    EXPECT_EQ(stateOf(minotaur), "Crushing");
    EXPECT_TRUE(conditionOn(minotaur, "crushing"));
    EXPECT_FALSE(conditionOn(minotaur, "abouttocrush"));
    EXPECT_EQ(level->pendingCells.count(minotaur), 1u);
}

TEST_F(Minotaur, WithNothingToCrushItChargesUpAndLandsAtOnce)
{
    place(0, 0, "minotaur", "03");
    start();
    CMinotaurCell* minotaur = minotaurAt(0, 0);
    charge(minotaur);
    EXPECT_EQ(minotaur->getLastDirection(), Direction::up);
    EXPECT_EQ(played("land"), 1);
    EXPECT_EQ(minotaurAt(0, 0), minotaur);
    EXPECT_EQ(stateOf(minotaur), "Idle");
    EXPECT_EQ(rubbleCount(), 0);
}

// Three crushable cells in a row to the lower right (2) and one to the
// upper left (5): over seeded draws direction 2 wins three times as often.
TEST_F(Minotaur, WeighsEachDirectionByTheCrushableCellsInARow)
{
    place(2, 3, "minotaur", "03");
    place(3, 3, "normal", "03");
    place(4, 2, "normal", "03");
    place(5, 2, "normal", "03");
    place(1, 4, "normal", "03");
    start();
    CMinotaurCell* minotaur = minotaurAt(2, 3);
    std::map<int, int> picks;
    for (int i = 0; i < 4000; ++i) {
        minotaur->setLastDirection(Direction::none);
        ++picks[minotaur->chooseChargeDirection().side()];
    }
    ASSERT_EQ(picks.size(), 2u);
    const float ratio = static_cast<float>(picks[2]) / static_cast<float>(picks[5]);
    EXPECT_NEAR(ratio, 3.0f, 0.3f);
}

// The way back weighs 0.1 and is not walked; a row ends at a cell the
// minotaur cannot crush.
TEST_F(Minotaur, TheWayBackWeighsATenthAndARowEndsAtAnUncrushableCell)
{
    addCreature("granite", "normal")->minotaurCrushable = false;
    place(2, 3, "minotaur", "03");
    place(1, 3, "normal", "03");   // direction 4
    place(3, 3, "normal", "03");   // direction 2
    place(4, 2, "granite", "03");
    place(5, 2, "normal", "03");
    start();
    CMinotaurCell* minotaur = minotaurAt(2, 3);
    minotaur->setLastDirection(Direction::fromSide(1));
    minotaur->chooseChargeDirection();
    EXPECT_TRUE(engine().logContains("Found Last Direction 4, relative weight =0.100000"));
    EXPECT_FALSE(engine().logContains("Direction 4, relative weight =1"));
    EXPECT_TRUE(engine().logContains("Direction 2, relative weight =1.000000"));
}

// A crushed cell whose path joins two sides or more leaves rubble with its
// path; one with a single side leaves rubble with the default path.
TEST_F(Minotaur, RubbleKeepsAPathOfTwoSidesOrMore)
{
    place(0, 0, "minotaur", "03");
    place(0, 1, "normal", "14");
    place(0, 2, "normal", "0");
    place(0, 3, "normal", "025");
    start();
    charge(minotaurAt(0, 0));
    const std::vector<std::string> rubble = {rubblePathAt(0, 0), rubblePathAt(0, 1), rubblePathAt(0, 2)};
    EXPECT_EQ(rubble, (std::vector<std::string>{"14", "03", "025"}));
    EXPECT_EQ(played("minotaurcrushedme"), 3);
    const std::vector<std::string> column = {classAt(0, 0), classAt(0, 1), classAt(0, 2), classAt(0, 3)};
    EXPECT_EQ(column, (std::vector<std::string>{"crumblecell", "crumblecell", "crumblecell", "minotaur"}));
}

// After its last crush the minotaur runs on to the pot's centre and tries
// three more steps there before it lands.
TEST_F(Minotaur, TriesThreeStepsAtTheCentreBeforeItLands)
{
    CMinotaurCell* minotaur = armedUnderOneCell();
    int stepsAtCentre = 0;
    // The charge goes up into (0, 1), where the minotaur lands.
    for (int i = 0; i < 120 && played("land") == 0; ++i) {
        frame(1.0f / 30.0f);
        if (minotaurAt(0, 1) == minotaur && stateOf(minotaur) == "Crushing" &&
            minotaur->getPosition() == engine::Vector2<float>(0.0f, 0.0f))
            ++stepsAtCentre;
    }
    EXPECT_EQ(played("land"), 1);
    // Two failed steps keep the charge going; the third ends it.
    EXPECT_EQ(stepsAtCentre, 2);
    EXPECT_EQ(minotaurAt(0, 1), minotaur);
    EXPECT_EQ(stateOf(minotaur), "Idle");
}

// The charge runs through an empty pot, leaving rubble with the default
// path behind it, and crushes the cell beyond.
TEST_F(Minotaur, RunsThroughAnEmptyPotLeavingDefaultRubble)
{
    place(0, 3, "minotaur", "03");
    place(1, 3, "normal", "03");
    place(2, 2, "normal", "14");
    start();
    at(1, 3)->popContents();
    run(0.1f);
    ASSERT_EQ(at(1, 3)->getContents(), nullptr);
    charge(minotaurAt(0, 3));
    EXPECT_EQ(classAt(2, 2), "minotaur");
    EXPECT_EQ(classAt(1, 3), "crumblecell");
    EXPECT_EQ(classAt(0, 3), "crumblecell");
    EXPECT_EQ(rubblePathAt(0, 3), "03");
    EXPECT_EQ(rubblePathAt(1, 3), "14");
}

// The pot a charge leaves lets go of the minotaur before the next pot
// takes it; a minotaur that only its pot holds must live through that
// (run under the address sanitizer).
TEST_F(Minotaur, AChargeHeldOnlyByItsPotSurvivesMovingFromPotToPot)
{
    place(0, 0, "minotaur", "03");
    place(0, 1, "normal", "03");
    place(0, 2, "normal", "03");
    start();
    CMinotaurCell* minotaur = minotaurAt(0, 0);
    ASSERT_EQ(minotaur->getRefCount(), 1);
    charge(minotaur);
    EXPECT_EQ(minotaurAt(0, 2), minotaur);
    EXPECT_EQ(minotaur->getRefCount(), 1);
    EXPECT_EQ(stateOf(minotaur), "Idle");
    EXPECT_EQ(level->pendingCells.count(minotaur), 0u);
}

} // namespace
