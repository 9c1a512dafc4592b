// The world map's data class through the real loader: its defaults and
// inheritance, the marker's motion path, keypoints, hidden and shown
// components, and the statues of bonus levels.

#include "resources/SplinePath.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/VornhelmMapClass.h"
#include "tests/source/data/DataElementsTest.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

using datatest::inFile;
using NameSet = std::set<std::string>;

class Maps : public datatest::DataElementsTest {
protected:
    void SetUp() override
    {
        // map.xml holds a spline path and b.xml a linear path. The spline attributes in the tests
        // name them.
        write("paths/map.xml", R"xml(<paths><splinePath><splineNode pos="0,0"/><splineNode pos="10,5"/></splinePath></paths>)xml");
        write("paths/b.xml", R"xml(<paths><linearPath><linearNode pos="0,0"/><linearNode pos="4,5"/></linearPath></paths>)xml");
    }
};

TEST_F(Maps, AMapHasItsDefaultsAndADerivedOneWalksItsBasesPathUnlessItNamesOne)
{
    load(R"xml(
        <mapclass name="m"/>
        <mapclass name="b" spline="paths/map.xml" movespeed="50" layoutfile="map.xml">
            <keypoint name="Ch1" timedchapter="Hero1" untimedchapter="ch1" selectbutton="Btn" confxattaches="A,b"/>
            <keypoint timedchapter="lost"/>
            <hidecomponent name="h1"/><showcomponent name="s1"/>
        </mapclass>
        <mapclass name="d" baseclass="b" clearhideshow="true"><showcomponent name="s2"/></mapclass>
        <mapclass name="e" baseclass="b" spline="paths/b.xml"><showcomponent name="s2"/>
            <keypoint name="ch1" timedchapter="x"/>
        </mapclass>)xml");
    const VornhelmMapClass* m = item<VornhelmMapClass>("m");
    ASSERT_NE(m, nullptr);
    // An empty mapclass keeps every delay and fade time at 1.
    for (float delay : {m->fadeTime, m->preBuildDelay, m->postBuildDelay, m->preMoveDelay, m->postMoveDelay})
        EXPECT_EQ(delay, 1.0f);
    EXPECT_EQ(m->revealTime, 3.0f);
    EXPECT_EQ(m->revealFx, "bonusFx");
    EXPECT_EQ(m->moveSpeed, 100.0f);
    EXPECT_EQ(m->midasBaseScale, 1.3f);
    EXPECT_EQ(m->spline, nullptr);
    EXPECT_TRUE(m->keypoints.empty());

    const VornhelmMapClass* b = item<VornhelmMapClass>("b");
    // A keypoint with no name is skipped, so only "Ch1" remains, stored as "ch1".
    ASSERT_EQ(b->keypoints.size(), 1u);  // the nameless keypoint is dropped
    const MapKeypointDesc& k = b->keypoints.at("ch1");
    // Names are stored lower-cased, so "Hero1" becomes "hero1", while the select button keeps its
    // case as "Btn".
    EXPECT_EQ(k.timedChapter, "hero1");
    EXPECT_EQ(k.selectButton, "Btn");
    // "A,b" is split at the comma and lower-cased into {"a", "b"}.
    EXPECT_EQ(k.conFxAttaches, (NameSet{"a", "b"}));
    // Key false maps the timed chapter "hero1", and key true maps the untimed chapter "ch1", each
    // to the keypoint name.
    EXPECT_EQ(b->chapterKeypoints.at(false).at("hero1"), "ch1");
    EXPECT_EQ(b->chapterKeypoints.at(true).at("ch1"), "ch1");
    EXPECT_NE(dynamic_cast<SplinePath*>(b->spline.get()), nullptr);

    const VornhelmMapClass* d = item<VornhelmMapClass>("d");
    // A class without its own spline shares its base's path object, and it inherits moveSpeed 50.
    EXPECT_EQ(d->spline, b->spline);
    EXPECT_EQ(d->moveSpeed, 50.0f);
    // clearhideshow drops the inherited hide and show names, so only d's own "s2" is left.
    EXPECT_EQ(d->shownComponents, (NameSet{"s2"}));
    EXPECT_TRUE(d->hiddenComponents.empty());
    const VornhelmMapClass* e = item<VornhelmMapClass>("e");
    // Without clearhideshow, e adds "s2" to the inherited "s1".
    EXPECT_EQ(e->shownComponents, (NameSet{"s1", "s2"}));
    ASSERT_NE(e->spline, nullptr);
    // Its own spline attribute loads a separate path.
    EXPECT_NE(e->spline, b->spline);
    // A keypoint of an inherited name replaces it whole.
    EXPECT_EQ(e->keypoints.at("ch1").selectButton, "");
}

TEST_F(Maps, AStatuesRanksTakeTheirPositionsAndEachOtherAsSiblings)
{
    load(R"xml(
        <mapclass name="m"><bonusstatuemap>
            <statue><rank attach="A" bonuslevels="Bonus1,b2"/><rank attach="B" bonuslevels="b3"/><rank attach="C" bonuslevels="b2"/></statue>
            <statue><rank attach="D" bonuslevels="b4"/></statue>
        </bonusstatuemap></mapclass>)xml");
    const VornhelmMapClass* m = item<VornhelmMapClass>("m");
    ASSERT_NE(m, nullptr);
    // A rank's index is its position within its own statue, so D, the only rank of the second
    // statue, is 0.
    EXPECT_EQ(m->statueRankIndex, (std::map<std::string, int>{{"A", 0}, {"B", 1}, {"C", 2}, {"D", 0}}));
    EXPECT_EQ(m->statueSiblings.at("A"), (NameSet{"B", "C"}));
    EXPECT_EQ(m->statueSiblings.at("B"), (NameSet{"A", "C"}));
    EXPECT_EQ(m->statueSiblings.at("C"), (NameSet{"A", "B"}));
    // A statue with one rank gives that rank no sibling entry.
    EXPECT_EQ(m->statueSiblings.count("D"), 0u);
    // Level names are lower-cased ("Bonus1" becomes "bonus1"). "b2", named by A and then by C,
    // maps to C, the later rank.
    EXPECT_EQ(m->bonusLevelStatueAttach,
              (std::map<std::string, std::string>{{"b2", "C"}, {"b3", "B"}, {"b4", "D"}, {"bonus1", "A"}}));
}

TEST_F(Maps, Errors)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"xml(<mapclass name="m"><bonusstatuemap><statue><rank attach="A"/></statue></bonusstatuemap></mapclass>)xml",
         "TRIGGER LEVEL EMPTY IN BONUS LEVEL STATUE!"},
        {R"xml(<mapclass name="m"><hidecomponent/></mapclass>)xml", "NAMELESS HIDECOMPONENT"},
        {R"xml(<mapclass name="m"><showcomponent name=""/></mapclass>)xml", "NAMELESS SHOWCOMPONENT"},
        {R"xml(<mapclass name="m" spline="none.xml"/>)xml",
         "CANNOT READ MOTION PATH \"none.xml\" FOR vornhelmmapclass / m"},
        {R"xml(<mapclass name="m" spline=""/>)xml", "CANNOT READ MOTION PATH \"\" FOR vornhelmmapclass / m"},
        {R"xml(<mapclass name="m" spline="/etc/a.xml"/>)xml",
         "DATA PATH \"/etc/a.xml\" IS NOT INSIDE THE GAME DATA"},
    };
    // Each bad element must fail with its message placed in "data.xml".
    for (const auto& [xml, message] : cases)
        EXPECT_EQ(error(xml), inFile(message, "data.xml")) << xml;
    // The missing base class case is checked inside this DataErrorSuppression scope.
    DataErrorSuppression quiet;
    EXPECT_EQ(error(R"xml(<mapclass name="m" baseclass="z"/>)xml"),
              inFile("MAP CLASS m CANNOT FIND BASE CLASS z", "data.xml"));
}

} // namespace
