// The building's data class through the real loader: its layout and
// timings, the kill times its pieces get, tiers, ranks and world points,
// time percentages, and where each piece goes.

#include "source/data/VornhelmBuildingClass.h"
#include "tests/source/data/DataElementsTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

using datatest::inFile;
using NameSet = std::set<std::string>;

class Buildings : public datatest::DataElementsTest {};

// Joins the pieces' componentName values with commas and no trailing comma, giving "" for an empty
// list. A test can thus check order and membership in one comparison.
std::string namesOf(const VornhelmBuildingClass::Components& list)
{
    std::string names;
    for (const auto& piece : list)
        names += (names.empty() ? "" : ",") + piece->componentName;
    return names;
}

TEST_F(Buildings, APieceWithoutAKillTimeStaysToItsPhasesEndUnlessItFadesOrPersists)
{
    // The last component has no componentname and is not stored, which leaves five names.
    load(R"xml(
        <buildingscript name="b" layout="b.xml">
            <component componentname="plain" startvisible="true"/>
            <component componentname="fades" fadeouttime="-50%"/>
            <component componentname="stays" persist="true" fadeouttime="1"/>
            <component componentname="forever" killtime="__forever"/>
            <component componentname="written" killtime="+2" delaytime="25%" tooltipoffs="3,4"/>
            <component spawnsound="dropped"/>
        </buildingscript>)xml");
    const VornhelmBuildingClass* b = item<VornhelmBuildingClass>("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->preRankDelay, 1.0f);
    EXPECT_EQ(b->rankTime, 3.0f);
    EXPECT_EQ(b->hurryMult, 1000000.0f);
    EXPECT_EQ(b->maxBonusStatues, 2);
    EXPECT_EQ(b->finalBuildAttachName, "__default");
    ASSERT_EQ(namesOf(b->components), "plain,fades,stays,forever,written");
    const RelativeValue& plain = b->components[0]->killTime;
    // With no killtime, "plain" keeps a percent value of 1.0, that is, the end of its phase.
    EXPECT_TRUE(plain.percent);
    EXPECT_EQ(plain.value, 1.0f);
    // "fades" has a fade-out time ("-50%", with minus set), so its kill time becomes 0 and is not
    // a percent.
    EXPECT_EQ(b->components[1]->killTime.value, 0.0f);
    EXPECT_FALSE(b->components[1]->killTime.percent);
    EXPECT_TRUE(b->components[1]->fadeOutTime.minus);
    // Both persist="true" and killtime="__forever" give 20000000.
    EXPECT_EQ(b->components[2]->killTime.value, 20000000.0f);
    EXPECT_EQ(b->components[3]->killTime.value, 20000000.0f);
    const VornhelmBuildingComponentDesc& written = *b->components[4];
    EXPECT_TRUE(written.killTime.plus);
    EXPECT_EQ(written.killTime.value, 2.0f);
    // "25%" is stored as 0.25 with percent set.
    EXPECT_EQ(written.delayTime.value, 0.25f);
    EXPECT_EQ(written.tooltipOffs, engine::Vector2<float>(3.0f, 4.0f));
    EXPECT_EQ(written.saveAtAlpha, -5000.0f);
    // Every stored piece but "plain" (startvisible="true") is hidden at start.
    EXPECT_EQ(b->hiddenAtStart, (NameSet{"fades", "forever", "stays", "written"}));
}

TEST_F(Buildings, TiersRanksAndWorldPoints)
{
    // The building's ranktime 4 is the default for ranks that write none. The nameless bonustier
    // is skipped, and names are lowercased.
    load(R"xml(
        <buildingscript name="b" layout="b.xml" ranktime="4">
            <bonustier name="Statue_0"/><bonustier/>
            <tier name="T1" bonuscoins="50" boundscomponent="box">
                <rank name="copper" worldpoints="10"/><rank name="silver" worldpoints="30" ranktime="2"/>
                <fulltier><component componentname="f"/></fulltier>
                <rank name="gold" worldpoints="20" maincomponents="G"><component componentname="g"/></rank>
            </tier>
            <tier name="t2" bonuscoins="5" coinspersecond="1.5"><rank worldpoints="30"/></tier>
        </buildingscript>)xml");
    const VornhelmBuildingClass* b = item<VornhelmBuildingClass>("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->bonusTiers, (NameSet{"statue_0"}));
    const VornhelmBuildingTierClass& t1 = *b->tiers.at("t1");
    // t1 writes no coinspersecond, so it takes bonuscoins, 50; t2 writes 1.5.
    EXPECT_EQ(t1.coinsPerSecond, 50.0f);
    // maxWorldPoints is the highest rank value in the tier, 30 from silver, and not gold's later
    // 20.
    EXPECT_EQ(t1.maxWorldPoints, 30);
    EXPECT_EQ(t1.fullName, "b:t1");
    EXPECT_EQ(t1.boundsComponent, "box");
    EXPECT_EQ(t1.ranks.at("copper")->rankTime, 4.0f);
    EXPECT_EQ(t1.ranks.at("silver")->rankTime, 2.0f);
    EXPECT_EQ(namesOf(t1.fullTierComponents), "f");
    EXPECT_EQ(namesOf(t1.ranks.at("gold")->components), "g");
    const VornhelmBuildingTierClass& t2 = *b->tiers.at("t2");
    EXPECT_EQ(t2.coinsPerSecond, 1.5f);
    // t2's nameless rank is stored under "__default".
    EXPECT_EQ(t2.ranks.count("__default"), 1u);
    // The tiers' maxima add up: 30 for t1 plus 30 for t2 gives 60.
    EXPECT_EQ(b->totalWorldPoints, 60);
    // Pieces inside tiers, ranks and fulltier never join the building's own list.
    EXPECT_TRUE(b->components.empty());
}

// A "timepct" kept its list current after it closed, so a later top-level
// piece joined that time tier.
TEST_F(Buildings, APieceAfterATimePercentageIsTheBuildingsOwn)
{
    // timeTiers are keyed by pct: -1 is accepted, although -1.5 is refused in Errors. "after" and
    // "last" sit outside any timepct or tier and so belong to the building.
    load(R"xml(
        <buildingscript name="b" layout="b.xml">
            <timepct pct="-1"><component componentname="early"/></timepct>
            <component componentname="after"/>
            <timepct pct="50"><component componentname="half"/></timepct>
            <tier name="t"><finish/></tier>
            <component componentname="last"/>
        </buildingscript>)xml");
    const VornhelmBuildingClass* b = item<VornhelmBuildingClass>("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(namesOf(b->timeTiers.at(-1.0f)), "early");
    EXPECT_EQ(namesOf(b->timeTiers.at(50.0f)), "half");
    EXPECT_EQ(namesOf(b->components), "after,last");
}

// A nameless tier has no lists: its phases and ranks have nowhere to put
// their pieces, which are dropped.
TEST_F(Buildings, PiecesOfANamelessTierAreDropped)
{
    // The nameless tier is not stored, and its predelay and rank pieces are lost. Only "own"
    // remains, in both components and hiddenAtStart.
    load(R"xml(
        <buildingscript name="b" layout="b.xml">
            <tier><predelay><component componentname="p"/></predelay>
                  <rank name="r"><component componentname="r"/></rank></tier>
            <component componentname="own"/>
        </buildingscript>)xml");
    const VornhelmBuildingClass* b = item<VornhelmBuildingClass>("b");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->tiers.empty());
    EXPECT_EQ(namesOf(b->components), "own");
    EXPECT_EQ(b->hiddenAtStart, (NameSet{"own"}));
}

TEST_F(Buildings, Errors)
{
    // An absent pct is reported as -2.00, the value the loader uses when none is written.
    // maincomponents must name a piece of that rank; here "y" exists but "x" does not.
    const std::pair<const char*, const char*> cases[] = {
        {R"xml(<buildingscript name="b"/>)xml", "NO LAYOUT FOR BUILDING b"},
        {R"xml(<buildingscript name="b" layout="l"><timepct pct="-1.5"/></buildingscript>)xml",
         "TIME TIERS NEED A POSITIVE PCT!  pct=\"-1.50\""},
        {R"xml(<buildingscript name="b" layout="l"><timepct/></buildingscript>)xml",
         "TIME TIERS NEED A POSITIVE PCT!  pct=\"-2.00\""},
        {R"xml(<buildingscript name="b" layout="l"><tier name="t"><rank name="gold" maincomponents="x"><component componentname="y"/></rank></tier></buildingscript>)xml",
         "MAINCOMPONENTS REFERENCING NON-EXISTENT COMPONENT \"x\" IN BUILDING CLASS \"b\" TIER/PIECE \"t\"/\"gold\""},
    };
    for (const auto& [xml, message] : cases)
        EXPECT_EQ(error(xml), inFile(message, "data.xml")) << xml;
    // A component written directly in a tier has no handler. Only the start of that message is
    // checked.
    EXPECT_NE(error(R"xml(<buildingscript name="b" layout="l"><tier name="t"><component componentname="c"/></tier></buildingscript>)xml")
                  .find("COULD NOT FIND OPENTAG HANDLER"),
              std::string::npos);
}

} // namespace
