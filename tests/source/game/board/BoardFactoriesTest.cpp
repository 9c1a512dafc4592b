// The board's registration: after it, the board class and the two pool
// classes make the board's own runtime objects, each keeping its class.
#include "source/game/board/BoardFactories.h"

#include "engine/RefPtr.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/GameboardClass.h"
#include "source/data/PathIDPoolClass.h"
#include "source/game/board/CellSpawningPool.h"
#include "source/game/board/Gameboard.h"
#include "source/game/board/PathIDPool.h"
#include "tests/support/ExpectMade.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedFactorySlots.h"

#include <gtest/gtest.h>

using testsupport::expectMade;

namespace {

class BoardFactoriesTest : public testsupport::HeadlessEngineTest {};

TEST_F(BoardFactoriesTest, TheBoardAndItsPoolsComeFromTheirClasses)
{
    // Empties the factory slots of the three classes used here, so that whatever this test sees
    // comes only from registerBoardFactories.
    testsupport::ScopedFactorySlots restore;
    restore.empty<GameboardClass>();
    restore.empty<CellSpawningPoolClass>();
    restore.empty<PathIDPoolClass>();
    RefPtr<GameboardClass> boardClass = new GameboardClass;
    EXPECT_EQ(boardClass->createInstance(nullptr), nullptr) << "an empty slot makes nothing";

    registerBoardFactories();
    // expectMade checks that each class now yields an object of its own runtime type that keeps
    // the class it came from.
    expectMade<Gameboard>(boardClass.get());
    RefPtr<CellSpawningPoolClass> cellPool = new CellSpawningPoolClass;
    expectMade<CellSpawningPool>(cellPool.get());
    RefPtr<PathIDPoolClass> pathPool = new PathIDPoolClass;
    expectMade<PathIDPool>(pathPool.get());
}

} // namespace
