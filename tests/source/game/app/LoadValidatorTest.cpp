// The start-up data checks on small data sets built here: a layout lacking
// an item the code needs stops the start naming the file and the item, the
// kind of item and the items that data names count, includes are followed;
// statistics, quotes and map paths are checked with their owners named, and
// so are the names of the level lists, the building tiers levels fund and
// the words of reward actions.
// (The game's own data is checked with the whole game registered:
// factories/app/ShippedDataValidationTest.)

#include "engine/RefPtr.h"
#include "resources/LinearPath.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/CellClass.h"
#include "source/data/CellRewardActionClass.h"
#include "source/data/CellRewardClass.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameStatsClass.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/data/GameStringClass.h"
#include "source/data/MidasDudeClass.h"
#include "source/data/VornhelmBuildingClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/data/VornhelmMapClass.h"
#include "source/data/VornhelmAppClass.h"
#include "source/game/app/LoadValidator.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Layout paths are relative to the temporary directory, which the fixture makes the engine's base
// directory.
constexpr const char* kHudLayout = "screens/hud.xml";

// A HUD that passes: the click frenzy meter's attach group, plus the jackpot group with the chest
// animation and its two pictures. Each failing case below changes exactly one of these.
const std::string kHud = "<screen name=\"hud\">"
                         "<group name=\"clickfrenzymeterattach\" x=\"0\" y=\"0\"/>"
                         "<group name=\"jackpotgroup\">"
                         "<animation name=\"chestanim\" file=\"chest\"/>"
                         "<image name=\"chestlock\" file=\"lock.png\"/>"
                         "<image name=\"chestfreeze\" file=\"frost.png\"/>"
                         "</group>"
                         "</screen>";

// The post-level coin meter's layout is written by every test, so that it passes whenever it is
// checked. It is checked only when the data has a chapter.
constexpr const char* kCoinMeter = "config/screens/postlevelcoinmeter.xml";
const std::string kCoinMeterLayout = "<screen><image name=\"countupbar\"/><group name=\"barstart\"/>"
                                     "<group name=\"barend\"/></screen>";

class LoadValidatorTest : public testsupport::HeadlessEngineTest {
protected:
    LoadValidatorTest()
    {
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
        // Only "coins" and "time" are statistics in these tests; any other statistic name is
        // unknown to the checks.
        stats->statTypes["coins"] = StatType::Accumulate;
        stats->statTypes["time"] = StatType::Replace;
        add<GameStatsClass>("std", stats.get());
        dir.write(kCoinMeter, kCoinMeterLayout);
    }

    template <class T>
    void add(const std::string& name, IBaseDataItem* item)
    {
        // Each item goes into the checked set under a key that combines its class with its name.
        set->addItem(dataItemKey<T>(name), item);
    }

    void addHud(const std::string& layout)
    {
        // Each call rewrites the one HUD file, so a test can check several layouts in turn.
        dir.write(kHudLayout, layout);
        RefPtr<VornhelmHUDClass> hud = new VornhelmHUDClass;
        hud->layoutFile = kHudLayout;
        add<VornhelmHUDClass>("std", hud.get());
    }

    // The chapter "ch1" playing its own level "l1a" (tier "l1a") and its
    // bonus slot, which the game "storygame" fills with "bonus1" (tier
    // "statue").
    struct Campaign {
        RefPtr<GameLevelClass> level = new GameLevelClass;
        RefPtr<VornhelmChapterClass> chapter = new VornhelmChapterClass;
        RefPtr<BonusLevelClass> bonus = new BonusLevelClass;
        RefPtr<VornhelmGameMgrClass> game = new VornhelmGameMgrClass;
    };
    Campaign addCampaign()
    {
        // The level is added only to the chapter's private levels, not to the checked set. The
        // chapter, the bonus level and the game are added to the set.
        Campaign made;
        made.level->buildingTierName = "l1a";
        made.chapter->levelProgression = {"l1a", "__bonus"};
        made.chapter->privateLevels = new DataSet("ch1 levels", false);
        made.chapter->privateLevels->addItem(dataItemKey<GameLevelClass>("l1a"), made.level.get());
        add<VornhelmChapterClass>("ch1", made.chapter.get());
        made.bonus->buildingTierName = "statue";
        add<BonusLevelClass>("bonus1", made.bonus.get());
        made.game->chapterProgression = {"ch1"};
        made.game->bonusLevelProgression = {"bonus1"};
        add<VornhelmGameMgrClass>("storygame", made.game.get());
        return made;
    }

    std::string errorOfRun()
    {
        // A new validator runs over the set each time, so a test can change the data and run
        // again. The result is the error text, or "" when every check passes.
        return testsupport::errorOf([&] { LoadValidator(set.get(), "", false).run(); });
    }

    static std::string replaced(std::string text, const std::string& from, const std::string& to)
    {
        // `from` must occur in `text`; otherwise find gives npos and std::string::replace throws
        // out_of_range. Only the first occurrence is replaced.
        text.replace(text.find(from), from.size(), to);
        return text;
    }

    testsupport::TempDir dir;
    testsupport::ScopedDataSetStack stack;
    RefPtr<DataSet> set = new DataSet("checked", false);
    RefPtr<GameStatsClass> stats = new GameStatsClass;
};

// A required item must also be of the right kind: the attach point must be a group and "chestanim"
// an animation. A same-named image in either place counts as lacking.
TEST_F(LoadValidatorTest, ALayoutLackingARequiredItemStopsNamingFileAndItem)
{
    const struct {
        const char* from;
        const char* to;
        const char* lacking;
    } cases[] = {
        {"name=\"clickfrenzymeterattach\"", "name=\"meter\"", "clickfrenzymeterattach"},
        // Found as a group: an image of that name is not one.
        {"<group name=\"clickfrenzymeterattach\" x=\"0\" y=\"0\"/>", "<image name=\"clickfrenzymeterattach\"/>",
         "clickfrenzymeterattach"},
        {"name=\"chestlock\"", "name=\"padlock\"", "chestlock"},
        // The chest plays it: a still image is not enough.
        {"<animation name=\"chestanim\" file=\"chest\"/>", "<image name=\"chestanim\" file=\"c.png\"/>", "chestanim"},
        {"name=\"chestfreeze\"", "name=\"frost\"", "chestfreeze"},
    };
    for (const auto& c : cases) {
        addHud(replaced(kHud, c.from, c.to));
        // The error names the layout's path and the lacking item, with nothing more.
        EXPECT_EQ(errorOfRun(), std::string("LAYOUT screens/hud.xml LACKS \"") + c.lacking + "\"") << c.lacking;
    }
}

TEST_F(LoadValidatorTest, AHudWithoutTheChestNeedsNoneOfItsPictures)
{
    // With no jackpot group, none of the chest's items are required.
    addHud("<screen><group name=\"clickfrenzymeterattach\"/></screen>");
    EXPECT_EQ(errorOfRun(), "");
    // One layout is counted: the coin meter layout is not checked, because there is no chapter.
    EXPECT_TRUE(engine().logContains("DATA CHECKS PASSED: 1 LAYOUTS IN "));
}

TEST_F(LoadValidatorTest, ItemsInAnIncludedFileCountAndNamesAreCaseBlind)
{
    // "JackpotGroup" and "ChestAnim" satisfy the lower-case names the HUD requires, and they do so
    // from an included file.
    dir.write("screens/chest.xml", "<screen><group name=\"JackpotGroup\">"
                                   "<animation name=\"ChestAnim\" file=\"chest\"/>"
                                   "<image name=\"chestlock\"/><image name=\"chestfreeze\"/></group></screen>");
    addHud("<screen><group name=\"clickfrenzymeterattach\"/><include file=\"screens/chest.xml\"/></screen>");
    EXPECT_EQ(errorOfRun(), "");
}

TEST_F(LoadValidatorTest, AMissingLayoutFileStopsNamingIt)
{
    RefPtr<VornhelmHUDClass> hud = new VornhelmHUDClass;
    hud->layoutFile = "screens/nohud.xml";
    add<VornhelmHUDClass>("std", hud.get());
    EXPECT_EQ(errorOfRun(), "LAYOUT screens/nohud.xml CANNOT BE OPENED");
}

TEST_F(LoadValidatorTest, ItemsNamedByDataAreTheOnesRequired)
{
    // The coin scale's class names its tray's items.
    dir.write("screens/scale.xml", "<screen><group name=\"tray\"/><image name=\"floor\"/></screen>");
    // The required items here come from the class's fields, not from a fixed list. "bottom" is
    // absent from the layout, while "floor" is present.
    RefPtr<CoinScaleClass> scale = new CoinScaleClass;
    scale->layout = "screens/scale.xml";
    scale->trayGroup = "tray";
    scale->trayLowerBound = "bottom";
    add<CoinScaleClass>("std", scale.get());
    EXPECT_EQ(errorOfRun(), "LAYOUT screens/scale.xml LACKS \"bottom\"");
    scale->trayLowerBound = "floor";
    EXPECT_EQ(errorOfRun(), "");
    scale->trayGroup = "";
    // An empty tray group name is reported as a field the class fails to name, together with the
    // layout the name would refer to.
    EXPECT_EQ(errorOfRun(), "COIN SCALE std NAMES NO \"traygroup\" OF LAYOUT screens/scale.xml");
}

// The meter needs one "starslotN" group for each N from 0 to numStars-1. With 2 stars, slots 0 and
// 1 are enough; 3 stars also require "starslot2".
TEST_F(LoadValidatorTest, TheMeterNeedsASlotForEveryStarOfItsClass)
{
    std::string layout = "<screen>";
    for (const char* name : {"bar_notready", "button_notready", "bar_ready", "button_ready", "bar_active",
                             "button_active", "normalslots", "frenzyslots", "tooltipfocus"})
        layout += std::string("<image name=\"") + name + "\"/>";
    layout += "<group name=\"overflowstars\"/><group name=\"starslot0\"/><group name=\"starslot1\"/></screen>";
    dir.write("screens/meter.xml", layout);
    RefPtr<ClickFrenzyMeterClass> meter = new ClickFrenzyMeterClass;
    meter->layout = "screens/meter.xml";
    meter->numStars = 2;
    add<ClickFrenzyMeterClass>("std", meter.get());
    EXPECT_EQ(errorOfRun(), "");
    meter->numStars = 3;
    EXPECT_EQ(errorOfRun(), "LAYOUT screens/meter.xml LACKS \"starslot2\"");
}

// Each kind of owner names itself in the error. Each bad name is corrected before the next owner
// is added, so every run reports only the newest fault.
TEST_F(LoadValidatorTest, AStatisticNoOneKeepsStopsNamingOwnerAndStatistic)
{
    RefPtr<CellClass> cell = new CellClass;
    cell->gameStats = {"coins", "bonusitems"};
    add<CellClass>("timecell", cell.get());
    EXPECT_EQ(errorOfRun(), "CELL CLASS timecell NAMES UNKNOWN STATISTIC \"bonusitems\"");
    cell->gameStats = {"coins"};

    RefPtr<CellRewardClass> reward = new CellRewardClass;
    reward->gameStats = {"gems"};
    add<CellRewardClass>("gem", reward.get());
    EXPECT_EQ(errorOfRun(), "CELL REWARD gem NAMES UNKNOWN STATISTIC \"gems\"");
    reward->gameStats = {"coins"};

    RefPtr<VornhelmChapterClass> chapter = new VornhelmChapterClass;
    // A chapter's automatic statistics are checked by key, and the key must be a known statistic.
    chapter->autoStats["clock"] = 0.0f;
    add<VornhelmChapterClass>("ch1", chapter.get());
    EXPECT_EQ(errorOfRun(), "CHAPTER ch1 NAMES UNKNOWN STATISTIC \"clock\"");
    chapter->autoStats = {{"time", 0.0f}};
    EXPECT_EQ(errorOfRun(), "");
}

TEST_F(LoadValidatorTest, TheMoneyCountsFixedLayoutIsCheckedWhenThereAreLevels)
{
    // The broken coin meter layout passes while no level can show it. Adding one chapter is enough
    // to have it checked and rejected.
    dir.write(kCoinMeter, replaced(kCoinMeterLayout, "barend", "end"));
    EXPECT_EQ(errorOfRun(), "") << "no chapter, no level: nothing shows it";
    RefPtr<VornhelmChapterClass> chapter = new VornhelmChapterClass;
    add<VornhelmChapterClass>("ch1", chapter.get());
    EXPECT_EQ(errorOfRun(), "LAYOUT config/screens/postlevelcoinmeter.xml LACKS \"barend\"");
}

TEST_F(LoadValidatorTest, AStatisticsScreensTermsAreNumbersFormulasOrStatistics)
{
    dir.write("screens/stats.xml", "<screen/>");
    RefPtr<GameStatsScreenClass> screen = new GameStatsScreenClass;
    screen->layout = "screens/stats.xml";
    GameStatsScreenClass::Stat row;
    // A term may be another formula of the row ("perlevel"), a number ("2.5" or the threshold
    // "40") or a known statistic ("coins", "time"). Anything else is reported as an unknown
    // statistic, the medal threshold included.
    row.formulas["__display"] = StatFormula{"perlevel", "2.5"};
    row.formulas["perlevel"] = StatFormula{"coins", "time"};
    row.medalThreshold = "40";
    screen->rows.push_back(row);
    add<GameStatsScreenClass>("chapter", screen.get());
    EXPECT_EQ(errorOfRun(), "");

    screen->rows[0].formulas["perlevel"].statName2 = "levels";
    EXPECT_EQ(errorOfRun(), "STATISTICS SCREEN chapter NAMES UNKNOWN STATISTIC \"levels\"");
    screen->rows[0].formulas["perlevel"].statName2 = "time";
    screen->rows[0].medalThreshold = "best";
    EXPECT_EQ(errorOfRun(), "STATISTICS SCREEN chapter NAMES UNKNOWN STATISTIC \"best\"");
}

TEST_F(LoadValidatorTest, AQuotesGameStringMustHaveText)
{
    RefPtr<MidasDudeClass> dude = new MidasDudeClass;
    RefPtr<MidasDudeEventClass> event = new MidasDudeEventClass;
    RefPtr<MidasDudeQuote> quote = new MidasDudeQuote;
    quote->string = "q_sleep";
    event->quotes.add(quote, 1.0f);
    dude->events["sleep"] = event;
    add<MidasDudeClass>("std", dude.get());
    // The error names the character, the event and the game string. A string that is missing, and
    // one that is present but empty, both fail.
    EXPECT_EQ(errorOfRun(), "QUOTE OF CHARACTER std (event sleep) NAMES GAME STRING \"q_sleep\" WITHOUT TEXT");
    RefPtr<GameStringClass> text = new GameStringClass("");
    add<GameStringClass>("q_sleep", text.get());
    EXPECT_NE(errorOfRun(), "") << "an empty string has no text";
    text->text = "Zzz...";
    EXPECT_EQ(errorOfRun(), "");
}

TEST_F(LoadValidatorTest, AMapClassWithoutAMotionPathStops)
{
    RefPtr<VornhelmMapClass> map = new VornhelmMapClass;
    add<VornhelmMapClass>("world", map.get());
    // A map class fails until it has a path; a `LinearPath` is enough.
    EXPECT_EQ(errorOfRun(), "MAP CLASS world HAS NO MOTION PATH");
    map->spline = new LinearPath;
    EXPECT_EQ(errorOfRun(), "");
}

// A level's tier is read when the level is won: a name its chapter's
// building lacks, or none (a bonus level's too), was fatal only then, at the
// end of a level played through.
TEST_F(LoadValidatorTest, RegressionTheTierALevelFundsIsCheckedBeforeTheTitle)
{
    RefPtr<VornhelmBuildingClass> building = new VornhelmBuildingClass;
    building->bonusTiers = {"statue"};
    building->maxBonusStatues = 2;
    // A bonus tier "statue" stands for "statue_0" up to "statue_N-1", where N is maxBonusStatues;
    // with 2, both "statue_0" and "statue_1" must exist.
    for (const char* tier : {"l1a", "statue_0", "statue_1"})
        building->tiers[tier] = new VornhelmBuildingTierClass;
    add<VornhelmBuildingClass>("ch1b", building.get());
    const Campaign campaign = addCampaign();
    const RefPtr<GameLevelClass>& level = campaign.level;
    const RefPtr<VornhelmChapterClass>& chapter = campaign.chapter;
    const RefPtr<BonusLevelClass>& bonus = campaign.bonus;
    chapter->buildingScript = "ch1b";
    EXPECT_EQ(errorOfRun(), "");

    const struct {
        std::function<void()> change;
        const char* error;
    } cases[] = {
        {[&] { level->buildingTierName = "L1A"; }, ""},
        {[&] { level->buildingTierName = "l1z"; },
         "LEVEL l1a (CHAPTER ch1) NAMES BUILDING TIER \"l1z\", WHICH BUILDING ch1b LACKS"},
        {[&] { level->buildingTierName = ""; }, "LEVEL l1a (CHAPTER ch1) NAMES NO \"buildingtiername\""},
        // A bonus tier stands for one statue per bonus slot it may fill.
        {[&] { building->tiers.erase("statue_1"); },
         "BONUS LEVEL bonus1 (CHAPTER ch1) NAMES BUILDING TIER \"statue_1\", WHICH BUILDING ch1b LACKS"},
        {[&] { building->maxBonusStatues = 1; }, ""},
        {[&] { bonus->buildingTierName = "tower"; },
         "BONUS LEVEL bonus1 (CHAPTER ch1) NAMES BUILDING TIER \"tower\", WHICH BUILDING ch1b LACKS"},
        {[&] { chapter->levelProgression = {"l1a"}; }, ""},
        {[&] { bonus->buildingTierName.clear(); }, "BONUS LEVEL bonus1 NAMES NO \"buildingtiername\""},
    };
    for (const auto& c : cases) {
        // Each case starts from the passing data with its one change.
        level->buildingTierName = "l1a";
        // Case four erases "statue_1", so it is put back before each case.
        building->tiers["statue_1"] = new VornhelmBuildingTierClass;
        building->maxBonusStatues = 2;
        bonus->buildingTierName = "statue";
        chapter->levelProgression = {"l1a", "__bonus"};
        // The bonus tier is checked against this chapter's building only while the chapter has a
        // "__bonus" slot: without the slot, "tower" is not reported. An empty bonus tier is
        // reported anyway, and without a chapter.
        c.change();
        EXPECT_EQ(errorOfRun(), c.error) << c.error;
    }
}

// A list's names are looked up where play makes them: a chapter's levels in
// its own levels, a game's rounds in the data. "__bonus" is the chapter's
// slot for the game's next round, and a chapter or game that loads a dataset
// of its own may bring its names with it.
TEST_F(LoadValidatorTest, ALevelListNamesLevelsOrTheBonusSlotUnlessItsDataComesLater)
{
    // "__bonus" must be spelled exactly, and an empty name is an unknown level. A chapter's levels
    // are looked up only in its own private levels, and a game's rounds are looked up in the data.
    const Campaign campaign = addCampaign();
    const RefPtr<GameLevelClass>& level = campaign.level;
    const RefPtr<VornhelmChapterClass>& chapter = campaign.chapter;
    const RefPtr<VornhelmGameMgrClass>& game = campaign.game;

    const struct {
        std::vector<std::string> levels;
        std::vector<std::string> rounds;
        std::function<void()> change;
        const char* error;
    } cases[] = {
        {{"l1a", "__bonus", "l1a"}, {"bonus1"}, [] {}, ""},
        {{"l1a", "__Bonus"}, {"bonus1"}, [] {}, "CHAPTER ch1 NAMES UNKNOWN LEVEL \"__Bonus\" IN \"levelprogression\""},
        {{"l1a", "", "l1a"}, {}, [] {}, "CHAPTER ch1 NAMES UNKNOWN LEVEL \"\" IN \"levelprogression\""},
        // Only the chapter's own levels are its levels.
        {{"l1a"}, {}, [&] { chapter->privateLevels = new DataSet("ch1 levels", false); },
         "CHAPTER ch1 NAMES UNKNOWN LEVEL \"l1a\" IN \"levelprogression\""},
        {{"l1a"}, {"bonus1", "bonus2"}, [] {},
         "GAME OPTIONS storygame NAMES UNKNOWN BONUS LEVEL \"bonus2\" IN \"bonuslevelprogression\""},
        {{"l1a", "l1b"}, {"bonus2"}, [&] { chapter->chapterDataSet = "ch1data"; }, ""},
        {{"l1a", "l1b"}, {}, [&] { chapter->chapterPreDataSet = "ch1pre"; }, ""},
        {{"l1a", "l1b"}, {"bonus2"}, [&] { game->dataset = "gamedata"; }, ""},
        // A game's dataset serves the chapters it plays, not others.
        {{"l1a", "l1b"}, {}, [&] { game->dataset = "gamedata"; game->chapterProgression = {"ch2"}; },
         "CHAPTER ch1 NAMES UNKNOWN LEVEL \"l1b\" IN \"levelprogression\""},
    };
    for (const auto& c : cases) {
        chapter->levelProgression = c.levels;
        chapter->chapterDataSet.clear();
        chapter->chapterPreDataSet.clear();
        // The level is added again because one case replaces the private levels with an empty set.
        chapter->privateLevels->addItem(dataItemKey<GameLevelClass>("l1a"), level.get());
        game->bonusLevelProgression = c.rounds;
        game->chapterProgression = {"ch1"};
        game->dataset.clear();
        c.change();
        EXPECT_EQ(errorOfRun(), c.error) << testing::PrintToString(c.levels) << testing::PrintToString(c.rounds);
    }
}

// The word of a reward's action was looked up at the first pay-out: a typo
// ended the game there with "COULD NOT CREATE REWARD ACTION".
TEST_F(LoadValidatorTest, RegressionAnUnknownRewardActionStopsBeforeTheTitle)
{
    RefPtr<CellRewardClass> reward = new CellRewardClass;
    // Appends an action with the given word to either the prepare list or the give list, in both
    // cases under the key 0.1.
    auto action = [&](bool prepare, const std::string& word) {
        RefPtr<CellRewardActionClass> made = new CellRewardActionClass;
        made->action = word;
        (prepare ? reward->prepareActions : reward->giveActions)[0.1f].push_back(made);
    };
    // These four words are accepted. Words are matched exactly: both "lightnin" and "Star" are
    // rejected, in either list.
    action(true, "star");
    action(false, "lightning");
    action(false, "frenzylightning");
    action(false, "time");
    add<CellRewardClass>("lightning", reward.get());
    EXPECT_EQ(errorOfRun(), "");
    for (const auto& [prepare, word] : {std::make_pair(false, "lightnin"), std::make_pair(true, "Star")}) {
        action(prepare, word);
        // Each bad action is removed after its run, so the next word is checked against otherwise
        // passing data.
        EXPECT_EQ(errorOfRun(), std::string("CELL REWARD lightning NAMES UNKNOWN REWARD ACTION \"") + word + "\"");
        (prepare ? reward->prepareActions : reward->giveActions)[0.1f].pop_back();
    }
}

} // namespace
