// The bonus level's data classes through the real loader: "bonuslevel" with
// its defaults and inheritance, and "bonuslevelsequence" with its thingy
// kinds, its timetable and the motion paths its events follow.

#include "engine/Rect.h"
#include "resources/SplinePath.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/BonusLevelThingySequenceClass.h"
#include "tests/source/data/DataElementsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace {

using datatest::inFile;
using Range = BonusLevelThingyClass::Range;

class BonusLevels : public datatest::DataElementsTest {
protected:
    void SetUp() override
    {
        // a.xml holds one spline path with two nodes. empty.xml is readable but holds no path.
        write("paths/a.xml", R"xml(<paths><splinePath><splineNode pos="0,0"/><splineNode pos="10,5"/></splinePath></paths>)xml");
        write("paths/empty.xml", "<paths/>");
    }
};

TEST_F(BonusLevels, ABonusLevelHasItsDefaultsAndADerivedOneKeepsItsBasesValues)
{
    load(R"xml(
        <bonuslevel name="b" clickbounds="1,2,3,4" levelcompletesounds="a" music="m" thingiesneeded="12"/>
        <bonuslevel name="c"/>
        <bonuslevel name="d" baseclass="b" levelcompletesounds="B" potfx="glow"/>)xml");
    // c sets nothing, so every field shows its default.
    const BonusLevelClass* c = item<BonusLevelClass>("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->thingiesNeeded, 30);
    EXPECT_EQ(c->readySetGoTime, 1.0f);
    EXPECT_EQ(c->statusTime, 1.0f);
    EXPECT_EQ(c->sequenceTimeMult, 1.0f);
    EXPECT_EQ(c->flipOutPeriod, 0.1f);
    EXPECT_EQ(c->potFx, "bonusFx");
    EXPECT_EQ(c->nastyPotFx, "bonusFx");
    EXPECT_EQ(c->clickBounds, engine::Rect<int>(0, 0, 0, 0));
    EXPECT_TRUE(c->levelCompleteSounds.empty());
    EXPECT_EQ(c->music, "");

    const BonusLevelClass* d = item<BonusLevelClass>("d");
    ASSERT_NE(d, nullptr);
    // d takes b's values it does not override. Its sound set merges with the base's, and names
    // come out lowercased, so "B" joins "a" as "b".
    EXPECT_EQ(d->clickBounds, engine::Rect<int>(1, 2, 3, 4));
    EXPECT_EQ(d->levelCompleteSounds, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(d->music, "m");
    EXPECT_EQ(d->thingiesNeeded, 12);
    EXPECT_EQ(d->potFx, "glow");
    // Setting potfx leaves nastyPotFx at its default.
    EXPECT_EQ(d->nastyPotFx, "bonusFx");
    // The merge into d leaves b's own set unchanged.
    EXPECT_EQ(item<BonusLevelClass>("b")->levelCompleteSounds, (std::set<std::string>{"a"}));
}

TEST_F(BonusLevels, ABonusLevelTakesNoChildren)
{
    // A bonus level has no handler for any child tag, so the load fails.
    EXPECT_NE(error(R"xml(<bonuslevel name="b"><thingydef/></bonuslevel>)xml")
                  .find("COULD NOT FIND OPENTAG HANDLER FOR NEWTAG thingydef"),
              std::string::npos);
}

TEST_F(BonusLevels, AThingyKindHasItsLiteralDefaultsAndTheLaterOfOneNameWins)
{
    load(R"xml(
        <bonuslevelsequence name="s">
            <thingydef name="T" lifetime="0" rotdegrees="180" rotspeed="3" underfx="A,,b" scaleX="2" clickbounds="1,2,3,4"/>
            <thingydef name="U"/>
            <thingydef name="U" nasty="true" rotspeed="(1,4)"/>
            <thingydef img="dropped"/>
        </bonuslevelsequence>)xml");
    const BonusLevelThingySequenceClass* s = item<BonusLevelThingySequenceClass>("s");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->thingyDefs.size(), 2u);  // the nameless one is dropped
    const BonusLevelThingyClass& t = *s->thingyDefs.at("T");
    // lifetime 0 becomes 10000. rotdegrees 180 is stored as π radians. A single rotspeed value
    // becomes the range (3, 3).
    EXPECT_EQ(t.lifetime, 10000.0f);
    EXPECT_NEAR(t.rotDegrees, M_PI, 1e-6);
    EXPECT_EQ(t.rotSpeed, Range(3.0f, 3.0f));
    // The underfx list is lowercased and its empty entry dropped.
    EXPECT_EQ(t.underFx, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(t.scaleX, 2.0f);
    EXPECT_EQ(t.clickBounds, engine::Rect<int>(1, 2, 3, 4));
    // U is defined twice and the later definition is kept. Fields it leaves unset fall back to the
    // literal defaults checked below.
    const BonusLevelThingyClass& u = *s->thingyDefs.at("U");
    EXPECT_EQ(u.lifetime, 10.0f);
    EXPECT_TRUE(u.nasty);
    EXPECT_EQ(u.rotSpeed, Range(1.0f, 4.0f));
    EXPECT_EQ(u.flipVelocityMult, Range(200.0f, 200.0f));
    EXPECT_EQ(u.tooltipDelay, 0.75f);
    EXPECT_TRUE(u.incItemCount);
}

TEST_F(BonusLevels, AnEventIsDueAtEachOfItsTimesAndFollowsItsPath)
{
    load(R"xml(
        <bonuslevelsequence name="s">
            <thingyevent thingy="T" times="5,2,5,2.0" spline="paths/a.xml" startattach="pot1"/>
            <thingyevent thingy="U" times="2"/>
            <thingyevent thingy="V"/>
        </bonuslevelsequence>)xml");
    const BonusLevelThingySequenceClass* s = item<BonusLevelThingySequenceClass>("s");
    ASSERT_NE(s, nullptr);
    // The times "5,2,5,2.0" reduce to the set {2, 5}. V has no times, so it appears under none of
    // them.
    EXPECT_EQ(s->times, (std::set<float>{2.0f, 5.0f}));
    // At time 2 there are two events, T's first and then U's.
    ASSERT_EQ(s->events.at(2.0f).size(), 2u);
    ASSERT_EQ(s->events.at(5.0f).size(), 1u);
    const BonusLevelThingyEvent& first = *s->events.at(2.0f)[0];
    EXPECT_EQ(first.thingy, "T");
    EXPECT_EQ(first.startAttach, "pot1");
    ASSERT_NE(first.path, nullptr);
    EXPECT_NE(dynamic_cast<SplinePath*>(first.path.get()), nullptr);
    // One event object is listed under each of its times, so both entries are the same pointer.
    EXPECT_EQ(s->events.at(5.0f)[0], s->events.at(2.0f)[0]);
    // Without "spline" nothing is opened and the event has no path.
    EXPECT_EQ(s->events.at(2.0f)[1]->path, nullptr);
}

TEST_F(BonusLevels, AMotionPathOutsideTheDataMissingOrPathlessStopsTheLoad)
{
    // The load is refused for a path outside the game data, for a missing file, and for a file
    // with no path. The message is given in its file's form.
    const std::pair<const char*, const char*> cases[] = {
        {"../a.xml", "DATA PATH \"../a.xml\" IS NOT INSIDE THE GAME DATA"},
        {"none.xml", "CANNOT READ MOTION PATH \"none.xml\" FOR bonuslevelthingysequenceclass / s"},
        {"paths/empty.xml", "CANNOT READ MOTION PATH \"paths/empty.xml\" FOR bonuslevelthingysequenceclass / s"},
    };
    for (const auto& [file, message] : cases)
        EXPECT_EQ(error(std::string(R"xml(<bonuslevelsequence name="s"><thingyevent times="1" spline=")xml") + file +
                        R"xml("/></bonuslevelsequence>)xml"),
                  inFile(message, "data.xml"))
            << file;
}

// A time that is no finite number ("nan", "inf") once went into the
// timetable: its thingies never came and the sequence never ended. Every
// time of the list must be a finite number.
TEST_F(BonusLevels, RegressionAThingyEventTimeThatIsNoFiniteNumberIsRefused)
{
    // Each list holding a non-finite time is refused, and the message quotes the whole list.
    for (const char* times : {"nan", "1,inf", "-inf,2", "3,NAN,4", "infinity"})
        EXPECT_EQ(error(std::string(R"xml(<bonuslevelsequence name="s"><thingyevent thingy="t" times=")xml") + times +
                        R"xml("/></bonuslevelsequence>)xml"),
                  inFile(std::string("BONUS LEVEL SEQUENCE s: THINGY EVENT \"times\" \"") + times +
                             "\" HOLDS A TIME THAT IS NOT A FINITE NUMBER",
                         "data.xml"))
            << times;
    // Negative, zero and very large finite times are all accepted into the timetable.
    load(R"xml(<bonuslevelsequence name="s"><thingyevent thingy="t" times="-1,0,1e30"/></bonuslevelsequence>)xml");
    const BonusLevelThingySequenceClass* s = item<BonusLevelThingySequenceClass>("s");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->times, (std::set<float>{-1.0f, 0.0f, 1e30f}));
}

} // namespace
