// The chapter under a real game manager over a temporary store: its cursor
// over the level list, the stored place and its order, the levels it cannot
// make, the wreaths, the backdrop shade, the world points and the building
// components it records, and what it keeps for the levels.

#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"
#include "engine/Container.h"
#include "engine/Image.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameModeClass.h"
#include "engine/PersistKeyName.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/game/VornhelmChapter.h"
#include "source/game/mode/GameMode.h"
#include "source/game/mode/ModeFactories.h"
#include "source/game/worldpoints/WorldPointRegistry.h"
#include "source/tools/VornhelmDebugManager.h"
#include "ui/GenericScreen.h"
#include "tests/source/game/GameMgrStoreFixture.h"
#include "tests/support/CommitWatch.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/game/EmptyStatesMakers.h"
#include "tests/support/game/ScriptedLevel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::ScriptedLevel;
using testsupport::StandInBuildingRegistry;

// A store key that also records the names it writes and its seals, in order.
class RecordingKey : public dxdriver::RegistryKey {
public:
    // Records the name before handing the write on, so one list keeps the order across the string
    // and map writes.
    bool setString(const std::string& name, const std::string& text) override
    {
        writes.push_back(name);
        return RegistryKey::setString(name, text);
    }
    bool setIntMap(const std::string& name, const std::map<std::string, int>& map) override
    {
        writes.push_back(name);
        return RegistryKey::setIntMap(name, map);
    }
    // A seal goes into the same list as the marker "seal", so a test can tell whether the writes
    // came before it.
    void seal() override
    {
        writes.push_back("seal");
        RegistryKey::seal();
    }

    std::vector<std::string> writes;
};

class VornhelmChapterTest : public testsupport::GameMgrStoreTest {
protected:
    VornhelmChapterTest()
    {
        // Chapters fail fatally without a states maker, as the last tests show, so an empty maker
        // is registered before any chapter is made.
        testsupport::registerEmptyChapterStates();
        chapterClass = new VornhelmChapterClass;
        chapterClass->chapterName = "ch";
        // Each "__bonus" entry is saved with its position among the bonus entries: index 1 becomes
        // "__bonus/0" and index 3 becomes "__bonus/1".
        chapterClass->levelProgression = {"a", "__bonus", "b", "__bonus", "c"};
        fixtureData->addItem(dataItemKey<VornhelmChapterClass>("ch"), chapterClass.get());
        make();
        openChapterKey();
    }
    // The chapter, the mode and the key are dropped before the states maker is cleared, and
    // app.scene goes back to the fixture's scene in case useBackdropScene replaced it.
    ~VornhelmChapterTest() override
    {
        chapter = nullptr;
        mode = nullptr;
        chapterKey = nullptr;
        VornhelmChapter::setStatesMaker(nullptr);
        app.scene = gameScene.get();
    }

    void openChapterKey()
    {
        chapterKey = RefPtr<RecordingKey>(new RecordingKey);
        // The test opens the chapter's key itself, so it can seed a place before the chapter
        // exists and read back what the chapter stored.
        ASSERT_TRUE(chapterKey->openRoot(dxdriver::RegistryStore::ROOT_USER, "V\\G\\game\\vornhelmchapter:ch"));
    }
    // A chapter over the stored place (none: a new chapter).
    void makeChapter(const char* saved = nullptr)
    {
        // The old chapter goes first, so nothing it saves mixes with the seeded place or the new
        // chapter's writes.
        chapter = nullptr;
        if (saved) {
            chapterKey->setString(ChapterPersist::kCurrentLevel, saved);
            chapterKey->seal();
        }
        // The seeding writes are forgotten, so writes then lists only what the new chapter stores.
        chapterKey->writes.clear();
        chapter = new VornhelmChapter(chapterClass.get(), chapterKey.get());
    }
    // "<absent>" marks a missing value, which keeps it apart from a stored empty place.
    std::string stored(const char* name) { return chapterKey->getString(name, "<absent>"); }
    // A game mode (with its world-point registry) for the running game.
    void startMode()
    {
        registerModeFactories();
        fixtureData->addItem(dataItemKey<VornhelmMapClass>("chapterselect"), new VornhelmMapClass);
        modeKey = KeyRef(testsupport::TempStore::openUserKey("V\\G\\mode"));
        modeClass = new GameModeClass;
        mode = new GameMode(modeClass.get(), modeKey.get());
        manager->start(mode.get());
        // The world-point tests use this registry, so the mode must have one once it has started.
        ASSERT_TRUE(mode->getWorldPoints());
    }

    // A scene whose backdrop layers ("background", "skybg") exist.
    VornhelmScene* useBackdropScene()
    {
        backdropClass = new VornhelmSceneClass;
        for (const char* layer : {"background", "skybg"}) {
            backdropClass->addLayer(layer, new VornhelmSceneLayerClass, false);
            backdropClass->appendLayerOrder(layer);
        }
        backdropClass->addRegion("land", {0.0f, 0.0f});
        backdropClass->addRegion("sky", {0.0f, -600.0f});
        backdropClass->setDefaultRegion("land");
        backdropScene = new VornhelmScene(backdropClass.get());
        // Scenes are looked up through app.scene, and the destructor restores the fixture's scene.
        app.scene = backdropScene.get();
        return backdropScene.get();
    }

    RefPtr<VornhelmChapterClass> chapterClass;
    RefPtr<RecordingKey> chapterKey;
    RefPtr<VornhelmSceneClass> backdropClass;
    RefPtr<VornhelmScene> backdropScene;
    KeyRef modeKey;
    RefPtr<GameModeClass> modeClass;  // the mode does not hold its class
    RefPtr<GameMode> mode;
    RefPtr<VornhelmChapter> chapter;
};

// Case "b" gives cursor 2 with one bonus entry passed, so bonus index 0, and advancing stores
// "__bonus/1". A bare "__bonus" is taken as the first bonus entry. "__end" puts the cursor at 5,
// the list size, and advancing keeps it there. Names match by case, so "A" restarts the chapter
// like an unknown name.
TEST_F(VornhelmChapterTest, TheStoredPlacePutsTheCursorOnItsEntry)
{
    struct Case {
        const char* saved;
        std::size_t cursor;
        int bonusIndex;
        const char* afterAdvance;
    };
    const Case cases[] = {
        {"a", 0, -1, "__bonus/0"},
        {"b", 2, 0, "__bonus/1"},
        {"__bonus/1", 3, 1, "c"},
        {"__bonus/0", 1, 0, "b"},
        {"__bonus", 1, 0, "b"},
        {"c", 4, 1, "__end"},
        // A place the list does not hold restarts the chapter.
        {"__bonus/5", 0, -1, "__bonus/0"},
        {"gone", 0, -1, "__bonus/0"},
        {"A", 0, -1, "__bonus/0"},
        {"__end", 5, 1, "__end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        makeChapter(c.saved);
        EXPECT_EQ(chapter->cursor, c.cursor);
        EXPECT_EQ(chapter->getBonusLevelIndex(), c.bonusIndex);
        chapter->advanceLevel();
        EXPECT_EQ(chapter->persist.currentLevel, c.afterAdvance);
    }
}

TEST_F(VornhelmChapterTest, AdvancingWalksTheWholeListAndCountsTheBonusEntries)
{
    makeChapter();
    EXPECT_EQ(stored(ChapterPersist::kCurrentLevel), "a");
    EXPECT_TRUE(chapter->isAtFirstLevel());
    std::vector<std::string> walked;
    while (!chapter->isCursorAtEnd()) {
        chapter->advanceLevel();
        // The bonus index is the count of bonus entries up to and including the cursor, minus one:
        // -1 at "a", 0 from "__bonus/0" and 1 from "__bonus/1" on.
        walked.push_back(chapter->persist.currentLevel + " " + std::to_string(chapter->getBonusLevelIndex()));
    }
    const std::vector<std::string> expected = {"__bonus/0 0", "b 0", "__bonus/1 1", "c 1", "__end 1"};
    EXPECT_EQ(walked, expected);
    // Walking past the last entry makes both isCursorAtEnd and isAtEnd true; the empty-list test
    // shows they can differ.
    EXPECT_TRUE(chapter->isAtEnd());
    EXPECT_FALSE(chapter->isAtFirstLevel());
    EXPECT_EQ(chapter->createCurrentLevel(), nullptr);
}

TEST_F(VornhelmChapterTest, TheCurrentLevelNameOfABonusEntryIsTheGamesBonusLevel)
{
    makeChapter("__bonus/1");
    // With the game's bonus cursor at 1, a bonus entry is named "bonus2" from the game's own bonus
    // order, not from the entry's own number.
    manager->bonusCursor = 1;
    EXPECT_EQ(chapter->getCurrentLevelName(), "bonus2");
    chapter->advanceLevel();
    // The cursor is set directly to reach the last entry and then one past the end, where the name
    // is empty.
    chapter->cursor = 4;
    EXPECT_EQ(chapter->getCurrentLevelName(), "c");
    chapter->cursor = 5;
    EXPECT_EQ(chapter->getCurrentLevelName(), "");
}

TEST_F(VornhelmChapterTest, AnEmptyListStoresAnEmptyPlaceAndHasNoLevel)
{
    chapterClass->levelProgression.clear();
    makeChapter();
    // The place is stored as "" rather than left absent, and the cursor starts at the end while
    // isAtEnd stays false.
    EXPECT_EQ(stored(ChapterPersist::kCurrentLevel), "");
    EXPECT_TRUE(chapter->isCursorAtEnd());
    EXPECT_FALSE(chapter->isAtEnd());
    EXPECT_EQ(chapter->createCurrentLevel(), nullptr);
    EXPECT_EQ(chapter->getCurrentLevelName(), "");
}

TEST_F(VornhelmChapterTest, SavingWritesTheBuildingKeyThePlaceAndThePointsThenSeals)
{
    makeChapter("b");
    const std::vector<std::string> order = {"buildingpersist", "currentlevel", "bufferedwps", "seal"};
    // Constructing the chapter already writes the building key, the place and the points, in that
    // order, and then seals.
    EXPECT_EQ(chapterKey->writes, order) << "a new chapter saves its place at once";

    chapter->setBufferedWorldPoints("tier1", 30);
    chapter->setBufferedWorldPoints("tier2", 12);
    // A second write for "tier1" replaces 30 with 40, so the stored map keeps only the last value
    // per name.
    chapter->setBufferedWorldPoints("tier1", 40);
    chapter->advanceLevel();
    chapterKey->writes.clear();
    chapter->saveProgress();
    EXPECT_EQ(chapterKey->writes, order);
    // The sealed key must verify after a full save.
    EXPECT_TRUE(chapterKey->verify());

    chapter = nullptr;
    // A fresh key and an unseeded chapter read back only what saveProgress stored: the place after
    // "b", which is "__bonus/1" at cursor 3, and the map.
    openChapterKey();
    makeChapter();
    EXPECT_EQ(chapter->persist.currentLevel, "__bonus/1");
    EXPECT_EQ(chapter->cursor, 3u);
    const std::map<std::string, int> points = {{"tier1", 40}, {"tier2", 12}};
    EXPECT_EQ(chapter->persist.bufferedWorldPoints, points);
}

// The progress record, the chapter's place and the continue point were each
// written value by value: a game killed after the score landed but before
// the place resumed the won level with its points already booked.
TEST_F(VornhelmChapterTest, RegressionAGameKilledBetweenTheScoreAndThePlaceResumedTheWonLevelWithItsPointsBooked)
{
    startMode();
    makeChapter("a");
    manager->progress.score = 500;
    // After each commit: the game's score, the chapter's place and whether
    // the mode offers the game, as the store then holds them.
    std::vector<std::string> seen;
    {
        // Runs after each commit to the store and notes the game's score, the chapter's place and
        // the mode's continuing flag together.
        testsupport::CommitWatch watch([&] {
            seen.push_back(std::to_string(key->getInt("score", 0)) + " " + chapterKey->getString("currentlevel", "") +
                           " " + std::to_string(modeKey->getInt("continuing", 0)));
        });
        // The watch's scope ends right after this call, so only the commits made by finishing the
        // level are seen.
        chapter->finishLevel();
    }
    ASSERT_FALSE(seen.empty());
    // Wherever a kill falls, the store holds the level before or after.
    for (const std::string& state : seen)
        EXPECT_TRUE(state == "0 a 0" || state == "500 __bonus/0 1") << state;
    EXPECT_EQ(seen.back(), "500 __bonus/0 1");
}

TEST_F(VornhelmChapterTest, TheChaptersStatisticsLiveUnderTheGameByItsEncodedName)
{
    chapterClass->chapterName = "Ch 1/x";
    makeChapter();
    ASSERT_TRUE(chapter->getStats());
    // The name holds a space and a slash, so the child key is found only through
    // PersistKeyName::encode; forgetSavedState then removes that child.
    EXPECT_TRUE(childStored("gamestats:" + PersistKeyName::encode("Ch 1/x")));
    chapter->forgetSavedState();
    EXPECT_FALSE(childStored("gamestats:" + PersistKeyName::encode("Ch 1/x")));
}

TEST_F(VornhelmChapterTest, UsedUpBonusLevelsPassTheirEntryAndSaveThePlace)
{
    // A bonus cursor equal to the size of the game's bonus list leaves no bonus level to make.
    manager->bonusCursor = managerClass->bonusLevelProgression.size();
    chapterClass->levelProgression = {"a", "__bonus", "__bonus"};
    makeChapter("__bonus/0");
    // Both bonus entries are passed, and the place saved is "__end".
    EXPECT_EQ(chapter->createCurrentLevel(), nullptr);
    EXPECT_TRUE(chapter->isCursorAtEnd());
    EXPECT_EQ(stored(ChapterPersist::kCurrentLevel), "__end");
}

TEST_F(VornhelmChapterTest, ANameThatMakesNoLevelStopsTheGameEvenWithErrorsSuppressed)
{
    makeChapter("b");
    for (bool suppressed : {false, true}) {
        SCOPED_TRACE(suppressed);
        // errorOf gives the text of the error the call raised, with suppression on and off.
        const std::string error = testsupport::errorOf([this, suppressed] {
            // A guard of 1 suppresses data errors and 0 leaves them on.
            DataErrorSuppression guard(suppressed ? 1u : 0u);
            chapter->createCurrentLevel();
        });
        // Unsuppressed, the data layer reports the missing item first.
        const std::string expected = suppressed ? "CANNOT MAKE LEVEL \"b\" IN CHAPTER ch" : "gamelevelclass / b";
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

// A level class of that item name filed in the set.
GameLevelClass* addLevelClass(DataSet& set, const std::string& name)
{
    auto* levelClass = new GameLevelClass;
    levelClass->levelName = name;
    // Filed under the same name it carries as levelName, so a chapter entry of that name finds it.
    set.addItem(dataItemKey<GameLevelClass>(name), levelClass);
    return levelClass;
}

TEST_F(VornhelmChapterTest, LevelsComeFromTheChaptersOwnSetAndBonusLevelsFromTheGamesOrder)
{
    // A fresh script and filled slots make each created level add its name to script().made, bonus
    // levels with a "bonus:" prefix.
    ScriptedLevel::script() = ScriptedLevel::Script();
    ScriptedLevel::fillSlots(slots);
    // While the chapter class has its own private set, "a" is looked up there and not in the
    // fixture's data.
    chapterClass->privateLevels = new DataSet("__chapterclasslevelprivate/ch", false);
    addLevelClass(*chapterClass->privateLevels, "a");
    for (const char* name : {"bonus1", "bonus2"}) {
        auto* bonusClass = new BonusLevelClass;
        bonusClass->buildingTierName = name;
        fixtureData->addItem(dataItemKey<BonusLevelClass>(name), bonusClass);
    }
    manager->bonusCursor = 1;

    makeChapter();
    RefPtr<IGameLevel> level(chapter->createCurrentLevel());
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->isNormalLevel());
    EXPECT_EQ(level->asBonusLevel(), nullptr);

    chapter->advanceLevel();
    level = chapter->createCurrentLevel();
    ASSERT_TRUE(level);
    ASSERT_TRUE(level->asBonusLevel());
    EXPECT_EQ(level->asBonusLevel()->asGameLevel(), level.get());
    // Creating a level reads the place but never advances it.
    EXPECT_EQ(chapter->persist.currentLevel, "__bonus/0") << "making a level moves nothing";

    // Without a set of its own the chapter makes its levels from the current one.
    chapterClass->privateLevels = nullptr;
    addLevelClass(*fixtureData, "b");
    chapter->advanceLevel();
    level = chapter->createCurrentLevel();
    ASSERT_TRUE(level);
    // "bonus2" follows from the game's bonus cursor of 1, not from the entry "__bonus/0".
    const std::vector<std::string> made = {"a", "bonus:bonus2", "b"};
    EXPECT_EQ(ScriptedLevel::script().made, made);
}

TEST_F(VornhelmChapterTest, ALevelOfTheWrongKindMakesNoLevel)
{
    // Every game-level class now makes a bonus-kind level, so a normal entry gets the wrong kind
    // and the chapter reports it.
    slots.fill<GameLevelClass>([](GameLevelClass*, void*) -> AbstractClassInstance* {
        return new ScriptedLevel(ScriptedLevel::Kind::Bonus, "odd");
    });
    addLevelClass(*fixtureData, "a");
    makeChapter();
    const std::string error = testsupport::errorOf([this] {
        DataErrorSuppression guard;
        chapter->createCurrentLevel();
    });
    EXPECT_NE(error.find("CANNOT MAKE LEVEL \"a\" IN CHAPTER ch"), std::string::npos) << error;
}

TEST_F(VornhelmChapterTest, TheWreathIsTheOneOfTheHighestThresholdBelowTheValue)
{
    makeChapter();
    chapterClass->wreathImages = {{0, "w0"}, {50, "w50"}, {100, "w100"}};
    // A threshold equal to the value does not count, so 50 gives w0 and 51 gives w50; 0 and -5
    // still give w0.
    const std::pair<int, const char*> cases[] = {{50, "w0"}, {51, "w50"}, {0, "w0"}, {-5, "w0"}, {101, "w100"}};
    for (const auto& [value, wreath] : cases)
        EXPECT_EQ(chapter->getThresholdText(value), wreath) << value;
    // With the 0 entry gone, nothing lies below 0 or 50, so both give an empty text.
    chapterClass->wreathImages.erase(0);
    EXPECT_EQ(chapter->getThresholdText(0), "");
    EXPECT_EQ(chapter->getThresholdText(50), "");
}

TEST_F(VornhelmChapterTest, TheBackdropShadesWithTheDarknessOnlyOnTheLand)
{
    VornhelmScene* shaded = useBackdropScene();
    struct Case {
        float darkness;
        const char* region;
        int mode;
        engine::Color color;
    };
    // On the land, darkness d gives red and green 1 - d and blue one and a half times that: 0.5
    // gives 0.5, 0.5, 0.75 and 0.8 gives 0.2, 0.2, 0.3. Darkness 0, or the sky region, leaves
    // colour mode 0.
    const Case cases[] = {
        {0.0f, "land", 0, {}},
        {0.5f, "land", 3, {0.5f, 0.5f, 0.75f, 1.0f}},
        {0.5f, "sky", 0, {}},
        {0.8f, "land", 3, {0.2f, 0.2f, 0.3f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.darkness) + " " + c.region);
        shaded->jumpToRegion(c.region);
        VornhelmChapter::shadeBackdrop(c.darkness);
        for (const char* name : {"background", "skybg"}) {
            engine::Component* layer = shaded->getLayer(name);
            EXPECT_EQ(layer->getColorMode(), c.mode) << name;
            // Only the shaded mode 3 sets a colour worth comparing.
            if (c.mode == 3) {
                EXPECT_FLOAT_EQ(layer->getColor().r, c.color.r) << name;
                EXPECT_FLOAT_EQ(layer->getColor().g, c.color.g) << name;
                EXPECT_FLOAT_EQ(layer->getColor().b, c.color.b) << name;
                EXPECT_FLOAT_EQ(layer->getColor().a, c.color.a) << name;
            }
        }
    }
}

TEST_F(VornhelmChapterTest, WorldPointsGoToTheGameOnlyWhenTheyReachItsBestButTheComponentIsRecorded)
{
    chapterClass->wreathImages = {{0, "plain"}, {20, "laurel"}};
    startMode();
    WorldPointRegistry* registry = mode->getWorldPoints();
    // The game already holds 50 points for "ch", so the level's buffered points must reach 50
    // before they replace it.
    registry->categories["ch"]["earlier"] = 50;
    auto* best = dynamic_cast<StandInBuildingRegistry*>(mode->getBestBuildings());
    auto* game = dynamic_cast<StandInBuildingRegistry*>(manager->buildingRegistry.get());
    ASSERT_TRUE(best && game);
    makeChapter("c");
    // finishLevel works through the manager's current chapter, so this chapter is installed and
    // cleared at the end.
    manager->chapter = RefPtr<IVornhelmChapter>(chapter.get());
    chapter->setBufferedWorldPoints("t1", 10);
    chapter->setBufferedWorldPoints("t2", 15);
    // Finishing the last entry "c" moves the place to "__end".
    chapter->finishLevel();
    EXPECT_EQ(stored(ChapterPersist::kCurrentLevel), "__end");
    // Here 10 + 15 = 25 is below the 50 already held, so the registry keeps its points and the
    // chapter keeps both buffered entries.
    EXPECT_EQ(registry->getCategoryPoints("ch"), 50) << "less than the best: the game keeps its points";
    EXPECT_EQ(chapter->persist.bufferedWorldPoints.size(), 2u);
    for (StandInBuildingRegistry* recorded : {best, game}) {
        // Both building registries still record 25, and since 25 is past the threshold of 20 the
        // wreath is "laurel".
        EXPECT_EQ(recorded->records["ch"].points, 25);
        EXPECT_EQ(recorded->records["ch"].wreath, "laurel");
    }

    // A finish-now request adds up the buffer too; reaching the best hands
    // every entry to the game and empties the buffer.
    chapter->finishNowRequested = true;
    chapter->setBufferedWorldPoints("t3", 30);
    // The buffer now sums to 10 + 15 + 30 = 55, which reaches the 50, so each entry goes to the
    // registry by name, the buffer empties and the best record becomes 55.
    chapter->finishLevel();
    EXPECT_EQ(registry->categories["ch"]["t1"], 10);
    EXPECT_EQ(registry->categories["ch"]["t3"], 30);
    EXPECT_TRUE(chapter->persist.bufferedWorldPoints.empty());
    EXPECT_EQ(best->records["ch"].points, 55);
    manager->chapter = nullptr;
}

TEST_F(VornhelmChapterTest, TheLevelsValuesAndTooltipRulesStayWithTheChapter)
{
    makeChapter();
    int value = -1;
    // A missing value returns false and leaves the output untouched.
    EXPECT_FALSE(chapter->getLevelValue("spins", value));
    EXPECT_EQ(value, -1);
    chapter->setLevelValue("spins", 3);
    // The later set wins.
    chapter->setLevelValue("spins", 4);
    EXPECT_TRUE(chapter->getLevelValue("spins", value));
    EXPECT_EQ(value, 4);

    chapter->prohibitedTooltips = {"frenzy"};
    // A prohibited name blocks itself and names with it as their first path segment, but not a
    // longer first segment or a later segment.
    EXPECT_TRUE(chapter->isTooltipProhibited("frenzy/ul"));
    EXPECT_TRUE(chapter->isTooltipProhibited("frenzy"));
    EXPECT_FALSE(chapter->isTooltipProhibited("frenzymeter/ul"));
    EXPECT_FALSE(chapter->isTooltipProhibited("ul/frenzy"));

    // Funding before any building tier was set raises this error.
    const std::string error = testsupport::errorOf([this] { chapter->fundBuildingTier("gold"); });
    EXPECT_NE(error.find("NOBODY SET THE BUILDING TIER!"), std::string::npos) << error;
}

TEST_F(VornhelmChapterTest, WithoutStatesTheChapterAnswersItsDefaults)
{
    makeChapter();
    EXPECT_EQ(chapter->getCurrentState(), nullptr);
    EXPECT_TRUE(chapter->isPreDataLoaded());
    EXPECT_TRUE(chapter->isDataLoaded());
    EXPECT_TRUE(chapter->isDone());
    EXPECT_FALSE(chapter->canShowTooltips());
    chapter->update(0.25f);
    chapter->update(0.5f);
    // Chapter time is the sum of the update steps, 0.25 + 0.5, even without states.
    EXPECT_FLOAT_EQ(chapter->getChapterTime(), 0.75f);
    // The chapter serves as its own scene object.
    EXPECT_EQ(chapter->getSceneObject(), static_cast<ISceneObject*>(chapter.get()));
}

TEST_F(VornhelmChapterTest, GoingAwayTakesTheChaptersDatasetsOffTheStack)
{
    chapterClass->chapterPreDataSet = "chpre";
    chapterClass->chapterDataSet = "chdata";
    RefPtr<DataSet> pre(new DataSet("chpre", false));
    RefPtr<DataSet> data(new DataSet("chdata", false));
    // Both named sets lie on the stack above the fixture's data before the chapter is made.
    stack->push(pre.get(), "chpre");
    stack->push(data.get(), "chdata");
    makeChapter();
    chapter = nullptr;
    // Destroying the chapter pops both its pre-data and data sets, leaving the fixture's set on
    // top.
    EXPECT_EQ(stack->getTop().get(), fixtureData.get());
}

// A state that answers isDone and records the points it is given.
class PointState : public VornhelmChapter::ChapterState {
public:
    bool isDone() override { return true; }
    void onMouseDown(const engine::Vector2<int>& point, int button) override
    {
        // Records "x,y button" for each press the chapter passes on.
        points.push_back(std::to_string(point.x) + "," + std::to_string(point.y) + " " + std::to_string(button));
    }
    const char* name() const override { return "Initial"; }
    std::vector<std::string> points;
};

TEST_F(VornhelmChapterTest, ANewChapterEntersItsInitialStateAndLogsIt)
{
    RefPtr<VornhelmDebugManagerClass> debugClass(new VornhelmDebugManagerClass);
    // The debug manager is reached through getVornhelmDebugManager and released at the end of the
    // test.
    new VornhelmDebugManager(debugClass.get());
    getVornhelmDebugManager()->logging = true;
    // The maker fills the initial state, which a new chapter enters and logs under its state name.
    VornhelmChapter::setStatesMaker([](VornhelmChapter& made) { made.initialState = std::make_unique<PointState>(); });
    makeChapter();
    EXPECT_EQ(chapter->getCurrentState(), chapter->initialState.get());
    EXPECT_TRUE(engine().logContains("STATE chapter ch: Initial\n"));
    EXPECT_TRUE(chapter->isDone());
    // The chapter hands whole-number points to the state: 3.7 becomes 3 and -0.5 becomes -1, so
    // each coordinate goes down to the next whole number.
    chapter->onMouseDown(3.7f, -0.5f, 2);
    const std::vector<std::string> rounded = {"3,-1 2"};
    EXPECT_EQ(static_cast<PointState*>(chapter->initialState.get())->points, rounded);
    chapter = nullptr;
    releaseVornhelmDebugManager();
}

// A program that forgot to register the chapter's states stops as soon as
// it makes a chapter, naming what is missing, before anything is stored for
// the chapter; an explicit empty maker gives a chapter without states.
TEST_F(VornhelmChapterTest, AChapterMadeWithoutAStatesMakerIsAFatalErrorNamingTheMissingMaker)
{
    chapter = nullptr;
    VornhelmChapter::setStatesMaker(nullptr);
    chapterKey->writes.clear();
    const std::string error = testsupport::errorOf([&] { new VornhelmChapter(chapterClass.get(), chapterKey.get()); });
    // rfind with position 0 checks that the error text starts with this message.
    EXPECT_EQ(error.rfind("CHAPTER ch: NO STATES MAKER IS REGISTERED (registerChapterStates)", 0), 0u) << error;
    // The failure comes before any write to the chapter's key.
    EXPECT_TRUE(chapterKey->writes.empty());
    // Registering the empty maker again makes chapters without states work as before.
    testsupport::registerEmptyChapterStates();
    makeChapter();
    EXPECT_EQ(chapter->getCurrentState(), nullptr);
}

TEST_F(VornhelmChapterTest, TheLoadingScreenGoesUpOnTheSkyAndTheSkyReplacesItOnceLoaded)
{
    VornhelmScene* scene = useBackdropScene();
    write("intro.xml", "<screen name='intro'><group name='loadingimg'/></screen>");
    write("config/screens/skybg.xml", "<screen name='dusk'/>");
    chapterClass->introBackgroundLayout = "intro.xml";
    chapterClass->introMusic = "dawn";
    makeChapter();
    auto* sky = dynamic_cast<engine::Container*>(scene->getLayer("skybg"));
    auto* background = dynamic_cast<engine::Container*>(scene->getLayer("background"));
    ASSERT_TRUE(sky && background);
    // An extra child is placed in the land's backdrop, so the check after loading shows that
    // finishLoading clears the backdrop.
    background->addChild(RefPtr<engine::Container>(new engine::Container).get());

    // The intro layout goes into the sky layer, its "loadingimg" group becomes the loading image,
    // and the intro music is set.
    chapter->showLoadingScreen();
    ASSERT_EQ(sky->getChildCount(), 1);
    auto* intro = dynamic_cast<GenericScreen*>(sky->getChild(0));
    ASSERT_TRUE(intro);
    // Held so the intro screen stays alive and the comparison after the sky is replaced compares
    // against a live screen.
    RefPtr<GenericScreen> introHeld(intro);
    EXPECT_EQ(chapter->loadingImage.get(), intro->findComponent("loadingimg", false));
    EXPECT_TRUE(chapter->loadingImage);
    EXPECT_EQ(app.musicCalls, std::vector<std::string>{"set dawn"});

    // After loading, the land's backdrop holds only the snapshot image, a different screen
    // replaces the intro in the sky, and the first place "a" is stored.
    chapter->finishLoading();
    // The land's backdrop holds only the (hidden) snapshot of the building.
    ASSERT_EQ(background->getChildCount(), 1);
    EXPECT_EQ(background->getChild(0), chapter->snapshotImage.get());
    EXPECT_TRUE(chapter->snapshotImage->getMaskFlags() & engine::Component::FLAG_VISIBLE);
    ASSERT_EQ(sky->getChildCount(), 1);
    EXPECT_NE(sky->getChild(0), intro);
    EXPECT_EQ(stored(ChapterPersist::kCurrentLevel), "a");
}

TEST_F(VornhelmChapterTest, TheGameManagerRestoresTheChapterAtItsStoredPlace)
{
    // With the real chapter maker in the slot, the game manager builds its chapter from the
    // "meadow" class in the fixture's data.
    slots.fill<VornhelmChapterClass>(&makeVornhelmChapter);
    auto* meadow = dynamic_cast<VornhelmChapterClass*>(fixtureData->findItem(dataItemKey<VornhelmChapterClass>("meadow")));
    ASSERT_TRUE(meadow);
    meadow->chapterName = "meadow";
    meadow->levelProgression = {"x", "y"};
    ASSERT_TRUE(manager->loadChapter());
    EXPECT_EQ(manager->chapter->getName(), "meadow");
    EXPECT_EQ(manager->chapter->getCurrentLevelName(), "x");
    static_cast<VornhelmChapter*>(manager->chapter.get())->advanceLevel();
    // The advanced place is saved before the chapter is dropped, so the second load resumes at "y"
    // rather than at "x".
    static_cast<VornhelmChapter*>(manager->chapter.get())->saveProgress();
    manager->chapter = nullptr;

    ASSERT_TRUE(manager->loadChapter());
    EXPECT_EQ(manager->chapter->getCurrentLevelName(), "y");
    EXPECT_FALSE(manager->chapter->isAtFirstLevel());
    manager->chapter = nullptr;
}

} // namespace
