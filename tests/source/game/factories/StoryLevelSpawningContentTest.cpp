// The story's own levels placing cells, with the game's data: a cell that
// takes over another's place (the bonus cell a time cell turns into, the
// rubble a minotaur leaves) keeps the old cell's path whatever the level's
// path limits say, new endpoints come only into the pots the board tags for
// them, a level's own spawning pools come before its board's, creatures left
// alone never fill the pots its specials and time cells go to, a hero level
// whose board gets no endpoints still ends by its sun, and a level let go
// while its board fades out goes with the game. The level is the game's
// own, on its own board and cells, hosted by a stand-in chapter with the
// recording HUD.
#include "engine/Random.h"
#include "source/data/CellClass.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/GameboardClass.h"
#include "source/data/GameLevelClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/game/FadingLevels.h"
#include "source/game/board/CellSpawningPool.h"
#include "source/game/board/Gameboard.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/IPot.h"
#include "source/game/board/IPotContents.h"
#include "source/game/board/PathID.h"
#include "source/game/gamelevel/GameLevel.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "tests/support/game/StandInChapter.h"
#include "tests/support/game/StandInGameMgr.h"
#include "tests/support/game/StandInHud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class StoryLevelContent : public datatest::GameContent {
protected:
    StoryLevelContent()
    {
        // The stand-in is the fixture's member: a level holding it for a
        // frame must not be the last to let go of it.
        hud.addRef();
    }
    ~StoryLevelContent() override
    {
        gameMgr.level = nullptr;
        if (level && level->getLevelScreen())
            level->detachHud(&hud);
        level = nullptr;
        made.clear();
    }

    // The story level of the chapter (the chapter keeps its levels in a set
    // of its own), made but not started.
    bool makeLevel(const std::string& chapterName, const std::string& levelName)
    {
        VornhelmChapterClass* chapterClass = findDataItemAs<VornhelmChapterClass>(chapterName);
        if (!chapterClass || !chapterClass->privateLevels)
            return false;
        levelClass = findDataItemAs<GameLevelClass>(levelName, chapterClass->privateLevels.get());
        if (!levelClass)
            return false;
        level = new GameLevel(levelClass);
        gameMgr.level = level.get();
        return true;
    }
    // Starts the level on its board, frames of 0.05 s until it plays.
    bool startLevel()
    {
        level->attachHud(&hud);
        level->startLevel(static_cast<ILevelHost*>(chapter.get()));
        for (int frames = 0; frames < 400 && !level->isPlaying(); ++frames)
            frame(0.05f);
        return level->isPlaying() && level->getBoard();
    }
    void frame(float dt)
    {
        engine().advanceTicks(static_cast<int64_t>(dt * 1000.0f));
        level->update(dt);
    }
    // A cell of the class made by the level with the path spec, kept here;
    // through the level's limits when limited (as the minotaur asks for its
    // rubble), else as the time cell pass makes its bonus cell.
    IGameCell* spawn(const std::string& cellClass, const std::string& path, bool limited)
    {
        IGameCell* cell = limited ? level->spawnLimitedCell(cellClass, "normal", path, false)
                                  : level->spawnCell(cellClass, "normal", path);
        if (cell)
            made.push_back(cell);
        return cell;
    }
    // The path a cell was made with (a cell off the board has no active one).
    static std::string pathOf(IGameCell* cell)
    {
        IPathHost* host = cell ? cell->asPathHost() : nullptr;
        ICellPathSegment* segment = host ? host->getSegment() : nullptr;
        return segment ? segment->getPathID().text() : "none";
    }
    static IGameCell* cellIn(IPot* pot)
    {
        IPotContents* contents = pot->getContents();
        return contents ? contents->asGameCell() : nullptr;
    }
    void endLevel()
    {
        gameMgr.level = nullptr;
        level->detachHud(&hud);
        level = nullptr;
        made.clear();
    }
    static bool tagged(IPot* pot, const std::string& tag)
    {
        const std::vector<std::string>& tags = pot->getSpawnTags();
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    }

    // Cells made outside the board live longer than the level, which keeps
    // them registered.
    std::vector<RefPtr<IGameCell>> made;
    testsupport::StandInHud hud;
    testsupport::StandInGameMgr gameMgr;
    RefPtr<testsupport::StandInChapter> chapter = new testsupport::StandInChapter;
    GameLevelClass* levelClass = nullptr;
    RefPtr<GameLevel> level;
};

// The levels allow six straights at a time; a bonus cell (made from a time
// cell in its place) and a minotaur's rubble took the old cell's straight
// through that limit, which refused it fifty times, logged "COULD NOT FIND
// PATHID THAT IS NOT LIMITED" and turned the straight into the fallback bend
// under the player's eyes.
TEST_P(StoryLevelContent, RegressionABonusCellAndRubbleKeepTheStraightTheLevelsStraightLimitIsFullOf)
{
    engine::srand(303);
    struct Case {
        const char* cellClass;
        const char* chapter;
        const char* level;
        bool limited;  // made through the level's cell limits, as the minotaur makes its rubble
    };
    const CellClass* minotaur = findDataItemAs<CellClass>("minotaur");
    ASSERT_NE(minotaur, nullptr);
    ASSERT_EQ(minotaur->attributes.getString("rubblecellclass", ""), "crumblecell");
    const Case cases[] = {
        {"bonuscell", "ch1", "l1b", false},
        {"crumblecell", "ch2", "l2c", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cellClass) + " in " + c.level);
        ASSERT_TRUE(makeLevel(c.chapter, c.level));
        ASSERT_EQ(levelClass->pathIdLimits.count("03"), 1u);
        ASSERT_TRUE(startLevel());
        // Straights on the board (beside those it has) up to the level's
        // limit; a path counts once its cell is idle in its pot.
        for (Gameboard::PotIterator it = level->getBoard()->potsBegin(true);
             !it.atEnd() && !level->isPathIDLimited(PathID("03")); ++it) {
            IPot* pot = *it;
            IGameCell* old = pot ? cellIn(pot) : nullptr;
            if (!old || old->asEnergyCell() || !old->canSwitch())
                continue;
            IGameCell* straight = level->spawnCell("normal", "normal", "03");
            ASSERT_EQ(pathOf(straight), "03");
            pot->asHostPot()->switchContentsNow(straight->asPotContents());
            for (int i = 0; i < 50 && !straight->asPathHost()->getActiveSegment(); ++i)
                frame(0.02f);
        }
        ASSERT_TRUE(level->isPathIDLimited(PathID("03")));
        // The limit is full: a new plain straight is refused.
        ASSERT_EQ(pathOf(spawn("normal", "03", false)), levelClass->fallbackPathId);
        ASSERT_TRUE(engine().logContains("COULD NOT FIND PATHID THAT IS NOT LIMITED")) << engine().getLog();
        engine().clearLog();

        for (const char* straight : {"03", "14", "25"})
            EXPECT_EQ(pathOf(spawn(c.cellClass, straight, c.limited)), straight);
        EXPECT_EQ(engine().getLog(), "");
        endLevel();
    }
}

// A story level places new endpoints on the pots its board tags
// "endpoint": the corners and the pots beside the plug are not among them
// (an endpoint there can hardly be joined).
TEST_P(StoryLevelContent, RegressionNewEndpointsNeverComeIntoTheBoardsUntaggedPots)
{
    engine::srand(555);
    struct Case {
        const char* chapter;
        const char* level;
    };
    for (const Case& c : {Case{"ch1", "l1c"}, Case{"ch2", "l2b"}}) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(makeLevel(c.chapter, c.level));
        ASSERT_EQ(levelClass->endpointSpawnTags, (std::set<std::string>{"endpoint"}));
        ASSERT_TRUE(startLevel());
        Gameboard* board = level->getBoard();
        // The untagged pots are there and hold cells an endpoint could take.
        int untaggedWithCells = 0;
        for (Gameboard::PotIterator it = board->potsBegin(true); !it.atEnd(); ++it)
            if (IPot* pot = *it; pot && !tagged(pot, "endpoint") && pot->getContents())
                ++untaggedWithCells;
        ASSERT_GT(untaggedWithCells, 0);

        int placed = 0;
        for (int round = 0; round < 30; ++round) {
            level->spawnEndpoints();
            for (IGameCell* endpoint : level->energyCells) {
                IPotContents* contents = endpoint->asPotContents();
                IPot* pot = contents ? contents->getPot() : nullptr;
                if (!pot)
                    continue;
                ++placed;
                int column = 0, row = 0;
                pot->getBoardPosition(column, row);
                EXPECT_TRUE(tagged(pot, "endpoint"))
                    << endpoint->getCellClass()->name << " at " << column << "," << row << " (round " << round << ")";
            }
            // The endpoints go and the board fills their pots again.
            const std::vector<IGameCell*> endpoints(level->energyCells.begin(), level->energyCells.end());
            for (IGameCell* endpoint : endpoints) {
                IPotContents* contents = endpoint->asPotContents();
                IPot* pot = contents ? contents->getPot() : nullptr;
                if (pot && pot->asHostPot())
                    pot->asHostPot()->releaseContents();
            }
            for (int i = 0; i < 40; ++i)
                frame(0.05f);
        }
        EXPECT_GT(placed, 30);
        EXPECT_FALSE(engine().logContains("FATAL")) << engine().getLog();
        endLevel();
    }
}

// Every story level names its own "special" pool (the specials of its
// place in the story), while the boards they play on list the whole mix
// under the same name. The board read only its own list, so every level
// drew the board's specials, path-less cells that wall endpoints off among
// them, and the levels' lists went unread.
TEST_P(StoryLevelContent, RegressionAStoryLevelsOwnSpecialPoolWasIgnoredForTheBoards)
{
    engine::srand(808);
    struct Case {
        const char* chapter;
        const char* level;
    };
    int differingFromTheBoard = 0;
    for (const Case& c : {Case{"ch1", "l1a"}, Case{"ch1", "l1b"}, Case{"ch1", "l1c"}, Case{"ch2", "l2a"},
                          Case{"ch2", "l2b"}, Case{"ch2", "l2c"}}) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(makeLevel(c.chapter, c.level));
        ASSERT_EQ(levelClass->specialSpawningPool, "special");
        const auto own = levelClass->cellSpawningPools.find("special");
        ASSERT_NE(own, levelClass->cellSpawningPools.end());
        ASSERT_TRUE(startLevel());
        Gameboard* board = level->getBoard();
        ASSERT_NE(board->getDataClass(), nullptr);
        const auto boards = board->getDataClass()->cellSpawningPools.find("special");
        if (boards == board->getDataClass()->cellSpawningPools.end() || boards->second != own->second)
            ++differingFromTheBoard;

        const auto& pools = board->getSpawningPools();
        const auto special = pools.find("special");
        ASSERT_NE(special, pools.end());
        ASSERT_NE(special->second, nullptr);
        ASSERT_NE(special->second->getDataClass(), nullptr);
        EXPECT_EQ(special->second->getDataClass()->name, own->second);
        EXPECT_EQ(level->specialPool.get(), special->second.get());
        EXPECT_FALSE(engine().logContains("FATAL")) << engine().getLog();
        endLevel();
    }
    // The fault shows only where the two lists differ: most levels.
    EXPECT_GE(differingFromTheBoard, 4);
}

// A story level drops a special every 20 s of settled play, into a pot
// tagged "__default" whose cell may make way; its time cell spawner needs
// such a pot too. The creatures among the specials cannot make way, and a
// spinner nobody clicks turns for ever, so its path never joins a network
// and it never leaves. Left alone (a slow player, or one who never catches
// them), they piled up until no such pot was left: the spawner logged "spawn
// failed because no potential targets were host pots", no time cell or
// special could come any more, and the board of spinners could not be won.
TEST_P(StoryLevelContent, RegressionCreaturesLeftAlonePiledUpUntilNoPotCouldTakeASpecialOrATimeCell)
{
    engine::srand(4242);
    struct Case {
        const char* chapter;
        const char* level;
    };
    constexpr int kFramesPerMinute = 600;  // of 0.1 s
    constexpr int kMinutes = 30;
    for (const Case& c : {Case{"ch1", "l1b"}, Case{"ch1", "l1c"}, Case{"ch2", "l2a"}, Case{"ch2", "l2b"},
                          Case{"ch2", "l2c"}}) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(makeLevel(c.chapter, c.level));
        ASSERT_TRUE(levelClass->specialSpawnPoolIsTimed);
        ASSERT_TRUE(startLevel());
        const auto filed = level->spawnTagMap.find("__default");
        ASSERT_NE(filed, level->spawnTagMap.end());
        const std::vector<IPot*> pots = filed->second;
        ASSERT_GE(pots.size(), 10u);

        int mostStuck = 0;
        for (int frame = 1; frame <= kMinutes * kFramesPerMinute; ++frame) {
            this->frame(0.1f);
            if (frame % 50 != 0)
                continue;
            // The pots a special or a time cell may go to now, and the cells
            // on the board that no special may replace (endpoints aside).
            int free = 0;
            for (IPot* pot : pots)
                if (IGameCell* cell = cellIn(pot); cell && cell->canSwitch())
                    ++free;
            int stuck = 0;
            for (IGameCell* cell : level->allCells)
                if (!cell->asEnergyCell() && !cell->canSwitch())
                    ++stuck;
            mostStuck = std::max(mostStuck, stuck);
            ASSERT_GT(free, 0) << "after " << frame / kFramesPerMinute << " min: " << stuck
                               << " cells that cannot make way";
        }
        // The creatures did come: the board held some at a time.
        EXPECT_GE(mostStuck, 2);
        EXPECT_FALSE(engine().logContains("FATAL")) << engine().getLog();
        endLevel();
    }
}

// A level its chapter let go keeps itself alive while its board fades out,
// and only the engine's update ended that. A game that ended within that
// second (the window closed as a level was won) no longer updated it, so
// the level and its board were never freed. The application's shutdown
// ends every fade still running, as the fade's own end does.
TEST_P(StoryLevelContent, RegressionALevelStillFadingOutWhenTheGameEndedWasNeverFreed)
{
    engine::srand(909);
    ASSERT_TRUE(makeLevel("ch1", "l1a"));
    ASSERT_TRUE(startLevel());
    level->detachHud(&hud);
    gameMgr.level = nullptr;
    RefPtr<GameLevel> watch = level;
    level = nullptr;
    watch->selfDestruct();
    engine().emitUpdate(0.1f);
    ASSERT_GT(watch->getBoardFade(), 0.0f) << "still fading out";
    ASSERT_TRUE(FadingLevels::holds(watch.get()));
    ASSERT_EQ(watch->getRefCount(), 2) << "the test's reference and the level's own";
    ASSERT_EQ(watch->connectionCount(&engine().updateSignal), 1);

    FadingLevels::endAll();
    EXPECT_FALSE(FadingLevels::holds(watch.get()));
    EXPECT_EQ(watch->getRefCount(), 1) << "only the test holds the level now";
    EXPECT_EQ(watch->connectionCount(&engine().updateSignal), 0);
    EXPECT_FALSE(engine().logContains("FATAL")) << engine().getLog();
}

// A timed level's sun runs only while the board is settled and holds its
// endpoints. A greedy hero that played on through hero2 met l2b with no
// endpoint on the board and none coming for 5 minutes: the sun stood still,
// so the level could never end, by coins or by time. The level gets no
// endpoint while no tagged pot holds a cell that can make way for one, or
// while a cell holds the board busy; the sun now waits for endpoints no
// longer than a board takes to refill (10 s), then sets as it would, and
// the log names the board that got none.
TEST_P(StoryLevelContent, RegressionAHeroLevelWithoutEndpointsNeverEndedItsSunStandingStill)
{
    struct Case {
        const char* what;
        bool creaturesOnTaggedPots;  // no tagged pot's cell can make way for an endpoint
        bool cellHoldsBoardBusy;     // a cell in a side pot is pending for ever
    };
    const Case cases[] = {
        {"no tagged pot can take an endpoint", true, false},
        {"a cell holds the board busy", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::srand(404);
        ASSERT_TRUE(makeLevel("hero2", "l2b"));
        ASSERT_TRUE(levelClass->isTimed());
        hud.hasTimer = true;
        hud.timerFollowsRunning = true;
        hud.timerTotal = levelClass->levelTime;
        hud.timerElapsed = 0.0f;
        ASSERT_TRUE(startLevel());
        ASSERT_TRUE(level->isTimed());
        for (int i = 0; i < 40; ++i)
            frame(0.05f);
        const std::size_t desired = static_cast<std::size_t>(levelClass->desiredEndpoints);
        ASSERT_EQ(level->energyCells.size(), desired);
        ASSERT_TRUE(hud.timerRunning) << "a settled board with its endpoints runs the sun";

        // The endpoints leave the board (as a network takes them).
        const std::vector<IGameCell*> endpoints(level->energyCells.begin(), level->energyCells.end());
        for (IGameCell* endpoint : endpoints)
            endpoint->asPotContents()->getPot()->asHostPot()->releaseContents();
        if (c.creaturesOnTaggedPots) {
            // Sirens never make way for another cell.
            const auto tagged = level->spawnTagMap.find("endpoint");
            ASSERT_NE(tagged, level->spawnTagMap.end());
            for (IPot* pot : tagged->second) {
                IGameCell* siren = spawn("siren", "default", false);
                ASSERT_NE(siren, nullptr);
                ASSERT_FALSE(siren->canSwitch());
                pot->asHostPot()->switchContentsNow(siren->asPotContents());
            }
        }
        if (c.cellHoldsBoardBusy) {
            IGameCell* held = nullptr;
            for (Gameboard::PotIterator it = level->getBoard()->potsBegin(); !it.atEnd() && !held; ++it)
                if (IPot* pot = *it; pot && pot->isSidePot())
                    held = cellIn(pot);
            ASSERT_NE(held, nullptr);
            level->setCellPending(held, true);
        }

        // Play goes on with no endpoint coming: the level still ends by time.
        const float sunLeft = hud.timerTotal - hud.timerElapsed;
        float played = 0.0f;
        for (; played < sunLeft + 30.0f && level->isPlaying(); played += 0.05f)
            frame(0.05f);
        EXPECT_TRUE(level->energyCells.empty()) << "the board this case builds gets no endpoint";
        EXPECT_FALSE(level->isPlaying()) << "after " << played << " s of play the sun stands at "
                                         << hud.timerElapsed << " of " << hud.timerTotal << " s";
        EXPECT_TRUE(level->isPlayOver());
        // The sun running without endpoints is a fault of the level, named
        // once with the board that had none.
        const std::string line = "LEVEL COULD NOT GO ON (no endpoints for 10 s, the sun runs without them): "
                                 "endpoints 0 of " + std::to_string(desired);
        const std::string log = engine().getLog();
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << "logged once";
        EXPECT_FALSE(engine().logContains("FATAL")) << engine().getLog();
        engine().clearLog();
        endLevel();
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, StoryLevelContent, ::testing::Values(datatest::Source::LOOSE_FILES),
                         datatest::sourceName);

} // namespace
