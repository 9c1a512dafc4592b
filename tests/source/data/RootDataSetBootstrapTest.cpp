// The root set's bootstrap in the first getDataSetStack, and the game's own
// data loaded on top of it the way the game does, as loose files and from
// the packed archive.

#include "platform/Audio.h"
#include "resources/VornhelmTheme.h"
#include "simplesound/SimpleSoundDX.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSetLoader.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/GameModeClass.h"
#include "source/data/GameStatsClass.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/data/GameStringClass.h"
#include "source/data/GameboardClass.h"
#include "source/data/VSpanInstance.h"
#include "source/data/HighScoreScreenClass.h"
#include "source/data/MouseCursorMgrClass.h"
#include "source/data/PathClass.h"
#include "source/data/PathIDPoolClass.h"
#include "source/data/PathImageClass.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/data/RootDataSetBootstrap.h"
#include "source/data/VornhelmAppClass.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmJournalClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmTooltipBackgroundSetClass.h"
#include "source/data/VornhelmTooltipClass.h"
#include "tests/source/data/GameDataTest.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/Eventually.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Each test gets its own temporary base directory with files only, so the datasets.xml written
// there is the one the bootstrap reads.
class RootBootstrap : public testsupport::HeadlessEngineTest {
protected:
    RootBootstrap()
    {
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
    }

    testsupport::TempDir dir;
    // Declared after dir, so it is destroyed before the temporary directory is removed.
    testsupport::ScopedRootBootstrap bootstrap;
};

TEST_F(RootBootstrap, TheFirstCallLoadsTheRootSetAndTheSecondGivesTheSameStack)
{
    // A list with two loaders, of which only "baseset" names a file.
    dir.write("config/datasets.xml", R"(<vornhelmdata>
        <datasetloader name="baseset"><load file="config/data/base.xml"/></datasetloader>
        <datasetloader name="main"/>
    </vornhelmdata>)");
    DataSetStack& stack = getDataSetStack();
    // The second call returns the same stack rather than building a new one.
    EXPECT_EQ(&getDataSetStack(), &stack);
    ASSERT_TRUE(stack.getTop());
    // The root set is the only entry after the bootstrap, so top and bottom are the same set.
    EXPECT_EQ(stack.getTop().get(), stack.getBottom().get());
    EXPECT_EQ(stack.getTop()->getName(), "__root");
    // Loaders become items of the root set, found by name, with their file entries kept in order.
    const DataSetLoaderClass* baseset = findDataItemAs<DataSetLoaderClass>("baseset");
    ASSERT_NE(baseset, nullptr);
    ASSERT_EQ(baseset->files.size(), 1u);
    EXPECT_EQ(baseset->files[0].file, "config/data/base.xml");
    EXPECT_NE(findDataItemAs<DataSetLoaderClass>("main"), nullptr);
    EXPECT_TRUE(engine().logContains("Starting Loading Job Base Datasets ..."));
}

TEST_F(RootBootstrap, AMissingListFileGivesAnEmptyRootSet)
{
    // With no list file the stack is still made, with an empty "__root" set; the missing file is
    // only logged.
    DataSetStack& stack = getDataSetStack();
    ASSERT_TRUE(stack.getTop());
    EXPECT_EQ(stack.getTop()->getName(), "__root");
    std::set<IBaseDataItem*> items;
    // An empty class prefix and name match every item, so 0 shows that the root set holds nothing.
    EXPECT_EQ(findDataItems(items, "", ""), 0);
    EXPECT_TRUE(engine().logContains("Dataset file not found: config/datasets.xml"));
}

TEST_F(RootBootstrap, ABrokenListFileIsFatalWithTheLoadersText)
{
    // "gizmo" is not a tag the list's loader knows, so loading the root set fails.
    dir.write("config/datasets.xml", "<vornhelmdata><datasetloader name=\"x\"><gizmo/></datasetloader></vornhelmdata>");
    const std::string text = testsupport::errorOf([] { getDataSetStack(); });
    // rfind at position 0 tests that the error text starts with the job header and the handler
    // message.
    EXPECT_EQ(text.rfind("ERROR DURING LOADING JOB!\nJOB: Base Datasets\nERROR:\n"
                         "COULD NOT FIND OPENTAG HANDLER FOR NEWTAG gizmo AND CURRENTTAG __root",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("XML File: config/datasets.xml"), std::string::npos) << text;
    // A failed bootstrap leaves no stack behind, so findDataSetStack still gives null.
    EXPECT_EQ(findDataSetStack(), nullptr) << "no stack without its root set";
}

TEST_F(RootBootstrap, ALookupOnAnotherThreadNeverMakesTheStack)
{
    // Lookups from another thread return null instead of making the stack; the suppression keeps
    // their data errors quiet inside the lambda.
    std::thread worker([] {
        DataErrorSuppression quiet;
        EXPECT_EQ(findDataItem(nullptr, "gamestringclass / title"), nullptr);
        EXPECT_EQ(getCurrentTheme(), nullptr);
    });
    worker.join();
    // The worker's lookups must not have built the stack, so none exists even after it has
    // finished.
    EXPECT_EQ(findDataSetStack(), nullptr) << "a loader thread must not wait for the bootstrap";
}

// --- the game's data -------------------------------------------------------------

using datatest::GameData;
using datatest::Source;

std::string lowerCase(std::string text)
{
    // Each char is passed as unsigned char, since std::tolower on a negative char value other than
    // EOF is undefined.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

TEST_P(GameData, BasesetAndMainLoadAboveTheRootWithoutAWarning)
{
    // The root set is taken from the bootstrap before the two loaders push their sets on top of
    // it.
    RefPtr<DataSet> root = getDataSetStack().getTop();
    ASSERT_TRUE(root);
    RefPtr<DataSet> baseset = loadAndPush("baseset");
    RefPtr<DataSet> main = loadAndPush("main");
    ASSERT_TRUE(baseset && main);

    DataSetStack& stack = getDataSetStack();
    // Pushed in order, so the root is at the bottom, baseset in the middle and main on top, and
    // the parent links and themes chain the same way.
    EXPECT_EQ(stack.getTop().get(), main.get());
    EXPECT_EQ(stack.getBottom().get(), root.get());
    EXPECT_EQ(main->getParent().get(), baseset.get());
    EXPECT_EQ(baseset->getParent().get(), root.get());
    EXPECT_EQ(main->getTheme()->getParent(), baseset->getTheme());
    EXPECT_EQ(baseset->getTheme()->getParent(), root->getTheme());

    std::set<IBaseDataItem*> strings;
    // Every game string must have text and must not start with the "!!ERR:" marker.
    EXPECT_GT(findDataItems(strings, dataClassTypeName<GameStringClass>() + " / ", ""), 0);
    for (IBaseDataItem* item : strings) {
        auto* string = dynamic_cast<GameStringClass*>(item);
        ASSERT_NE(string, nullptr);
        EXPECT_FALSE(string->text.empty());
        EXPECT_EQ(string->text.rfind("!!ERR:", 0), std::string::npos) << string->text;
    }
    for (const char* name : {"title", "menu.play", "menu.quit"})
        EXPECT_NE(findGameString(name), nullptr) << name;

    // The log is lowercased once so that each failure word is found in any case.
    const std::string log = lowerCase(engine().getLog());
    for (const char* bad : {"error", "warning", "not found", "unable to", "failed"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << " in the log:\n" << engine().getLog();
}

TEST_P(GameData, PathsBoardsPoolsAndTheMeterComeThroughMainWithTheirImages)
{
    RefPtr<DataSet> baseset = loadAndPush("baseset");
    RefPtr<DataSet> main = loadAndPush("main");
    ASSERT_TRUE(baseset && main);
    Theme* theme = main->getTheme();

    PathImageClass* plain = findDataItemAs<PathImageClass>("plain");
    ASSERT_NE(plain, nullptr);
    // One endpoint image per side and one joint image for each of the three pairs of facing sides.
    ASSERT_EQ(plain->endpointImages.size(), 6u);
    ASSERT_EQ(plain->connectionImages.size(), 3u) << "one joint per pair of facing sides";
    EXPECT_TRUE(plain->energizeColour.empty()) << "a plain path carries no energy";
    EXPECT_EQ(plain->popFx, "endpointburst");
    EXPECT_EQ(plain->clashFx, "clashsparks");
    std::vector<std::string> images;
    for (const auto& [side, image] : plain->endpointImages)
        images.push_back(image);
    for (const auto& [side, image] : plain->connectionImages)
        images.push_back(image);
    // Each look in turn must have a higher overlay priority than the one before, starting from
    // plain's.
    float priority = plain->overlayPriority;
    for (const char* name : {"preview", "sparkle"}) {
        PathImageClass* look = findDataItemAs<PathImageClass>(name);
        ASSERT_NE(look, nullptr) << name;
        EXPECT_EQ(look->endpointImages.size(), 6u) << name;
        EXPECT_EQ(look->connectionImages.size(), 3u) << name;
        // The other looks must not reuse plain's endpoint images, and each must be compatible with
        // plain in both directions.
        EXPECT_NE(look->endpointImages, plain->endpointImages) << name;
        EXPECT_GT(look->overlayPriority, priority) << name << " shows over the looks before it";
        priority = look->overlayPriority;
        for (const auto& [side, image] : look->endpointImages)
            images.push_back(image);
        for (const auto& [side, image] : look->connectionImages)
            images.push_back(image);
        EXPECT_TRUE(look->isCompatibleWith(plain) && plain->isCompatibleWith(look)) << name;
        // Each look's energize colour must resolve to something other than opaque white in the
        // baseset theme.
        EXPECT_NE(baseset->getTheme()->getColor(look->energizeColour), engine::Color(1.0f, 1.0f, 1.0f, 1.0f)) << name;
    }
    // "default" is expected to have type "normal", and all four paths share the plain image class.
    for (const auto& [name, type] : {std::pair{"normal", "normal"}, {"default", "normal"}, {"energizer", "energizer"},
                                     {"combo", "combo"}}) {
        PathClass* path = findDataItemAs<PathClass>(name);
        ASSERT_NE(path, nullptr) << name;
        EXPECT_EQ(path->type, type) << name;
        EXPECT_EQ(path->pathImageClass, "plain") << name;
    }

    // Each spawning pool and path id pool looked up by name must have entries.
    for (const char* name : {"basic", "specials"})
        EXPECT_FALSE(findDataItemAs<CellSpawningPoolClass>(name)->entries.empty()) << name;
    for (const char* name : {"mixed", "cycle"})
        EXPECT_FALSE(findDataItemAs<PathIDPoolClass>(name)->entries.empty()) << name;

    GameboardClass* standard = findDataItemAs<GameboardClass>("standard");
    GameboardClass* sides = findDataItemAs<GameboardClass>("sides");
    ASSERT_TRUE(standard && sides);
    // The standard board takes ordinary cells from "basic" and special ones from "specials", and
    // path ids from "mixed".
    EXPECT_EQ(standard->cellSpawningPools,
              (std::map<std::string, std::string>{{"__default", "basic"}, {"special", "specials"}}));
    EXPECT_EQ(standard->pathIdPools, (std::map<std::string, std::string>{{"default", "mixed"}}));
    // Layout entries 0 to 4 are the columns, 5 the plug and 6 to 12 single pots.
    ASSERT_EQ(standard->layout.size(), 13u) << "five columns, a plug and the seven pots no endpoint comes into";
    ASSERT_EQ(standard->vspanClasses.count(standard->layout[0]->spanClass), 1u);
    const std::vector<PotClass>& column = standard->vspanClasses[standard->layout[0]->spanClass]->pots;
    // Pots 0 to 3 of a column take endpoints; pot 4, the feeder, stays empty, spawns from the
    // "__default" pool and shows the "feeder" overlay.
    ASSERT_EQ(column.size(), 5u) << "of four pots and a feeder";
    for (std::size_t i = 0; i < column.size(); ++i) {
        const bool feeder = i == 4;
        EXPECT_EQ(column[i].stayEmpty, feeder) << i;
        EXPECT_EQ(column[i].spawningPoolId, feeder ? "__default" : "") << i;
        EXPECT_EQ(column[i].overlayImg, feeder ? "feeder" : "") << i;
        EXPECT_EQ(column[i].spawnTags.count("endpoint"), feeder ? 0u : 1u) << i;
    }
    // The plug replaces the bottom pot of the middle column.
    const VSpanInstance& plug = *standard->layout[5];
    // The plug is a single pot that stays empty, at column 2, row 0.
    EXPECT_TRUE(plug.singlePot && plug.pot.stayEmpty);
    EXPECT_EQ(plug.pot.overlayImg, "plug");
    EXPECT_EQ(plug.pos, (engine::Vector2<int>{2, 0}));
    // The corners and the pots beside the plug take no endpoint.
    for (std::size_t i = 6; i < standard->layout.size(); ++i) {
        // Entries 6 to 12 are single pots tagged only "__default", so no endpoint comes into them.
        EXPECT_TRUE(standard->layout[i]->singlePot) << i;
        EXPECT_EQ(standard->layout[i]->pot.spawnTags, (std::set<std::string>{"__default"})) << i;
    }
    // The sides board adds four single side pots, entries 13 to 16, all in column -1.
    ASSERT_EQ(sides->layout.size(), 17u);
    for (std::size_t i = 13; i < sides->layout.size(); ++i) {
        EXPECT_TRUE(sides->layout[i]->singlePot && sides->layout[i]->pot.sidePot);
        EXPECT_EQ(sides->layout[i]->pos.x, -1) << "on the left edge";
    }

    // The one-column board: three pots under a feeder at (0, 3).
    GameboardClass* oneColumn = findDataItemAs<GameboardClass>("column");
    ASSERT_NE(oneColumn, nullptr);
    int lowestColumn = 0, lowestRow = 0, highestColumn = 0, highestRow = 0;
    // Extents of (0, 0) to (0, 3) mean one column of rows 0 to 3, with the feeder at row 3 as
    // layout entry 3.
    oneColumn->getExtents(lowestColumn, lowestRow, highestColumn, highestRow);
    EXPECT_EQ(std::vector<int>({lowestColumn, lowestRow, highestColumn, highestRow}), std::vector<int>({0, 0, 0, 3}));
    ASSERT_EQ(oneColumn->layout.size(), 4u);
    EXPECT_TRUE(oneColumn->layout[3]->pot.stayEmpty);
    EXPECT_EQ(oneColumn->layout[3]->pot.spawningPoolId, "__default");
    EXPECT_EQ(oneColumn->cellSpawningPools, (std::map<std::string, std::string>{{"__default", "basic"}}));

    PathLengthMeterClass* meter = findDataItemAs<PathLengthMeterClass>("std");
    ASSERT_NE(meter, nullptr);
    std::vector<std::string> spawned;
    images.push_back(meter->bgImage);
    std::vector<std::size_t> ranks;
    // The meter has three tiers of 3, 4 and 5 levels, each spawning its endpoint class, decaying
    // by 0.25 and playing the same ding sound.
    for (const PathLengthMeterTier& tier : meter->tiers) {
        spawned.push_back(tier.spawnClass);
        ranks.push_back(tier.levels.size());
        EXPECT_EQ(tier.decay, 0.25f);
        EXPECT_EQ(tier.dingSound, "meterding");
        EXPECT_FALSE(tier.levels.empty()) << tier.spawnClass;
        for (const PathLengthMeterLevel& level : tier.levels)
            images.push_back(level.image);
    }
    EXPECT_EQ(spawned, (std::vector<std::string>{"copperendpoint", "silverendpoint", "goldendpoint"}));
    EXPECT_EQ(ranks, (std::vector<std::size_t>{3, 4, 5}));

    // Every image gathered above, from the path looks and the meter, must resolve to a surface in
    // main's theme.
    for (const std::string& image : images)
        EXPECT_NE(theme->getSurface(image, true), nullptr) << image << " has no picture in the theme";
}

TEST_P(GameData, TheShellAndTheGameItemsAreThereAsTheirFilesSayThroughTheirLists)
{
    RefPtr<DataSet> baseset = loadAndPush("baseset");
    RefPtr<DataSet> main = loadAndPush("main");
    ASSERT_TRUE(baseset && main);

    // The shell items are looked up in the baseset set itself, not through main.
    const VornhelmAppClass* app = findDataItemAs<VornhelmAppClass>("std", baseset.get());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->getStorePath(), "Software\\Glimmerock\\Game");
    EXPECT_EQ(app->sceneClass, "main");
    EXPECT_EQ(app->initialDataset, "main");
    EXPECT_EQ(app->userSelectLayout, "config/screens/users/select.xml");
    EXPECT_EQ(app->userEntryLayout, "config/screens/users/entry.xml");
    EXPECT_EQ(app->userDeleteLayout, "config/screens/users/delete.xml");
    EXPECT_EQ(app->optionsMenuLayout, "config/screens/menus/options.xml");
    EXPECT_EQ(app->gameVersion, "1.0");
    EXPECT_EQ(app->gameBuild, 1);
    const VornhelmSceneClass* scene = findDataItemAs<VornhelmSceneClass>("main", baseset.get());
    ASSERT_NE(scene, nullptr);
    // The scene lists 27 layers, and each listed name must resolve to a layer.
    EXPECT_EQ(scene->getLayerOrder().size(), 27u);
    for (const std::string& layer : scene->getLayerOrder())
        EXPECT_NE(scene->findLayer(layer), nullptr) << layer;
    EXPECT_EQ(scene->findLayer("darken_sky")->tieToRegion, "sky");
    EXPECT_EQ(scene->findLayer("menu")->baseRegion, "land");
    const VornhelmDebugManagerClass* debug = findDataItemAs<VornhelmDebugManagerClass>("std", baseset.get());
    ASSERT_NE(debug, nullptr);
    // The debug manager draws on a layer that must exist in the scene.
    EXPECT_NE(scene->findLayer(debug->sceneLayer), nullptr);
    const MouseCursorMgrClass* cursors = findDataItemAs<MouseCursorMgrClass>("std", baseset.get());
    ASSERT_NE(cursors, nullptr);
    ASSERT_EQ(cursors->cursors.size(), 4u);
    // The first cursor is for the "bonuslevel" view mode and the last for "clickfrenzy" and
    // "overcell"; every cursor's image must be in the baseset theme.
    EXPECT_EQ(cursors->cursors.front().viewModes, std::set<std::string>{"bonuslevel"});
    EXPECT_EQ(cursors->cursors.back().viewModes, (std::set<std::string>{"clickfrenzy", "overcell"}));
    for (const MouseCursorEntry& cursor : cursors->cursors)
        EXPECT_NE(baseset->getTheme()->getSurface(cursor.hardwareCursorImg, true), nullptr) << cursor.hardwareCursorImg;

    for (const char* name : {"naked", "std"})
        EXPECT_NE(findDataItemAs<VornhelmJournalClass>(name, main.get()), nullptr) << name;
    // Both score screens must have five default entries and one hidden component.
    for (const char* name : {"timed", "untimed"}) {
        const HighScoreScreenClass* scores = findDataItemAs<HighScoreScreenClass>(name, main.get());
        ASSERT_NE(scores, nullptr) << name;
        EXPECT_EQ(scores->defaultEntries.size(), 5u) << name;
        EXPECT_EQ(scores->hideComponents.size(), 1u) << name;
    }
    const GameModeClass* story = findDataItemAs<GameModeClass>("story", main.get());
    const GameModeClass* hero = findDataItemAs<GameModeClass>("hero", main.get());
    ASSERT_TRUE(story && hero);
    EXPECT_FALSE(story->timedMode);
    EXPECT_TRUE(hero->timedMode);
    // Each mode maps "medium" to its own game class; story and hero must continue at the same
    // place.
    const VornhelmGameMgrClass* storyGame = findDataItemAs<VornhelmGameMgrClass>(story->findGameClass("medium"), main.get());
    const VornhelmGameMgrClass* heroGame = findDataItemAs<VornhelmGameMgrClass>(hero->findGameClass("medium"), main.get());
    ASSERT_TRUE(storyGame && heroGame);
    EXPECT_EQ(storyGame->randomCoins.size(), 3u);
    EXPECT_EQ(heroGame->chapterProgression, (std::vector<std::string>{"hero1", "hero2"}));
    EXPECT_EQ(heroGame->continuesAt, storyGame->continuesAt);
    const GameStatsClass* stats = findDataItemAs<GameStatsClass>("std", main.get());
    ASSERT_NE(stats, nullptr);
    std::vector<std::string> statNames;
    // The names are collected in statTypes' iteration order and compared with an alphabetical
    // list.
    for (const auto& [name, type] : stats->statTypes)
        statNames.push_back(name);
    EXPECT_EQ(statNames, (std::vector<std::string>{"bonusblocks", "bonusitemsclicked", "coins", "goldcoins", "longestpath",
                                                   "monsters", "score", "targettime", "time", "totalbonusitems", "totalcoins"}));
    for (const char* name : {"postchapter", "chapter"})
        EXPECT_NE(findDataItemAs<GameStatsScreenClass>(name, main.get()), nullptr) << name;
    EXPECT_NE(findDataItemAs<VornhelmTooltipBackgroundSetClass>("std", main.get()), nullptr);
    for (const char* name : {"scoremult", "bonuschesttooltip", "clickfrenzymetertooltip", "clickfrenzytooltip"}) {
        const VornhelmTooltipClass* tooltip = findDataItemAs<VornhelmTooltipClass>(name, main.get());
        ASSERT_NE(tooltip, nullptr) << name;
        EXPECT_EQ(tooltip->backgroundLayoutSet, "std");
        // Each tooltip's content layout path is built from its own name under
        // config/screens/tooltips/.
        EXPECT_EQ(tooltip->contentLayout, std::string("config/screens/tooltips/") + name + ".xml");
    }
}

// Each GameData test runs twice, once on the loose files and once on the packed archive, and
// sourceName names the two runs.
INSTANTIATE_TEST_SUITE_P(Sources, GameData, ::testing::Values(Source::LOOSE_FILES, Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
