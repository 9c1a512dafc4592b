// The click-frenzy meter over a small layout of its own: stars fly into the
// slots (and past a full row to the overflow spot, or back into a slot that
// emptied), acid eats the last stars, a full row doubles the score, the
// meter becomes ready, keeps a click until the board idles, drains one star
// per interval (ten times faster in fast mode) and ends; a layout without an
// item the meter needs stops the game with the item's name.
#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/GameLevelClass.h"
#include "source/game/gamelevel/GameLevel.h"
#include "source/game/hud/CFMActiveState.h"
#include "source/game/hud/CFMIntroState.h"
#include "source/game/hud/CFMNotReadyState.h"
#include "source/game/hud/CFMReadyState.h"
#include "source/game/hud/ClickFrenzyMeter.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/game/CoinScaleFixture.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::StandInGameMgr;

// The layout with `slots` star slots 40 pixels apart, leaving out the item
// named `without`.
std::string meterLayout(int slots, const std::string& without = std::string())
{
    std::string xml = "<screen name=\"meter\" screenSize=\"800, 600\">\n";
    auto add = [&](const std::string& name, const std::string& line) {
        if (name != without)
            xml += line + "\n";
    };
    for (const char* look : {"notready", "ready", "active"}) {
        add(std::string("button_") + look, std::string("<rect name=\"button_") + look +
                                               "\" bounds=\"0, 0, 30, 30\" color=\"255, 255, 255\"/>");
        add(std::string("bar_") + look,
            std::string("<rect name=\"bar_") + look + "\" bounds=\"0, 40, 200, 10\" color=\"255, 255, 255\"/>");
    }
    std::string normal = "<group name=\"normalslots\" x=\"100\" y=\"500\">";
    for (int i = 0; i < slots; ++i) {
        const std::string name = "starslot" + std::to_string(i);
        if (name != without)
            normal += "<group name=\"" + name + "\" x=\"" + std::to_string(40 * i) + "\" y=\"0\"/>";
    }
    normal += "</group>";
    if (without != "normalslots")
        xml += normal + "\n";
    add("frenzyslots", "<group name=\"frenzyslots\" x=\"100\" y=\"500\"/>");
    add("overflowstars", "<group name=\"overflowstars\" x=\"700\" y=\"500\"/>");
    add("tooltipfocus", "<group name=\"tooltipfocus\" x=\"120\" y=\"480\"/>");
    add("scoremultgroup", "<group name=\"scoremultgroup\" x=\"0\" y=\"0\"/>");
    add("scoremult", "<text name=\"scoremult\" string=\"\" font=\"fonts/f.xml\"/>");
    return xml + "</screen>";
}

class ClickFrenzyMeterTest : public testsupport::HeadlessEngineTest {
protected:
    ClickFrenzyMeterTest()
    {
        meterClass->layout = "meter.xml";
        meterClass->numStars = 3;
        meterClass->minStarsToActivate = 2;
        meterClass->frenzyTimePerStar = 1.0f;
        meterClass->starScoreEvent = "starscore";
        meterClass->overflowStarScoreEvent = "overflowscore";
        meterClass->countdownStarEvent = "drain";
        meterClass->eventOnReady = "ready";
        meterClass->throwStarSpeedMult = 1.0f;
        manager.level = normalLevel.get();
        writeLayout(meterLayout(3));
    }
    ~ClickFrenzyMeterTest() override
    {
        meter = nullptr;
        manager.level = nullptr;
    }

    void writeLayout(const std::string& xml) { setup.dir.write("data/meter.xml", xml); }
    void make()
    {
        meter = new ClickFrenzyMeter(meterClass.get());
        meter->init();
    }
    // Frames of 0.05 s until no star or acid is in the air (at most 20 s).
    void settle()
    {
        for (int i = 0; i < 400 && meter->isAnySlotBusy(); ++i)
            meter->update(0.05f);
        ASSERT_FALSE(meter->isAnySlotBusy());
        meter->update(0.0f);
    }
    void addStars(int count)
    {
        for (int i = 0; i < count; ++i)
            meter->addStar(1.0f, 0.0f, {400.0f, 100.0f});
    }
    int eventsNamed(const std::string& name) const
    {
        int count = 0;
        for (const StandInGameMgr::Event& event : manager.events)
            count += event.names == name;
        return count;
    }
    int tooltipsAsked(const std::string& trigger) const
    {
        int count = 0;
        for (const StandInGameMgr::Tooltip& tooltip : manager.tooltips)
            count += tooltip.trigger == trigger;
        return count;
    }
    std::string stateName() const { return meter->getCurrentState()->name(); }
    // A full meter in play on an idle board, its button clicked: the
    // frenzy's intro.
    void startFrenzy()
    {
        make();
        addStars(3);
        settle();
        meter->setLevelInPlay(true);
        meter->setBoardIdle(true);
        meter->update(0.0f);
        ASSERT_EQ(stateName(), "Ready");
        meter->forwardAction("go");
        meter->update(0.0f);
        ASSERT_EQ(stateName(), "Intro");
    }

    testsupport::CoinScaleSetUp setup{engine()};
    StandInGameMgr& manager = setup.manager;
    RefPtr<GameLevelClass> levelClass = new GameLevelClass;
    RefPtr<GameLevel> normalLevel = new GameLevel(levelClass.get());
    RefPtr<ClickFrenzyMeterClass> meterClass = new ClickFrenzyMeterClass;
    RefPtr<ClickFrenzyMeter> meter;
};

// --- the layout ------------------------------------------------------------------------------------

// Each item the meter needs stops it with the item's name when missing; it
// once went on with null items.
TEST_F(ClickFrenzyMeterTest, AMissingItemStopsTheMeterWithItsName)
{
    for (const char* item : {"button_ready", "bar_active", "normalslots", "frenzyslots", "starslot1",
                             "overflowstars", "tooltipfocus"}) {
        writeLayout(meterLayout(3, item));
        const std::string error = testsupport::errorOf([&] { make(); });
        EXPECT_NE(error.find(std::string("CLICK FRENZY METER NEEDS \"") + item + "\""), std::string::npos)
            << item << ": " << error;
    }
    for (const char* optional : {"scoremult", "scoremultgroup"}) {
        writeLayout(meterLayout(3, optional));
        EXPECT_EQ(testsupport::errorOf([&] { make(); }), "") << optional;
    }
}

// A class without a positive star count would make no slots and read as
// full from the start (a frenzy ready at once, the score doubled): it stops
// the meter instead.
TEST_F(ClickFrenzyMeterTest, AClassWithoutAPositiveStarCountStopsTheMeter)
{
    for (int stars : {0, -1, -40}) {
        meterClass->numStars = stars;
        const std::string error = testsupport::errorOf([&] { make(); });
        EXPECT_NE(error.find("CLICK FRENZY METER NEEDS A POSITIVE \"numstars\""), std::string::npos)
            << stars << ": " << error;
    }
    meterClass->numStars = 1;
    EXPECT_EQ(testsupport::errorOf([&] { make(); }), "");
    EXPECT_EQ(meter->getNormalSlots().size(), 1u);
}

// Slot groups are named with decimal numbers; the eleventh slot once looked
// for "starslot:".
TEST_F(ClickFrenzyMeterTest, TheEleventhSlotIsStarslot10)
{
    meterClass->numStars = 11;
    writeLayout(meterLayout(11));
    make();
    ASSERT_EQ(meter->getNormalSlots().size(), 11u);
    EXPECT_EQ(meter->getNormalSlots()[10].getGroup(), meter->getScreen()->findGroup("starslot10"));
}

TEST_F(ClickFrenzyMeterTest, TheGamesSavedStarsSitInTheFirstSlots)
{
    meterClass->numStars = 5;
    writeLayout(meterLayout(5));
    manager.savedStars = 4;
    make();
    EXPECT_EQ(meter->getFilledCount(), 4);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(meter->getNormalSlots()[static_cast<size_t>(i)].getGroup()->getChildCount(), i < 4 ? 1 : 0) << i;
    EXPECT_EQ(stateName(), "NotReady");
}

// --- stars, overflow and acid ------------------------------------------------------------------------

TEST_F(ClickFrenzyMeterTest, StarsFillTheRowThenPayAtTheOverflowSpot)
{
    make();
    addStars(3);
    EXPECT_EQ(meter->getFilledCount(), 3);  // stars in the air count
    settle();
    EXPECT_EQ(eventsNamed("starscore"), 3);
    EXPECT_EQ(manager.savedStars, 3);

    // Two more while the row is full: two overflow flights at once.
    addStars(2);
    EXPECT_EQ(meter->getOverflowSlots().size(), 2u);
    settle();
    EXPECT_EQ(eventsNamed("overflowscore"), 2);
    EXPECT_EQ(meter->getFilledCount(), 3);
    // A later one reuses a landed overflow slot.
    addStars(1);
    EXPECT_EQ(meter->getOverflowSlots().size(), 2u);
}

// A star on its way to the overflow spot lands in a slot that empties
// meanwhile, as a normal star.
TEST_F(ClickFrenzyMeterTest, AnOverflowStarIsReaimedAtASlotThatEmptied)
{
    make();
    addStars(3);
    settle();
    addStars(1);
    ASSERT_TRUE(meter->getOverflowSlots()[0].isBusy());
    meter->getNormalSlots()[1].clear();
    meter->update(0.0f);
    EXPECT_FALSE(meter->getOverflowSlots()[0].isBusy());
    settle();
    EXPECT_EQ(meter->getFilledCount(), 3);
    EXPECT_EQ(eventsNamed("starscore"), 4);
    EXPECT_EQ(eventsNamed("overflowscore"), 0);
}

// A landing star's event may send another star (a scoring event's star):
// it once went into the slot that was landing and was lost there.
TEST_F(ClickFrenzyMeterTest, AStarSentByALandingStarsEventIsNotLost)
{
    make();
    int sent = 0;
    manager.onEvent = [&](const std::string& names) {
        if (sent < 2 && (names == "starscore" || names == "overflowscore")) {
            ++sent;
            meter->addStar(1.0f, 0.0f, {400.0f, 100.0f});
        }
    };
    addStars(2);  // the first landing sends a third star, the second an overflow star
    settle();
    manager.onEvent = nullptr;
    EXPECT_EQ(meter->getFilledCount(), 3);
    EXPECT_EQ(eventsNamed("starscore"), 3);
    EXPECT_EQ(eventsNamed("overflowscore"), 1);
}

TEST_F(ClickFrenzyMeterTest, TwoAcidGlobsTakeTheLastTwoStars)
{
    make();
    meter->takeStar({0.0f, 0.0f});  // nothing to eat: nothing flies
    EXPECT_FALSE(meter->isAnySlotBusy());
    addStars(3);
    settle();
    meter->takeStar({0.0f, 0.0f});
    meter->takeStar({0.0f, 0.0f});
    EXPECT_TRUE(meter->getNormalSlots()[2].getAcidFlight());
    EXPECT_TRUE(meter->getNormalSlots()[1].getAcidFlight());
    settle();
    EXPECT_EQ(meter->getFilledCount(), 1);
}

// A full row with no flight under way doubles the score and reads "2x"; the
// source goes at the first update after a slot empties and the flights
// have landed.
TEST_F(ClickFrenzyMeterTest, AFullRowDoublesTheScore)
{
    make();
    addStars(3);
    meter->update(0.0f);
    EXPECT_EQ(manager.multiplierSources.count("clickfrenzymeter"), 0u);  // checked only with no flight
    settle();
    EXPECT_EQ(manager.multiplierSources["clickfrenzymeter"], 2.0f);
    EXPECT_EQ(meter->getScreen()->findTextItem("scoremult")->getString(), "2x");
    EXPECT_EQ(meter->getScreen()->findComponent("scoremultgroup")->getMaskFlags() & engine::Component::FLAG_VISIBLE,
              0u);

    meter->takeStar({0.0f, 0.0f});
    settle();
    EXPECT_EQ(manager.multiplierSources.count("clickfrenzymeter"), 0u);
    EXPECT_EQ(meter->getScreen()->findTextItem("scoremult")->getString(), "1x");
}

// --- ready, intro and frenzy ---------------------------------------------------------------------------

TEST_F(ClickFrenzyMeterTest, TheMeterIsReadyAtItsMinimumOnlyForANormalLevelInPlay)
{
    make();
    addStars(2);
    settle();
    meter->update(0.0f);
    EXPECT_EQ(stateName(), "NotReady");  // level not in play
    meter->setLevelInPlay(true);
    meter->update(0.0f);
    EXPECT_EQ(stateName(), "Ready");
    EXPECT_EQ(eventsNamed("ready"), 1);

    manager.level = nullptr;
    meter->update(0.0f);
    EXPECT_EQ(stateName(), "NotReady");
}

// A click while the board is busy waits for the board to idle.
TEST_F(ClickFrenzyMeterTest, AClickIsKeptUntilTheBoardIdles)
{
    make();
    addStars(3);
    settle();
    meter->setLevelInPlay(true);
    meter->update(0.0f);
    ASSERT_EQ(stateName(), "Ready");
    int started = 0;
    struct Counter : sigslot::HasSlots {
        int* count;
        void onStarted() { ++*count; }
    } counter;
    counter.count = &started;
    meter->frenzyStarted.connect(&counter, &Counter::onStarted);

    meter->forwardAction("go");
    for (int i = 0; i < 5; ++i)
        meter->update(0.1f);
    EXPECT_EQ(stateName(), "Ready");
    meter->setBoardIdle(true);
    meter->update(0.1f);
    EXPECT_EQ(stateName(), "Intro");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(manager.multiplierSwitches, std::vector<bool>{false});
    EXPECT_EQ(setup.app.musicCalls, std::vector<std::string>{"push "});
    meter->frenzyStarted.disconnect(&counter);
}

// The meter's screen hangs in the HUD on no input stack: it takes clicks on
// its own. Built as a screen that is not modal, it once ignored every click,
// so the ready gem never started a frenzy in the game.
TEST_F(ClickFrenzyMeterTest, TheReadyGemTakesClicksOutsideAnyInputStack)
{
    std::string layout = meterLayout(3);
    const std::string rect = "<rect name=\"button_ready\" bounds=\"0, 0, 30, 30\" color=\"255, 255, 255\"/>";
    ASSERT_NE(layout.find(rect), std::string::npos);
    layout.replace(layout.find(rect), rect.size(), "<textButton name=\"button_ready\" action=\"go\" string=\"go\" font=\"fonts/f.xml\"/>");
    writeLayout(layout);
    make();
    addStars(3);
    settle();
    meter->setLevelInPlay(true);
    meter->update(0.0f);
    ASSERT_EQ(stateName(), "Ready");
    engine::Component* gem = meter->getScreen()->findComponent("button_ready");
    ASSERT_TRUE(gem);
    EXPECT_TRUE(gem->isInteractive());
    EXPECT_TRUE(meter->getScreen()->isInteractive()) << "clicks reach the gem through its screen";
}

// The first frenzy click starts the drain: one star per interval, the end
// one interval after the last.
TEST_F(ClickFrenzyMeterTest, TheFrenzyDrainsAStarPerIntervalFromTheFirstClick)
{
    startFrenzy();
    meter->update(5.0f);
    EXPECT_EQ(stateName(), "Intro");  // no click yet
    EXPECT_EQ(meter->getFilledCount(), 3);

    meter->onFrenzyClick();
    meter->update(0.0f);
    ASSERT_EQ(stateName(), "Active");
    EXPECT_EQ(manager.savedStars, 0);
    const std::vector<int> filledAfter = {3, 2, 2, 1, 1, 0, 0};
    for (size_t i = 0; i < filledAfter.size(); ++i) {
        meter->update(0.5f);
        EXPECT_EQ(meter->getFilledCount(), filledAfter[i]) << "after " << 0.5 * (i + 1) << " s";
    }
    EXPECT_EQ(stateName(), "Active");
    meter->update(0.5f);
    EXPECT_EQ(stateName(), "NotReady");
    EXPECT_EQ(eventsNamed("drain"), 3);
    EXPECT_EQ(manager.multiplierSwitches, (std::vector<bool>{false, true}));
    EXPECT_EQ(setup.app.musicCalls, (std::vector<std::string>{"push ", "pop"}));
}

// After a perfect frenzy the level sets 0.75 s: then the stars drain ten
// times faster.
TEST_F(ClickFrenzyMeterTest, FastModeDrainsTenfoldAfterItsCountdown)
{
    startFrenzy();
    meter->onFrenzyClick();
    meter->update(0.0f);
    ASSERT_EQ(stateName(), "Active");
    meter->fastModeCountdown = 0.75f;
    meter->update(0.5f);
    EXPECT_FALSE(meter->fastMode);
    meter->update(0.25f);
    EXPECT_TRUE(meter->fastMode);
    EXPECT_EQ(meter->getFilledCount(), 3);  // 0.25 s left of the first interval
    meter->update(0.03f);                   // 0.3 s of frenzy time
    EXPECT_EQ(meter->getFilledCount(), 2);
    meter->update(0.05f);
    EXPECT_EQ(meter->getFilledCount(), 2);
    meter->update(0.05f);
    EXPECT_EQ(meter->getFilledCount(), 1);
}

// The meter's tooltip is asked for once while Ready; a pause re-arms it.
TEST_F(ClickFrenzyMeterTest, TheTooltipIsAskedForOnceAndAgainAfterAPause)
{
    make();
    addStars(2);
    settle();
    meter->setLevelInPlay(true);
    meter->setBoardIdle(true);
    for (int i = 0; i < 5; ++i)
        meter->update(0.1f);
    EXPECT_EQ(tooltipsAsked("clickfrenzymetertooltip"), 1);
    // What the pause state does on entry, then the way back.
    manager.playPaused = true;
    meter->setBoardIdle(false);
    meter->update(0.01f);
    EXPECT_FALSE(meter->tooltipShown);
    EXPECT_EQ(tooltipsAsked("clickfrenzymetertooltip"), 1);
    manager.playPaused = false;
    meter->setBoardIdle(true);
    meter->update(0.1f);
    EXPECT_EQ(tooltipsAsked("clickfrenzymetertooltip"), 2);
}

} // namespace
