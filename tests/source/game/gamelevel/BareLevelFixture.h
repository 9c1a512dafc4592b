// A normal level of a bare class for the tests of its paths and states:
// the level made on a fresh dataset stack whose set holds an unlock-processor
// class "default" (its slot makes StubUnlockProcessors, kept in
// processors.made), the stand-in game manager and HUD, a host that records the
// building calls the level makes, and stub cells registered with the level
// (their energy passes, turns and clicks go to one journal). No screen, board
// or meter unless a test adds them.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/GameLevelClass.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/game/ILevelHost.h"
#include "source/game/gamelevel/GameLevel.h"
#include "source/game/gamelevel/GameLevelStates.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/game/StandInGameMgr.h"
#include "tests/support/game/StandInHud.h"
#include "tests/support/game/StubCell.h"
#include "tests/support/game/StubProcessorMaker.h"

#include <string>
#include <vector>

namespace gameleveltest {

// The chapter's side of a level, as far as these tests need it: every
// building call, in order ("darkness <value> <keepFloor> <keepCap>",
// "progress <fraction>", "reset", "fund <tier> <rank>").
class RecordingLevelHost : public engine::Object, public ILevelHost {
public:
    void setBuildingTier(const std::string& name) override { tier = name; }
    void getTierRanks(std::vector<RankRecord>& out) override { out = ranks; }
    void fundBuildingTier(const std::string& rank) override { calls.push_back("fund " + tier + " " + rank); }
    void setLevelValue(const std::string&, int) override {}
    bool getLevelValue(const std::string&, int&) override { return false; }
    void setBuildingDarkness(float value, bool keepFloor, bool keepCap) override
    {
        calls.push_back("darkness " + std::to_string(value) + " " + std::to_string(keepFloor) + " " +
                        std::to_string(keepCap));
    }
    void setBuildProgress(float fraction) override { calls.push_back("progress " + std::to_string(fraction)); }
    void advanceFinalBuild(float) override {}
    void resetBuilding() override { calls.push_back("reset"); }
    void registerBuildingComponent(const std::string&, const std::string&, int) override {}

    std::vector<std::string> calls;
    // The tier set last and the ranks getTierRanks hands out.
    std::string tier;
    std::vector<RankRecord> ranks;
};

class BareLevelFixture : public testsupport::HeadlessEngineTest {
protected:
    BareLevelFixture()
    {
        data->push(set, "level data");
        levelClass->levelName = "l1t";
        // Endpoints would go to pots of this tag: the bare level has none.
        levelClass->endpointSpawnTags = {"__bare"};
        manager.hud = hud.get();
        // As attachHud sets it from the class: play goes on below the goal.
        hud->coinGoal = levelClass->coinsToComplete;
        level = new GameLevel(levelClass.get());
        level->host = host.get();
        level->hud = hud.get();
    }
    ~BareLevelFixture() override { level = nullptr; }

    // A stub cell registered with the level, as spawnCell registers the
    // cells it makes.
    testsupport::StubCell* addCell(const std::string& name, bool energy)
    {
        testsupport::StubCell::Kind kind;
        kind.name = name;
        kind.energy = energy;
        RefPtr<testsupport::StubCell> cell = new testsupport::StubCell(nullptr, kind);
        cell->journal = &journal;
        cells.push_back(cell);
        level->registerCell(cell.get());
        return cell.get();
    }
    static PathSegmentList pathOf(testsupport::StubCell* cell) { return {cell->segment.get()}; }

    testsupport::ScopedDataSetStack data;
    RefPtr<DataSet> set = new DataSet("level data", false);
    testsupport::ScopedFactorySlots slots;
    testsupport::StubProcessorMaker processors{set.get(), slots};
    RefPtr<GameLevelClass> levelClass = new GameLevelClass;
    RefPtr<testsupport::StandInHud> hud = new testsupport::StandInHud;
    testsupport::StandInGameMgr manager;
    RefPtr<RecordingLevelHost> host = new RecordingLevelHost;
    std::vector<std::string> journal;
    std::vector<RefPtr<testsupport::StubCell>> cells;
    RefPtr<GameLevel> level;
};

} // namespace gameleveltest
