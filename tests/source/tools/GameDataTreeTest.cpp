// The game's whole data tree, loaded through config/datasets.xml on loader
// threads from loose files and from the archive: the items the game asks
// for by name are there with their types, every name an item gives another
// item resolves (from the application down to each level's board and
// pools), and "main", made verbose, lists only the keys nobody used when it
// goes.

#include "source/data/BonusLevelClass.h"
#include "source/data/BonusLevelThingySequenceClass.h"
#include "source/data/CellClass.h"
#include "source/data/CellRewardClass.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameModeClass.h"
#include "source/data/GameStatsClass.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/data/GameTimerClass.h"
#include "source/data/GameboardClass.h"
#include "source/data/HighScoreScreenClass.h"
#include "source/data/MidasDudeClass.h"
#include "source/data/MouseCursorMgrClass.h"
#include "source/data/PathClass.h"
#include "source/data/PathIDPoolClass.h"
#include "source/data/PathImageClass.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/data/VSpanClass.h"
#include "source/data/VSpanInstance.h"
#include "source/data/VornhelmAppClass.h"
#include "source/data/VornhelmBuildingClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/data/VornhelmJournalClass.h"
#include "source/data/VornhelmMapClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/tools/VornhelmScene.h"
#include "tests/source/data/GameDataTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test loads the sets "baseset" and "main" with "main" marked to report its unused keys.
// Lookups go through find, which records each hit, so the test on unused keys can compare what was
// asked for with what the set reports.
class GameDataTree : public datatest::GameData {
protected:
    void SetUp() override
    {
        // "main" reports its unused keys when it goes, as a developer asks
        // for in the list.
        DataSetLoaderClass* list = findDataItemAs<DataSetLoaderClass>("main");
        // The loader item of "main" must change before loadAndPush builds the set from it, or the
        // flag would not reach the set.
        ASSERT_NE(list, nullptr);
        list->reportUnusedOnShutdown = true;
        baseset = loadAndPush("baseset");
        main = loadAndPush("main");
        ASSERT_TRUE(baseset && main);
        // The set built from the changed loader carries the report flag as its verbosity; without
        // it no "Unused Entries:" report would be written when "main" is freed.
        ASSERT_TRUE(main->isVerbose());
    }

    // The item of that name and type, quietly null when there is none; a
    // hit is remembered by its key.
    template <class T>
    T* find(const std::string& name, DataSet* set = nullptr)
    {
        // Keeps a miss out of the log for as long as the lookup runs, so a lookup meant to fail,
        // such as a GameModeClass named "std", adds no error to a log the tests search for
        // "WARNING" and "ERROR".
        DataErrorSuppression quiet;
        T* item = findDataItemAs<T>(name, set);
        if (item)
            found.insert(DataSet::normaliseKey(dataItemKey<T>(name)));
        return item;
    }

    // A miss fails with the full key and the item or place that gave the name, so a broken
    // reference points back to where it was written.
    template <class T>
    void expectFound(const std::string& name, const std::string& namedBy, DataSet* set = nullptr)
    {
        EXPECT_NE(find<T>(name, set), nullptr) << dataItemKey<T>(name) << ", named by " << namedBy;
    }

    // Names may be any range of strings: a braced vector here, or a spawner's or limiter's list of
    // cell classes in expectLevelResolves.
    template <class T, class Names>
    void expectAllFound(const Names& names, const std::string& namedBy, DataSet* set = nullptr)
    {
        for (const std::string& name : names)
            expectFound<T>(name, namedBy, set);
    }

    // The items the game asks for by name, each with its type.
    void expectTheGamesItems()
    {
        // Each hit here also lands in found, which the test on unused keys checks against the
        // report of "main".
        expectFound<VornhelmAppClass>("std", "the game");
        expectFound<VornhelmDebugManagerClass>("std", "the game");
        expectFound<MouseCursorMgrClass>("std", "the game");
        expectFound<GameStatsClass>("std", "the game");
        expectFound<MidasDudeClass>("std", "the game");
        expectFound<ClickFrenzyMeterClass>("std", "the game");
        expectFound<VornhelmHUDClass>("std", "the game");
        expectFound<CoinScaleClass>("std", "the game");
        expectFound<GameTimerClass>("std", "the game");
        expectFound<PathLengthMeterClass>("std", "the game");
        // One name may serve several types: "std" resolves as a journal, a map, a HUD and more,
        // because the key includes the type.
        expectAllFound<VornhelmJournalClass>(std::vector<std::string>{"naked", "std"}, "the game");
        expectAllFound<HighScoreScreenClass>(std::vector<std::string>{"timed", "untimed"}, "the game");
        expectAllFound<GameModeClass>(std::vector<std::string>{"story", "hero"}, "the game");
        expectAllFound<VornhelmMapClass>(std::vector<std::string>{"chapterselect", "std"}, "the game");
        expectFound<UnlockProcessorClass>("default", "the game");
        expectAllFound<CellClass>(std::vector<std::string>{"normal", "sidecell", "copperendpoint"}, "the game");
        expectAllFound<PathClass>(std::vector<std::string>{"normal", "default"}, "the game");
        expectAllFound<PathImageClass>(std::vector<std::string>{"preview", "sparkle"}, "the game");
        expectFound<CellRewardClass>("frenzyreward", "the game");
    }

    // A level's board and pools, the cells its rules name and its meter.
    void expectLevelResolves(GameLevelClass& level, DataSet& levels, const std::string& where)
    {
        // A level with its own private set keeps its board there; any other level looks in the
        // chapter's set of levels.
        DataSet* boards = level.privateDataSet ? level.privateDataSet.get() : &levels;
        GameboardClass* board = find<GameboardClass>(level.boardId, boards);
        ASSERT_NE(board, nullptr) << where << " board " << level.boardId;
        // Every board needs the pools "__default" and "special", plus whichever pool the level
        // names as its special one, each exactly once.
        for (const char* pool : {"__default", "special"})
            EXPECT_EQ(board->cellSpawningPools.count(pool), 1u) << where << " pool " << pool;
        EXPECT_EQ(board->cellSpawningPools.count(level.specialSpawningPool), 1u) << where;
        // Both the board's pools and the level's own are checked; each maps a pool name to a class
        // name that must resolve.
        for (const auto& pools : {board->cellSpawningPools, level.cellSpawningPools})
            for (const auto& [name, poolClass] : pools)
                expectFound<CellSpawningPoolClass>(poolClass, where + " pool " + name);
        for (const auto& pools : {board->pathIdPools, level.pathIdPools})
            for (const auto& [name, poolClass] : pools)
                expectFound<PathIDPoolClass>(poolClass, where + " path-ID pool " + name);
        expectFound<PathLengthMeterClass>(level.pathLengthMeterClass, where);
        // A spawner names the cells it checks for and the cells it spawns; every one must be a
        // CellClass.
        for (const auto& spawner : level.autoSpawners) {
            expectAllFound<CellClass>(spawner->checkClasses, where + " spawner");
            expectAllFound<CellClass>(spawner->spawnClasses, where + " spawner");
        }
        for (const auto& limiter : level.cellLimiters) {
            expectAllFound<CellClass>(limiter->checkClasses, where + " limiter");
            expectFound<CellClass>(limiter->convertToClass, where + " limiter");
        }
        // Each cell class under a cooldown must resolve, and so must the class it converts to once
        // the cooldown ends.
        for (const auto& [cellClass, turns] : level.cellCooldownTurns) {
            expectFound<CellClass>(cellClass, where + " cooldown");
            expectFound<CellClass>(level.cellCooldownConvertTo.at(cellClass), where + " cooldown");
        }
        // The level places its endpoints on pots of the board that hold
        // cells and carry one of its endpoint tags.
        bool tagged = false;
        // A layout entry either holds one pot or names a span whose class lists its pots; a span
        // whose class is not found adds no pots.
        for (const RefPtr<VSpanInstance>& entry : board->layout) {
            std::vector<const PotClass*> pots;
            if (entry->singlePot)
                pots.push_back(&entry->pot);
            else if (const VSpanClass* span = board->findSpanClass(*entry))
                for (const PotClass& pot : span->pots)
                    pots.push_back(&pot);
            for (const PotClass* pot : pots)
                for (const std::string& tag : pot->spawnTags)
                    tagged = tagged || (!pot->stayEmpty && level.endpointSpawnTags.count(tag) > 0);
        }
        EXPECT_TRUE(tagged) << where << " has no pot for its endpoints";
    }

    // Held for the whole test; the test on unused keys takes "main" off the stack and drops this
    // reference so the set is freed.
    RefPtr<DataSet> baseset;
    RefPtr<DataSet> main;
    std::set<std::string> found;  // normalised keys of every hit
};

// The log is read before any lookup, so it holds only what loading both sets wrote.
TEST_P(GameDataTree, TheItemsTheGameAsksForAreThereWithTheirTypes)
{
    for (const char* bad : {"WARNING", "ERROR"})
        EXPECT_EQ(engine().getLog().find(bad), std::string::npos) << engine().getLog();
    expectTheGamesItems();

    // A name of one type is no item of another.
    EXPECT_EQ(find<GameModeClass>("std"), nullptr);
    EXPECT_EQ(find<VornhelmMapClass>("default"), nullptr);
}

// Follows every name from the application item down: its scene and layers, then the game managers
// of each difficulty and game mode, their HUDs, maps and journals, the maps' chapters and statues,
// the bonus levels, and finally each chapter's levels and boards.
TEST_P(GameDataTree, EveryNameAnItemGivesResolves)
{
    const VornhelmAppClass* app = find<VornhelmAppClass>("std");
    ASSERT_NE(app, nullptr);
    const VornhelmSceneClass* scene = find<VornhelmSceneClass>(app->sceneClass);
    ASSERT_NE(scene, nullptr);
    // Every layer in the scene's order must exist, and so must the layer the debug manager draws
    // on.
    for (const std::string& layer : scene->getLayerOrder())
        EXPECT_NE(scene->findLayer(layer), nullptr) << layer;
    EXPECT_NE(scene->findLayer(find<VornhelmDebugManagerClass>("std")->sceneLayer), nullptr);
    std::set<std::string> gameClasses;
    for (const auto& [name, mode] : app->difficultyModes)
        gameClasses.insert({mode.zenGameMgrClass, mode.heroGameMgrClass});
    for (const char* name : {"story", "hero"})
        for (const auto& [difficulty, gameClass] : find<GameModeClass>(name)->diffModes)
            gameClasses.insert(gameClass);

    const GameStatsClass* stats = find<GameStatsClass>("std");
    ASSERT_NE(stats, nullptr);
    std::set<std::string> chapters, bonusLevels;
    for (const std::string& name : gameClasses) {
        const VornhelmGameMgrClass* game = find<VornhelmGameMgrClass>(name);
        ASSERT_NE(game, nullptr) << name;
        // Chapters and bonus levels are gathered from every game manager and deduplicated before
        // they are resolved.
        chapters.insert(game->chapterProgression.begin(), game->chapterProgression.end());
        bonusLevels.insert(game->bonusLevelProgression.begin(), game->bonusLevelProgression.end());
        expectFound<VornhelmHUDClass>(game->hudClass, name);
        expectFound<VornhelmMapClass>(game->mapClass, name);
        expectFound<VornhelmJournalClass>(game->journalClass, name);
    }
    // The HUD named "std" gives the classes of the coin scale and the timer.
    const VornhelmHUDClass* hud = find<VornhelmHUDClass>("std");
    expectFound<CoinScaleClass>(hud->coinScaleClass, "the HUD");
    expectFound<GameTimerClass>(hud->gameTimerClass, "the HUD");

    // Each map keypoint names an untimed and a timed chapter; each bonus level with a statue must
    // be a BonusLevelClass, reported with the map and attach point.
    for (const char* name : {"std", "chapterselect"}) {
        const VornhelmMapClass* map = find<VornhelmMapClass>(name);
        ASSERT_NE(map, nullptr) << name;
        for (const auto& [keypoint, desc] : map->keypoints) {
            expectFound<VornhelmChapterClass>(desc.untimedChapter, keypoint);
            expectFound<VornhelmChapterClass>(desc.timedChapter, keypoint);
        }
        for (const auto& [bonus, attach] : map->bonusLevelStatueAttach)
            expectFound<BonusLevelClass>(bonus, std::string(name) + " statue " + attach);
    }

    // The buildings a bonus level may fund: every chapter's, once chapters
    // name theirs; the game's buildings until then.
    std::vector<const VornhelmBuildingClass*> buildings;
    for (const char* name : {"ch1b", "ch2b"})
        buildings.push_back(find<VornhelmBuildingClass>(name));
    for (const std::string& name : bonusLevels) {
        const BonusLevelClass* bonus = find<BonusLevelClass>(name);
        ASSERT_NE(bonus, nullptr) << name;
        expectFound<BonusLevelThingySequenceClass>(bonus->bonusLevelSequence, name);
        expectFound<VornhelmScoringEventClass>(bonus->clickScoreEvent, name);
        // Each building in the list needs exactly one bonus tier under the name the bonus level
        // gives as buildingTierName.
        for (const VornhelmBuildingClass* building : buildings) {
            ASSERT_NE(building, nullptr);
            EXPECT_EQ(building->bonusTiers.count(bonus->buildingTierName), 1u) << name;
        }
    }

    const UnlockProcessorClass* unlock = find<UnlockProcessorClass>("default");
    ASSERT_NE(unlock, nullptr);
    expectFound<VornhelmScoringEventClass>(unlock->pathEndScoreEvent, "the unlock processor");
    // Every stat the unlock processor records on a path must be one of the stat types of the "std"
    // game stats.
    for (const std::string& stat : unlock->pathGameStats)
        EXPECT_EQ(stats->statTypes.count(stat), 1u) << stat;

    for (const std::string& name : chapters) {
        VornhelmChapterClass* chapter = find<VornhelmChapterClass>(name);
        ASSERT_NE(chapter, nullptr) << name;
        ASSERT_NE(chapter->privateLevels, nullptr) << name;
        // A chapter that names a building script adds that building to the list.
        if (!chapter->buildingScript.empty())
            buildings.push_back(find<VornhelmBuildingClass>(chapter->buildingScript));
        for (const auto& [stat, value] : chapter->autoStats)
            EXPECT_EQ(stats->statTypes.count(stat), 1u) << name << " " << stat;
        // A journal page that starts with this prefix names a stats screen;
        // "__statscreen/postchapter" is looked up as the GameStatsScreenClass "postchapter".
        const std::string statScreen = "__statscreen/";
        for (const std::string& page : chapter->outroJournalPages)
            if (page.rfind(statScreen, 0) == 0)
                expectFound<GameStatsScreenClass>(page.substr(statScreen.size()), name);
        for (const std::string& levelName : chapter->levelProgression) {
            // "__bonus" marks a bonus-level slot in the progression, not a level to look up.
            if (levelName == "__bonus")
                continue;
            // A chapter's levels live in its private set, not in "main".
            GameLevelClass* level = find<GameLevelClass>(levelName, chapter->privateLevels.get());
            ASSERT_NE(level, nullptr) << name << " " << levelName;
            expectLevelResolves(*level, *chapter->privateLevels, name + " " + levelName);
        }
    }
    // The union of every game manager's chapter progression must be exactly these four chapters.
    EXPECT_EQ(chapters, (std::set<std::string>{"ch1", "ch2", "hero1", "hero2"}));

    // Each meter tier names the cell it spawns, and that cell must resolve.
    const PathLengthMeterClass* meter = find<PathLengthMeterClass>("std");
    for (const PathLengthMeterTier& tier : meter->tiers)
        expectFound<CellClass>(tier.spawnClass, "the meter");
    // Each of these cells names its path class explicitly; that path must resolve, and so must the
    // path image it names.
    for (const char* name : {"normal", "sidecell", "copperendpoint", "silverendpoint", "goldendpoint", "timecell",
                             "bonuscell"}) {
        const CellClass* cell = find<CellClass>(name);
        ASSERT_NE(cell, nullptr) << name;
        const PathClass* path = find<PathClass>(cell->explicitPathClass);
        ASSERT_NE(path, nullptr) << name << " " << cell->explicitPathClass;
        expectFound<PathImageClass>(path->pathImageClass, cell->explicitPathClass);
    }
}

// The lines of a set's report between its heading and its end.
std::vector<std::string> unusedEntriesOf(const std::string& log, const std::string& setName)
{
    std::vector<std::string> lines;
    // The report starts at the line that frees the named set; without that line the result is
    // empty.
    const std::size_t start = log.find("Freeing DataSet: \"" + setName + "\"");
    if (start == std::string::npos)
        return lines;
    std::istringstream report(log.substr(start));
    std::string line;
    // Skips the "Freeing DataSet" heading line itself.
    std::getline(report, line);
    // A report without this heading yields one marker line, so the caller's non-empty check passes
    // and the marker then fails the check on key forms with a readable message.
    if (!std::getline(report, line) || line != "Unused Entries:")
        return {"(no \"Unused Entries:\" heading)"};
    // Entries run until the "--- " line or the end of the log.
    while (std::getline(report, line) && line != "--- ")
        lines.push_back(line);
    return lines;
}

TEST_P(GameDataTree, MainListsTheKeysNobodyUsedWhenItGoes)
{
    // Resolving the game's items first fills found with the keys the game uses.
    expectTheGamesItems();
    // Stops here if any lookup failed, since an incomplete found would make the checks below
    // meaningless.
    ASSERT_FALSE(HasFailure());

    // Taking "main" off the stack and dropping the fixture's reference frees the set, and freeing
    // it writes the unused report to the log.
    getDataSetStack().remove(main.get());
    main.reset();
    const std::vector<std::string> unused = unusedEntriesOf(engine().getLog(), "main");
    ASSERT_FALSE(unused.empty()) << engine().getLog();
    const std::set<std::string> listed(unused.begin(), unused.end());
    // No key the game looked up may appear in the report.
    for (const std::string& key : found)
        EXPECT_EQ(listed.count(key), 0u) << key << " was used";
    // Nobody asked for these: a tooltip is looked up when it shows, a stats
    // screen when a chapter ends.
    for (const char* key : {"vornhelmtooltipclass / scoremult", "gamestatsscreenclass / postchapter"})
        EXPECT_EQ(listed.count(key), 1u) << key;
    // The rest are data keys, and the sounds of the main set's theme that
    // nothing played.
    for (const std::string& key : unused)
        EXPECT_TRUE(key.find(" / ") != std::string::npos || key.rfind("Sound: ", 0) == 0) << key;
}

// The menu stacks dim the under-menus under a menu and every menu under a
// pop-up: each darkening layer lies between the layers it dims and the layer
// of the screen over them, never over that screen.
TEST_P(GameDataTree, APopupIsNotDimmedByItsOwnDarkening)
{
    // Each list runs bottom to top, so every darkening layer must sit above what it dims and below
    // the screen it darkens for; for example "darken" must come after "menu_under" and before
    // "menu".
    const VornhelmSceneClass* scene = find<VornhelmSceneClass>(find<VornhelmAppClass>("std")->sceneClass);
    ASSERT_NE(scene, nullptr);
    const std::vector<std::string>& order = scene->getLayerOrder();
    // Position of a layer in the scene's order, counted from the bottom.
    auto at = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    for (const std::vector<std::string>& bottomUp :
         {std::vector<std::string>{"menu_under", "darken", "menu", "darkenpopup", "menupopup"},
          std::vector<std::string>{"skymenu_under", "darken_sky", "skymenu", "darken_skypopup", "skymenupopup"}})
        for (std::size_t i = 1; i < bottomUp.size(); ++i)
            EXPECT_LT(at(bottomUp[i - 1]), at(bottomUp[i])) << bottomUp[i - 1] << " under " << bottomUp[i];
}

// The chapter's sky lies behind its building on the land: a sky layer left
// in the sky's region once showed the land's backdrop black above the hill.
// It covers the screen wherever the camera rests, under every other layer.
TEST_P(GameDataTree, RegressionTheSkyLayerShowsWhereverTheCameraRests)
{
    // The sky must come first in the scene's order, so it lies under every other layer.
    VornhelmSceneClass* sceneClass = find<VornhelmSceneClass>(find<VornhelmAppClass>("std")->sceneClass);
    ASSERT_NE(sceneClass, nullptr);
    EXPECT_EQ(sceneClass->getLayerOrder().front(), "skybg");
    RefPtr<VornhelmScene> scene = new VornhelmScene(sceneClass);
    engine::Component* sky = scene->findLayer("skybg");
    ASSERT_NE(sky, nullptr);
    // Land, then sky, then land again, so the return from the sky is checked as well as the first
    // visit.
    for (const char* region : {"land", "sky", "land"}) {
        scene->jumpToRegion(region);
        // After each jump the sky layer must sit at the region's position, measured with
        // getPositionIn(nullptr).
        EXPECT_EQ(sky->getPositionIn(nullptr), scene->getRegionPosition(region)) << region;
    }
}

// Every test runs twice, once on loose files and once on the archive, each run named by
// sourceName.
INSTANTIATE_TEST_SUITE_P(Sources, GameDataTree,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
