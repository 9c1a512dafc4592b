// The HUD's data classes through the real loader: "coinscale" with its
// stacks, "gametimer" with its segments, "hudclass" and "clickfrenzymeter".

#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/GameTimerClass.h"
#include "source/data/VornhelmHUDClass.h"
#include "tests/source/data/DataElementsTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using datatest::inFile;

// Adds nothing of its own. The load, item and error calls in the tests below all go through the
// real data loader.
class HudParts : public datatest::DataElementsTest {};

TEST_F(HudParts, ACoinScaleWithoutKeysHasItsTuningAndNoStacks)
{
    // Element c writes nothing, so its fields show the loader's defaults. Element d shows how
    // attributes map onto fields: "acidFx" to acidFx, "traygroup" to trayGroup and "acideatcoins"
    // to acidEatCoins, with "accel" read as a float. Both are loaded in one call so that one load
    // covers both cases.
    load(R"xml(<coinscale name="c"/><coinscale name="d" acidFx="burn" accel="2" traygroup="t" acideatcoins="1"/>)xml");
    const CoinScaleClass* c = item<CoinScaleClass>("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->accel, 500.0f);
    EXPECT_EQ(c->trayWeight, 1.0f);
    EXPECT_EQ(c->springConstantMult, 5.0f);
    EXPECT_EQ(c->acidTimerPerCoin, 0.5f);
    EXPECT_EQ(c->acidEatCoins, 4);
    EXPECT_EQ(c->tooltipOnNumCoins, 0);
    // Stacks come only from child elements; attributes on the scale never create one.
    EXPECT_TRUE(c->stacks.empty());
    const CoinScaleClass* d = item<CoinScaleClass>("d");
    EXPECT_EQ(d->acidFx, "burn");
    EXPECT_EQ(d->accel, 2.0f);
    EXPECT_EQ(d->trayGroup, "t");
    EXPECT_EQ(d->acidEatCoins, 1);
}

TEST_F(HudParts, AStackTakesWhatItDoesNotWriteFromTheStackBefore)
{
    // Class c's first stack sets every count. The second stack writes only its size and attach
    // point, so it shows which values carry over from the stack before it. Classes d and e both
    // take c as their base, so they show how inheritance and "clearstacks" treat that list.
    load(R"xml(
        <coinscale name="c" layout="scale.xml" accel="250">
            <stack compartmentsize="3" maxcompartments="4" coinxoffsetrange="(-2,2)" mingoalcoinstouse="7" extracompartments="1"/>
            <stack compartmentsize="2" layoutattach="s"/>
        </coinscale>
        <coinscale name="d" baseclass="c" layout="other.xml"><stack layoutattach="t" itemheight="9"/></coinscale>
        <coinscale name="e" baseclass="c" clearstacks="true"><stack/></coinscale>)xml");
    const CoinScaleClass* c = item<CoinScaleClass>("c");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->stacks.size(), 2u);
    // The item count is the compartment size times the compartment count: 3 × 4 = 12.
    EXPECT_EQ(c->stacks[0].maxItems, 12);
    EXPECT_EQ(c->stacks[0].itemHeight, 5);
    // The first stack of a class may leave its attach point empty, because the load succeeds here
    // without one.
    EXPECT_EQ(c->stacks[0].layoutAttach, "");
    const CoinScaleStackClass& second = c->stacks[1];
    EXPECT_EQ(second.compartmentSize, 2);
    // The compartment count carried over is the previous item count divided by the previous size,
    // 12 / 3 = 4. Times this stack's own size of 2, that gives 8.
    EXPECT_EQ(second.maxItems, 8);  // 4 compartments of 2
    EXPECT_EQ(second.itemHeight, 5);
    EXPECT_EQ(second.layoutAttach, "s");
    EXPECT_EQ(second.coinXOffsetRange, std::make_pair(-2.0f, 2.0f));
    // The scale range is written on neither stack, so it stays at its (1,1) default. The offset
    // range, minimum goal coins and extra compartments above are written only on the first stack
    // but show up on the second.
    EXPECT_EQ(second.coinXScaleRange, std::make_pair(1.0f, 1.0f));
    EXPECT_EQ(second.minGoalCoinsToUse, 7);
    EXPECT_EQ(second.extraCompartments, 1);

    // Inherited stacks come first; the new one continues from the last.
    const CoinScaleClass* d = item<CoinScaleClass>("d");
    // The accel of 250 comes from base class c, while layout is overridden by d's own attribute.
    EXPECT_EQ(d->accel, 250.0f);
    EXPECT_EQ(d->layout, "other.xml");
    ASSERT_EQ(d->stacks.size(), 3u);
    // The appended third stack continues from c's second stack: size 2 and 4 compartments give 8
    // items. Only its item height of 9 is its own.
    EXPECT_EQ(d->stacks[2].maxItems, 8);
    EXPECT_EQ(d->stacks[2].itemHeight, 9);
    // Cleared stacks: the first child starts from the fixed defaults and
    // needs no attach point.
    const CoinScaleClass* e = item<CoinScaleClass>("e");
    ASSERT_EQ(e->stacks.size(), 1u);
    EXPECT_EQ(e->stacks[0].compartmentSize, 1);
    // After "clearstacks", an empty stack gets a size of 1 and 10 items, not the 2 and 8 it would
    // take from c's last stack.
    EXPECT_EQ(e->stacks[0].maxItems, 10);
}

TEST_F(HudParts, CoinScaleErrors)
{
    // The first stack needs no attach point, so this error comes from the second stack. The error
    // names no class.
    EXPECT_EQ(error(R"xml(<coinscale name="c"><stack/><stack compartmentsize="2"/></coinscale>)xml"),
              inFile("NEED LAYOUT ATTACH FOR COIN SCALE STACK!", "data.xml"));
    // The object stays alive to the end of the test, so it covers only the unknown-base-class
    // check and not the check above.
    DataErrorSuppression quiet;
    EXPECT_EQ(error(R"xml(<coinscale name="c" baseclass="z"/>)xml"),
              inFile("COIN SCALE CLASS c CANNOT FIND BASE CLASS z", "data.xml"));
}

// The next stack's default compartment count divides by this stack's
// compartment size: a size below 1 is refused where it is written.
TEST_F(HudParts, StackWithoutAPositiveCompartmentSizeStopsTheLoadBeforeTheNextDividesByIt)
{
    // Case one puts a zero size on the first stack. Case two puts a negative size on the second
    // stack, which also has an attach point so that the attach-point error cannot fire first. The
    // streamed text labels a failure with its case.
    for (const char* stacks : {R"xml(<stack compartmentsize="0"/><stack layoutattach="a"/>)xml",
                               R"xml(<stack/><stack compartmentsize="-3" layoutattach="a"/>)xml"})
        EXPECT_EQ(error(std::string(R"xml(<coinscale name="c">)xml") + stacks + "</coinscale>"),
                  inFile("COIN SCALE c: STACK NEEDS A POSITIVE \"compartmentsize\"", "data.xml"))
            << stacks;
}

TEST_F(HudParts, TimerSegmentsRunByTheirEndAndKeylessOnesInFileOrder)
{
    // Timer t writes three segments: one with an explicit rotation mark of 90, and two without
    // one, which differ only in "timerface". Timer v sets every timer-level attribute and holds a
    // single empty segment.
    load(R"xml(
        <gametimer name="t"><segment rotationmark="90" timealpha="0.75" sounds="Tick,tock" rotatecomponents="Sun"
                                     midasstate="hurry" timerface="f"/>
            <segment timealpha="0.25"/><segment timealpha="0.25" timerface="dropped"/></gametimer>
        <gametimer name="v" layout="timer.xml" warningtime="20" superwarningtime="5" clipperbounds="0,0,10,20"
                   countdownoffset="1,2" countdownevent="c" supercountdownevent="s"><segment/></gametimer>)xml");
    const GameTimerClass* t = item<GameTimerClass>("t");
    ASSERT_NE(t, nullptr);
    // With no attributes written, the warning times default to 30 and 10, and the clipper bounds
    // default to a wide box reaching -1000 and 1000.
    EXPECT_EQ(t->warningTime, 30.0f);
    EXPECT_EQ(t->superWarningTime, 10.0f);
    EXPECT_EQ(t->clipperBounds.left, -1000);
    EXPECT_EQ(t->clipperBounds.bottom, 1000);
    // Only two of the three segments survive. The keyless one that is kept has an empty face, so
    // it is the first keyless element and the one with face "dropped" is gone.
    ASSERT_EQ(t->segments.size(), 2u);
    const GameTimerClass::Segment& first = *t->segments.begin();
    const GameTimerClass::Segment& last = *t->segments.rbegin();
    EXPECT_EQ(first.timeAlpha, 0.25f);
    EXPECT_EQ(first.timerFace, "");
    // The keyless segment sits at a mark of 20 degrees, stored in radians at 0.017453292 per
    // degree. Walking the container from begin to rbegin puts it ahead of the 90-degree one.
    EXPECT_FLOAT_EQ(first.rotationMark, 20.0f * 0.017453292f);
    EXPECT_EQ(last.timeAlpha, 0.75f);
    // The written mark of 90 degrees becomes 90 × 0.017453292 ≈ 1.5707964 radians.
    EXPECT_FLOAT_EQ(last.rotationMark, 1.5707964f);
    // The sound and component lists are split on commas and lowercased: "Tick,tock" becomes {tick,
    // tock} and "Sun" becomes {sun}. "midasstate" keeps its case.
    EXPECT_EQ(last.sounds, (std::set<std::string>{"tick", "tock"}));
    EXPECT_EQ(last.rotateComponents, std::set<std::string>{"sun"});
    EXPECT_EQ(last.midasState, "hurry");

    const GameTimerClass* v = item<GameTimerClass>("v");
    EXPECT_EQ(v->layout, "timer.xml");
    EXPECT_EQ(v->warningTime, 20.0f);
    EXPECT_EQ(v->superWarningTime, 5.0f);
    // "clipperbounds" is read as four numbers, and the third, 10, is the right edge.
    EXPECT_EQ(v->clipperBounds.right, 10);
    EXPECT_EQ(v->countdownOffset, engine::Vector2<float>(1.0f, 2.0f));
    EXPECT_EQ(v->countdownEvent, "c");
    EXPECT_EQ(v->superCountdownEvent, "s");
}

// Keyless segments once took a count shared by every timer the process ever
// loaded (raised on loader threads unguarded): their defaults hung on what
// was loaded before. Each timer counts its own.
TEST_F(HudParts, KeylessSegmentsCountPerTimerNotAcrossTheProcess)
{
    // The same text is loaded twice. If the count of keyless segments carried over between loads
    // or between timers, the second pass or timer v would get shifted defaults. The counter is
    // named load, so the fixture's method must be reached through this.
    for (int load = 0; load < 2; ++load) {
        this->load(R"xml(<gametimer name="u"><segment/><segment/></gametimer>
                         <gametimer name="v"><segment/></gametimer>)xml");
        for (const char* name : {"u", "v"}) {
            const GameTimerClass* timer = item<GameTimerClass>(name);
            ASSERT_NE(timer, nullptr);
            std::vector<float> alphas;
            for (const GameTimerClass::Segment& s : timer->segments)
                alphas.push_back(s.timeAlpha);
            // Keyless segments take default alphas in steps of 10 from the timer's own start: u
            // gets 10 then 20, and v gets 10 again.
            EXPECT_EQ(alphas, (name[0] == 'u' ? std::vector<float>{10.0f, 20.0f} : std::vector<float>{10.0f}))
                << name << " in load " << load;
        }
    }
}

TEST_F(HudParts, AHudNeedsItsLayoutFile)
{
    // A hudclass without "layoutfile" fails the whole load. The error names neither the element
    // nor the class.
    EXPECT_EQ(error(R"xml(<hudclass name="h"/>)xml"), inFile("HUDs need a \"layoutfile\"!!", "data.xml"));
    load(R"xml(<hudclass name="h" layoutfile="hud.xml"/>
               <hudclass name="m" layoutfile="hud.xml" pointcountspeed="50" coinscaleclass="big" gametimerclass="t"
                         scoreeventsonscoremult="up" scoremultcrownattach="crown" jackpotsplat="j"/>)xml");
    const VornhelmHUDClass* h = item<VornhelmHUDClass>("h");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->layoutFile, "hud.xml");
    // The coin scale and game timer are referenced by class name and default to "std" when not
    // written. Point count speed defaults to 100.
    EXPECT_EQ(h->coinScaleClass, "std");
    EXPECT_EQ(h->gameTimerClass, "std");
    EXPECT_EQ(h->pointCountSpeed, 100.0f);
    EXPECT_EQ(h->scoreEventsOnScoreMult, "");
    const VornhelmHUDClass* m = item<VornhelmHUDClass>("m");
    EXPECT_EQ(m->pointCountSpeed, 50.0f);
    EXPECT_EQ(m->coinScaleClass, "big");
    EXPECT_EQ(m->gameTimerClass, "t");
    EXPECT_EQ(m->scoreEventsOnScoreMult, "up");
    EXPECT_EQ(m->scoreMultCrownAttach, "crown");
    EXPECT_EQ(m->jackpotSplat, "j");
}

TEST_F(HudParts, AFrenzyMeterWithANameAloneAndItsBounceCount)
{
    load(R"xml(<clickfrenzymeter name="d"/>
               <clickfrenzymeter name="m" throwstarnumbounces="2.5" clickfrenzystartsounds="A,a" numstars="5"
                                 minstarstoactivate="2" frenzytimeperstar="0.5" music="frenzy" starscoreevent="s"/>
               <clickfrenzymeter name="z" throwstarnumbounces="0"/>)xml");
    const ClickFrenzyMeterClass* d = item<ClickFrenzyMeterClass>("d");
    ASSERT_NE(d, nullptr);
    // A meter with only a name shows every default: 10 stars, 3 to activate, 1 second per star, 2
    // bounces, falloff and speed multiplier of 1, no sounds and no layout.
    EXPECT_EQ(d->numStars, 10);
    EXPECT_EQ(d->minStarsToActivate, 3);
    EXPECT_EQ(d->frenzyTimePerStar, 1.0f);
    EXPECT_EQ(d->throwStarNumBounces, 2.0f);
    EXPECT_EQ(d->throwStarBounceFalloff, 1.0f);
    EXPECT_EQ(d->throwStarSpeedMult, 1.0f);
    EXPECT_TRUE(d->clickFrenzyStartSounds.empty() && d->clickFrenzyEndSounds.empty());
    EXPECT_EQ(d->layout, "");
    const ClickFrenzyMeterClass* m = item<ClickFrenzyMeterClass>("m");
    EXPECT_EQ(m->throwStarNumBounces, 3.5f);
    // "A,a" is lowercased before it goes into the set, so the two entries collapse into one.
    EXPECT_EQ(m->clickFrenzyStartSounds, std::set<std::string>{"a"});
    EXPECT_EQ(m->numStars, 5);
    EXPECT_EQ(m->minStarsToActivate, 2);
    EXPECT_EQ(m->frenzyTimePerStar, 0.5f);
    EXPECT_EQ(m->music, "frenzy");
    EXPECT_EQ(m->starScoreEvent, "s");
    EXPECT_EQ(item<ClickFrenzyMeterClass>("z")->throwStarNumBounces, 1.0f);
}

TEST_F(HudParts, ElementsWithoutChildrenRefuseThem)
{
    // A "layoutfile" is given so that a hudclass does not fail its own check first. The error is
    // matched as a substring, because only the handler-not-found text is fixed and the rest of the
    // message is not tested.
    for (const char* tag : {"hudclass", "clickfrenzymeter", "cellrewardsequence"})
        EXPECT_NE(error(std::string("<") + tag + R"xml( name="x" layoutfile="l"><stack/></)xml" + tag + ">")
                      .find("COULD NOT FIND OPENTAG HANDLER FOR NEWTAG stack AND CURRENTTAG __root"),
                  std::string::npos)
            << tag;
}

// A stack's capacity is reserved whole when a level starts: one typo once
// reserved hundreds of megabytes (the count was only kept inside int).
TEST_F(HudParts, RegressionAStackCapacityAboveTenThousandCoinsIsRefused)
{
    // Each row is a refused stack and the tail of its error: the total coin count, then the
    // compartment count "OF" the compartment size the product was formed with.
    const struct {
        const char* stack;
        const char* written;
    } refused[] = {
        {R"xml(<stack maxcompartments="10001"/>)xml", "10001 (\"maxcompartments\" 10001 OF 1)"},
        {R"xml(<stack compartmentsize="4" maxcompartments="2501"/>)xml", "10004 (\"maxcompartments\" 2501 OF 4)"},
        {R"xml(<stack compartmentsize="2000000000" maxcompartments="2000000000"/>)xml",
         "4000000000000000000 (\"maxcompartments\" 2000000000 OF 2000000000)"},
        // A later stack counts its compartments with the size it inherits.
        {R"xml(<stack compartmentsize="20"/><stack maxcompartments="501" layoutattach="s"/>)xml",
         "10020 (\"maxcompartments\" 501 OF 20)"},
    };
    for (const auto& [stack, written] : refused)
        EXPECT_EQ(error(std::string(R"xml(<coinscale name="c">)xml") + stack + "</coinscale>"),
                  inFile(std::string("COIN SCALE c: A STACK HOLDS AT MOST 10000 COINS, NOT ") + written, "data.xml"))
            << stack;
    // 4 × 2500 = 10000 sits exactly at the limit and is accepted, so the limit includes 10000
    // itself.
    load(R"xml(<coinscale name="c"><stack compartmentsize="4" maxcompartments="2500"/></coinscale>)xml");
    const CoinScaleClass* c = item<CoinScaleClass>("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->stacks.at(0).maxItems, 10000);
}

} // namespace
