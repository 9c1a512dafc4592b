// The level's data class through the real loader: its defaults and level
// time, inheritance, building costs and meter zones, pools and rules, and
// the boards a level defines in a private set of its own.

#include "source/data/DataErrorSuppression.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameboardClass.h"
#include "tests/source/data/DataElementsTest.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

using datatest::inFile;

// Fixture over the data-element loader that adds a lookup of boards inside a level's own private
// set.
class GameLevels : public datatest::DataElementsTest {
protected:
    GameboardClass* board(GameLevelClass* level, const std::string& name)
    {
        // Searches the level's private set and not the loaded one, so a board written inside a
        // "gamelevel" element is found here but not by item().
        return findDataItemAs<GameboardClass>(name, level->privateDataSet.get());
    }
};

TEST_F(GameLevels, ALevelIsUntimedUnlessItsOwnElementGivesATime)
{
    load(R"xml(
        <gamelevel name="L"/>
        <gamelevel name="t" leveltime="45" coinstocomplete="7" music="m" buildingtiername="tier"/>
        <gamelevel name="u" leveltime="__untimed"/>
        <gamelevel name="d" baseclass="t"/>)xml");
    // The level was written as "L" and is found as "l": names are stored lowercased, and the
    // building tier name defaults to that lowercased name.
    const GameLevelClass* l = item<GameLevelClass>("l");
    ASSERT_NE(l, nullptr);
    // An untimed level holds a level time of 1e8, and isTimed() reports false for it.
    EXPECT_EQ(l->levelTime, 1e8f);
    EXPECT_FALSE(l->isTimed());
    EXPECT_EQ(l->boardId, "leveldefault");
    EXPECT_EQ(l->coinsToComplete, 100);
    EXPECT_EQ(l->buildingTierName, "l");
    EXPECT_EQ(l->desiredEndpoints, 4);
    EXPECT_EQ(l->fallbackPathId, "02");
    EXPECT_EQ(l->pathLengthMeterClass, "std");
    EXPECT_EQ(l->postLevelTimeCounterLayout, "config/screens/postleveltimecounter.xml");
    EXPECT_TRUE(l->useJackpotChest);
    EXPECT_EQ(l->privateDataSet, nullptr);
    EXPECT_EQ(item<GameLevelClass>("t")->levelTime, 45.0f);
    EXPECT_TRUE(item<GameLevelClass>("t")->isTimed());
    // The word "__untimed" gives the same 1e8 as leaving the attribute out.
    EXPECT_EQ(item<GameLevelClass>("u")->levelTime, 1e8f);
    const GameLevelClass* d = item<GameLevelClass>("d");
    // The level time is not inherited: "d" stays untimed although its base "t" gives 45, while the
    // coin count, music and tier name do come from "t".
    EXPECT_EQ(d->levelTime, 1e8f);
    EXPECT_EQ(d->coinsToComplete, 7);
    EXPECT_EQ(d->music, "m");
    EXPECT_EQ(d->buildingTierName, "tier");
}

TEST_F(GameLevels, SetsGainNamesAndSpawnTagsAreReplacedOnlyWhenWritten)
{
    load(R"xml(
        <gamelevel name="b" levelcompletesounds="Win,,cheer,win" endpointspawntags="a,b"/>
        <gamelevel name="c" baseclass="b" levelcompletesounds="horn"/>
        <gamelevel name="d" baseclass="b" endpointspawntags="C"/>
        <gamelevel name="e" baseclass="b" endpointspawntags=""/>)xml");
    // "Win,,cheer,win" becomes {cheer, win}: each entry is lowercased, the empty entry is dropped
    // and the duplicate merges.
    EXPECT_EQ(item<GameLevelClass>("b")->levelCompleteSounds, (std::set<std::string>{"cheer", "win"}));
    // A derived level's sounds are added to its base's set: "c" writes "horn" and keeps "cheer"
    // and "win".
    EXPECT_EQ(item<GameLevelClass>("c")->levelCompleteSounds, (std::set<std::string>{"cheer", "horn", "win"}));
    // "c" writes no spawn tags, so it keeps the base's {a, b}.
    EXPECT_EQ(item<GameLevelClass>("c")->endpointSpawnTags, (std::set<std::string>{"a", "b"}));
    // Writing the tags replaces the base's set outright, lowercased: "C" leaves only {c}.
    EXPECT_EQ(item<GameLevelClass>("d")->endpointSpawnTags, (std::set<std::string>{"c"}));
    // An empty value still counts as written and replaces {a, b} with nothing.
    EXPECT_TRUE(item<GameLevelClass>("e")->endpointSpawnTags.empty());
}

TEST_F(GameLevels, CostsZonesPoolsAndRulesGoUnderTheirHalvesAndNames)
{
    load(R"xml(
        <gamelevel name="l">
            <timedbuildingcosts><rank buildrank="copper" cost="3"/><rank buildrank="copper" cost="4"/></timedbuildingcosts>
            <untimedbuildingcosts><rank buildrank="gold" cost="9"/></untimedbuildingcosts>
            <timedmeterzones><zonestart name="z" pct="25"/></timedmeterzones>
            <untimedmeterzones><zonestart name="y" pct="50"/></untimedmeterzones>
            <cellspawningpool name="Special" class="Rare"/><cellspawningpool name="x"/>
            <pathidpool name="Main" class="Wide"/>
            <cellcooldown class="Gem" cooldownturns="2"/><cellcooldown class="coin" cooldownturns="-1"/>
            <cellcooldown class="bomb" cooldownturns="0" convertto="Dud"/>
            <autospawner checkclasses="gem" spawnclasses="gem"/><celllimiter checkclasses="gem" max="3"/>
            <pathidlimiter pathid="03" max="2"/>
        </gamelevel>)xml");
    const GameLevelClass* l = item<GameLevelClass>("l");
    ASSERT_NE(l, nullptr);
    // The map is keyed by bool: false holds the timed costs and true the untimed ones. The second
    // "copper" rank overwrites the first, so 4 is kept and not 3.
    EXPECT_EQ(l->buildingCosts.at(false), (std::map<std::string, int>{{"copper", 4}}));
    EXPECT_EQ(l->buildingCosts.at(true), (std::map<std::string, int>{{"gold", 9}}));
    // Percentages are stored as fractions: 25 becomes 0.25.
    EXPECT_FLOAT_EQ(l->meterZones.at(false).at("z"), 0.25f);
    EXPECT_FLOAT_EQ(l->meterZones.at(true).at("y"), 0.5f);
    // Spawning pool names and classes are lowercased, and a pool without a class ("x") is not
    // stored.
    EXPECT_EQ(l->cellSpawningPools, (std::map<std::string, std::string>{{"special", "rare"}}));
    // Path ID pools keep the case as written, unlike cell spawning pools.
    EXPECT_EQ(l->pathIdPools, (std::map<std::string, std::string>{{"Main", "Wide"}}));
    // Class names are lowercased ("Gem" becomes "gem"). A cooldown of -1 ("coin") is not stored,
    // but a cooldown of 0 ("bomb") is.
    EXPECT_EQ(l->cellCooldownTurns, (std::map<std::string, int>{{"bomb", 0}, {"gem", 2}}));
    // Without "convertto" a cooled-down class converts to "normal".
    EXPECT_EQ(l->cellCooldownConvertTo, (std::map<std::string, std::string>{{"bomb", "dud"}, {"gem", "normal"}}));
    EXPECT_EQ(l->autoSpawners.size(), 1u);
    ASSERT_EQ(l->cellLimiters.size(), 1u);
    EXPECT_EQ(l->cellLimiters[0]->max, 3);
    EXPECT_EQ(l->pathIdLimits.at("03"), 2);
}

TEST_F(GameLevels, Errors)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"xml(<gamelevel name="l"><timedbuildingcosts><rank cost="3"/></timedbuildingcosts></gamelevel>)xml",
         "BUILDRANK IS EMPTY"},
        {R"xml(<gamelevel name="l"><untimedmeterzones><zonestart pct="3"/></untimedmeterzones></gamelevel>)xml",
         "ZONE IS EMPTY"},
    };
    // Each case pairs the XML with the message expected, reported against the file "data.xml".
    for (const auto& [xml, message] : cases)
        EXPECT_EQ(error(xml), inFile(message, "data.xml")) << xml;
}

TEST_F(GameLevels, ALevelsBoardsLiveInItsPrivateSetSeeingTheLoadedSetWhileRead)
{
    load(R"xml(
        <board name="outer" offset="3,1"/>
        <gamelevel name="l"><board/><board name="x" baseboard="outer"/></gamelevel>)xml");
    GameLevelClass* l = item<GameLevelClass>("l");
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l->privateDataSet, nullptr);
    // The private set is named "__gamelevelprivate/" followed by the level's name.
    EXPECT_EQ(l->privateDataSet->getName(), "__gamelevelprivate/l");
    // A "board" element without a name is stored as "leveldefault".
    EXPECT_NE(board(l, "leveldefault"), nullptr);
    ASSERT_NE(board(l, "x"), nullptr);
    // The outer board was found while the level was read; the link is cut after.
    EXPECT_EQ(board(l, "x")->offset, engine::Vector2<int>(3, 1));
    // After the load the private set has no parent, so later lookups in it do not reach the loaded
    // set.
    EXPECT_EQ(l->privateDataSet->getParent(), nullptr);
    // The level's boards are not the loaded set's.
    DataErrorSuppression quiet;
    // The suppression keeps this failed lookup from being raised as a data error, so it returns
    // null.
    EXPECT_EQ(item<GameboardClass>("leveldefault"), nullptr);
}

// A derived level shared its base's private set, so its "leveldefault"
// board replaced the base's.
TEST_F(GameLevels, ADerivedLevelsBoardDoesNotReplaceItsBasesBoard)
{
    load(R"xml(
        <gamelevel name="l"><board offset="2,0"/><board name="x"/></gamelevel>
        <gamelevel name="d" baseclass="l"><board offset="5,0"/></gamelevel>
        <gamelevel name="e" baseclass="l"/>)xml");
    GameLevelClass* l = item<GameLevelClass>("l");
    GameLevelClass* d = item<GameLevelClass>("d");
    ASSERT_NE(d, nullptr);
    // Because "d" defines a board of its own, it gets a separate set, named after "d".
    ASSERT_NE(d->privateDataSet, l->privateDataSet);
    EXPECT_EQ(d->privateDataSet->getName(), "__gamelevelprivate/d");
    EXPECT_EQ(board(d, "leveldefault")->offset.x, 5);
    // A board that "d" does not redefine is the same object as its base's "x".
    EXPECT_EQ(board(d, "x"), board(l, "x"));
    // The base keeps its own default board at offset 2, untouched by "d"'s board at 5.
    EXPECT_EQ(board(l, "leveldefault")->offset.x, 2);
    // Without boards of its own a derived level plays on its base's.
    EXPECT_EQ(item<GameLevelClass>("e")->privateDataSet, l->privateDataSet);
}

// The time count at a level's end gives a star at every "bonustimebonusstarpct"
// of the level's time: a tiny step once looped for ever or burst thousands of
// stars in one frame. 0 or less still means no bonus stars.
TEST_F(GameLevels, RegressionATinyBonusStarStepIsRefusedAtLoad)
{
    const std::pair<const char*, const char*> refused[] = {
        {"0.001", "0.001"}, {"1e-9", "1e-09"}, {"0.0099", "0.0099"}, {"nan", "nan"}, {"inf", "inf"}};
    for (const auto& [written, shown] : refused)
        EXPECT_EQ(error(std::string(R"xml(<gamelevel name="l" bonustimebonusstarpct=")xml") + written + "\"/>"),
                  inFile(std::string("GAME LEVEL l: \"bonustimebonusstarpct\" ") + shown +
                             " MUST BE 0 (NO STARS) OR AT LEAST 0.01",
                         "data.xml"))
            << written;
    // Zero and negative steps are kept because they mean no bonus stars.
    load(R"xml(<gamelevel name="a" bonustimebonusstarpct="0"/><gamelevel name="b" bonustimebonusstarpct="-1"/>
               <gamelevel name="c" bonustimebonusstarpct="0.01"/><gamelevel name="d"/>)xml");
    // "d" writes no step and gets the default of 0.5.
    const std::pair<const char*, float> kept[] = {{"a", 0.0f}, {"b", -1.0f}, {"c", 0.01f}, {"d", 0.5f}};
    for (const auto& [name, step] : kept) {
        const GameLevelClass* level = item<GameLevelClass>(name);
        ASSERT_NE(level, nullptr) << name;
        EXPECT_EQ(level->bonusTimeBonusStarPct, step) << name;
    }
}

} // namespace
