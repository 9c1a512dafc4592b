// The commenting character over the smallest screen: the active state of
// highest priority is shown at the next choice, waiting events go first and
// an interrupting one replaces them, visuals are picked without repeats, a
// quote shows for the class's time with its sound's pitch drawn before its
// volume, a quote that cannot be shown is skipped with a log line, and he
// falls asleep only while the level plays and wakes on any other state or a
// mouse press.
#include "engine/RefPtr.h"
#include "engine/Random.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/GameStringClass.h"
#include "source/data/MessageMap.h"
#include "source/data/MidasDudeClass.h"
#include "source/game/hud/MidasDude.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/game/CoinScaleFixture.h"
#include "tests/support/game/MidasFixture.h"
#include "tests/support/game/StandInChapter.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class MidasDudeTest : public testsupport::HeadlessEngineTest {
protected:
    MidasDudeTest()
    {
        setup.dir.write("data/midas.xml", testsupport::midasLayout());
        testsupport::fillMidasClass(*midasClass, "midas.xml");
        testsupport::addQuoteBubblePieces(*setup.theme);
        addString("hello", "123");
        addString("other", "4567");
        // An empty text, for the case where a quote's game string is empty and the quote is
        // skipped.
        addString("empty", "");
        data->push(set, "midas data");
        manager.chapter = &chapter;
        // Through this link the sleep tests see whether a level plays; one of them clears it to
        // show that with no level he never sleeps.
        chapter.setup.level = setup.level.get();
    }
    // Drops the character first, then clears the links the constructor made, in the reverse of
    // their order.
    ~MidasDudeTest() override
    {
        midas = nullptr;
        chapter.setup.level = nullptr;
        manager.chapter = nullptr;
    }

    void addString(const std::string& name, const std::string& text)
    {
        set->addItem(dataItemKey<GameStringClass>(name), new GameStringClass(text));
    }
    // Call only after the class is set up. A second call, as in the loop of the skip test,
    // replaces the character held before.
    MidasDude& make()
    {
        midas = new MidasDude(midasClass.get());
        midas->init();
        return *midas;
    }
    // Finds or creates the named state in the class: operator[] adds an empty slot that is filled
    // once. The same object comes back on each call, so tests compare addresses with it.
    MidasDudeStateClass& state(const std::string& name)
    {
        RefPtr<MidasDudeStateClass>& slot = midasClass->states[name];
        if (!slot)
            slot = new MidasDudeStateClass;
        return *slot;
    }
    // With an owner the event goes into that state's own events, else into the class's; a state's
    // events are looked up before the class's.
    MidasDudeEventClass& event(const std::string& name, MidasDudeStateClass* owner = nullptr)
    {
        RefPtr<MidasDudeEventClass>& slot = owner ? owner->events[name] : midasClass->events[name];
        if (!slot)
            slot = new MidasDudeEventClass;
        return *slot;
    }
    // The sound is always "murmur", the name the quote tests look for among the app's sound plays.
    static RefPtr<MidasDudeQuote> quote(const std::string& string, const std::string& textAttach = std::string())
    {
        RefPtr<MidasDudeQuote> q = new MidasDudeQuote;
        q->string = string;
        q->textAttach = textAttach;
        q->sound = "murmur";
        return q;
    }
    // A still image in the "midasimage" group, one of the groups init hides.
    static RefPtr<MidasDudeVisualClass> stillImage(const std::string& image)
    {
        RefPtr<MidasDudeVisualClass> v = new MidasDudeVisualClass;
        v->kind = MidasDudeVisualClass::STILL;
        v->resource = image;
        v->layoutElement = "midasimage";
        return v;
    }
    // Not hidden through its mask.
    bool shown(const char* name)
    {
        // findComponent's result is used unchecked, so the name must exist on the character's
        // screen.
        return (midas->getScreen()->findComponent(name)->getMaskFlags() & engine::Component::FLAG_VISIBLE) == 0;
    }
    // Idle time toward sleep counts only while this flag is true.
    void playLevel(bool playing) { setup.level->started = playing; }
    int countInLog(const std::string& text)
    {
        const std::string log = engine().getLog();
        int count = 0;
        // The search restarts one past each hit, so overlapping hits count: "aa" in "aaa" counts
        // 2. Tests use it to require exactly one log line.
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    // Declared before the two references below: members are built in declaration order, so app and
    // manager bind to a setup that already exists.
    testsupport::CoinScaleSetUp setup{engine()};
    testsupport::FakeVornhelmApp& app = setup.app;
    testsupport::StandInGameMgr& manager = setup.manager;
    testsupport::StandInChapter chapter;
    testsupport::ScopedDataSetStack data;
    RefPtr<DataSet> set = new DataSet("midas data", false);
    RefPtr<MidasDudeClass> midasClass = new MidasDudeClass;
    // Null until make.
    RefPtr<MidasDude> midas;
};

// --- states --------------------------------------------------------------------------------------

TEST_F(MidasDudeTest, TheLaterActiveStateInThePriorityIsShownUntilItIsSwitchedOff)
{
    // Later in the list means higher priority: with both active, clickfrenzy is shown.
    midasClass->midasStatePriority = {"normalidle", "clickfrenzy"};
    state("normalidle");
    state("clickfrenzy");
    make();
    // With no state active, and before any update, the base state is shown.
    EXPECT_EQ(midas->getShownStateName(), "__base");

    // The order of activation does not matter, only the order of the priority list.
    midas->setStateActive("clickfrenzy", true);
    midas->setStateActive("normalidle", true);
    midas->update(0.1f);
    EXPECT_EQ(midas->getCurrentState(), midas->getInState());
    EXPECT_EQ(midas->getShownStateName(), "clickfrenzy");

    midas->setStateActive("clickfrenzy", false);
    EXPECT_EQ(midas->getChosenState(), &state("normalidle"));
    EXPECT_EQ(midas->getShownStateName(), "clickfrenzy") << "the choice takes effect at the next choice";
    midas->update(0.1f);
    EXPECT_EQ(midas->getShownStateName(), "normalidle");

    midas->setStateActive("normalidle", false);
    midas->update(0.1f);
    EXPECT_EQ(midas->getShownStateName(), "__base");
}

// ghost is in the list but has no class; unlisted has a class but is not in the list. Both are
// active, yet the choice stays normalidle.
TEST_F(MidasDudeTest, StatesWithoutAClassOrOutsideThePriorityAreNeverChosen)
{
    midasClass->midasStatePriority = {"normalidle", "ghost"};
    state("normalidle");
    state("unlisted");
    make();
    midas->setStateActive("normalidle", true);
    midas->setStateActive("ghost", true);
    midas->setStateActive("unlisted", true);
    EXPECT_EQ(midas->getChosenState(), &state("normalidle"));
}

TEST_F(MidasDudeTest, WithoutABaseStateHeShowsNothing)
{
    // Clearing the states removes the base state as well.
    midasClass->states.clear();
    make();
    for (int i = 0; i < 10; ++i)
        midas->update(0.5f);
    EXPECT_EQ(midas->getShownState(), nullptr);
    EXPECT_EQ(midas->getCurrentVisual(), nullptr);
    EXPECT_FALSE(midas->isQuoteShowing());
}

TEST_F(MidasDudeTest, ResetForgetsEveryActiveStateAndChoosesTheBase)
{
    midasClass->midasStatePriority = {"normalidle"};
    state("normalidle");
    make();
    midas->setStateActive("normalidle", true);
    // Unlike setStateActive, reset changes the chosen state at once, without an update.
    midas->reset();
    EXPECT_TRUE(midas->getActiveStates().empty());
    EXPECT_EQ(midas->getChosenState(), &state("__base"));
}

// --- sleep ------------------------------------------------------------------------------------------

TEST_F(MidasDudeTest, HeFallsAsleepAfterTheIdleTimeOnlyWhileTheLevelPlays)
{
    midasClass->sleepAfterTime = 5.0f;
    midasClass->midasStatePriority = {"normalidle", "sleep"};
    state("normalidle");
    state("sleep");
    make();

    // Twenty seconds pass without a started level and idle time stays at zero.
    playLevel(false);
    for (int i = 0; i < 20; ++i)
        midas->update(1.0f);
    EXPECT_EQ(midas->getIdleTime(), 0.0f);
    EXPECT_FALSE(midas->isStateActive("sleep"));

    chapter.setup.level = nullptr;
    midas->update(10.0f);
    EXPECT_FALSE(midas->isStateActive("sleep")) << "no level at all";
    chapter.setup.level = setup.level.get();

    playLevel(true);
    // 4.5 s and then 0.5 s make exactly the 5 s of sleepAfterTime: reaching the time is enough to
    // fall asleep.
    midas->update(4.5f);
    EXPECT_FALSE(midas->isStateActive("sleep"));
    midas->update(0.5f);
    EXPECT_TRUE(midas->isStateActive("sleep"));
    // sleep is in the priority list, so the next choice shows it.
    midas->update(0.1f);
    EXPECT_EQ(midas->getShownStateName(), "sleep");

    playLevel(false);
    midas->update(0.1f);
    EXPECT_FALSE(midas->isStateActive("sleep")) << "the level left play";
}

// The class's sleep time is set but its priority is left as the layout gave it; only sleep's
// active flag and the idle time are checked.
TEST_F(MidasDudeTest, AnyStateButSleepAndAnyMousePressWakeHim)
{
    midasClass->sleepAfterTime = 5.0f;
    make();
    playLevel(true);
    const struct {
        const char* what;
        std::function<void()> act;
        bool wakes;
    } cases[] = {
        {"another state on", [&] { midas->setStateActive("normalidle", true); }, true},
        {"another state off", [&] { midas->setStateActive("normalidle", false); }, true},
        {"sleep on", [&] { midas->setStateActive("sleep", true); }, false},
        {"an event", [&] { midas->queueEvent("nosuchevent"); }, true},
        {"left button down", [&] { engine().leftDownSignal.emit({10, 10}); }, true},
        {"left button up", [&] { engine().leftUpSignal.emit({10, 10}); }, true},
        {"right button down", [&] { engine().rightDownSignal.emit({10, 10}); }, true},
        {"right button up", [&] { engine().rightUpSignal.emit({10, 10}); }, true},
        {"wheel", [&] { engine().wheelSignal.emit({10, 10}, 120); }, true},
        {"mouse move", [&] { engine().mouseMoveSignal.emit({10, 10}); }, false},
    };
    // Each round sleeps him with 6 s, more than the 5 s of sleepAfterTime, acts, checks that
    // waking means both sleep off and idle time reset, then wakes him so the next case starts
    // alike.
    for (const auto& c : cases) {
        midas->update(6.0f);
        ASSERT_TRUE(midas->isStateActive("sleep")) << c.what;
        c.act();
        EXPECT_EQ(!midas->isStateActive("sleep"), c.wakes) << c.what;
        EXPECT_EQ(midas->getIdleTime() == 0.0f, c.wakes) << c.what;
        midas->wakeUp();
    }
}

// --- events -----------------------------------------------------------------------------------------

TEST_F(MidasDudeTest, EventsAreLookedUpInTheShownStateFirstAndIgnoredOnesDoNothing)
{
    midasClass->midasStatePriority = {"normalidle"};
    // hush is ignored in the state but defined in the class too.
    MidasDudeStateClass& idle = state("normalidle");
    MidasDudeEventClass& classCheer = event("cheer");
    MidasDudeEventClass& ownCheer = event("cheer", &idle);
    event("hush", &idle).ignore = true;
    event("hush");
    make();
    midas->setStateActive("normalidle", true);
    midas->update(0.1f);
    ASSERT_EQ(midas->getShownStateName(), "normalidle");

    // Empty and unknown names are refused; an unknown one still wakes him, as the sleep test
    // shows.
    EXPECT_FALSE(midas->queueEvent(""));
    EXPECT_FALSE(midas->queueEvent("nosuchevent"));
    EXPECT_FALSE(midas->queueEvent("hush")) << "the state's own event silences the class's";
    EXPECT_EQ(midas->getQueuedEventCount(), 0u);
    // The shown state's own cheer is taken over the class's cheer of the same name.
    EXPECT_TRUE(midas->queueEvent("cheer"));
    midas->update(0.1f);
    EXPECT_EQ(midas->getCurrentState(), midas->getInEventState());
    EXPECT_EQ(midas->getCurrentEvent(), &ownCheer);
    EXPECT_NE(midas->getCurrentEvent(), &classCheer);
}

TEST_F(MidasDudeTest, AnInterruptReplacesTheWaitingEventsAndHidesTheQuote)
{
    // Two seconds, far longer than the updates before the interrupt, so talk's quote is still up
    // when stop arrives.
    midasClass->defaultQuoteTime = 2.0f;
    event("talk").quotes.add(quote("hello"), 1.0f);
    event("one");
    event("two");
    event("stop").interrupt = true;
    make();

    ASSERT_TRUE(midas->queueEvent("talk"));
    midas->update(0.1f);
    ASSERT_EQ(midas->getCurrentEventName(), "talk");
    ASSERT_TRUE(midas->isQuoteShowing());
    midas->queueEvent("one");
    midas->queueEvent("two");
    midas->update(0.1f);
    EXPECT_EQ(midas->getQueuedEventCount(), 2u) << "events wait while a quote shows";
    EXPECT_EQ(midas->getCurrentEventName(), "talk");

    // The interrupt acts at once when queued: the quote is hidden and the two waiting events give
    // way to it, leaving only stop.
    midas->queueEvent("stop");
    EXPECT_FALSE(midas->isQuoteShowing());
    EXPECT_FALSE(shown("quote"));
    EXPECT_EQ(midas->getQueuedEventCount(), 1u);
    EXPECT_TRUE(midas->isInterruptPending());
    midas->update(0.1f);
    EXPECT_EQ(midas->getCurrentEventName(), "stop");
    EXPECT_FALSE(midas->isInterruptPending());
    EXPECT_EQ(midas->getQueuedEventCount(), 0u);
    // stop has no quote or visual, so one update ends it.
    midas->update(0.1f);
    EXPECT_EQ(midas->getCurrentState(), midas->getInState()) << "after the event, back to the chosen state";
}

// Counts the named message's dispatches.
class MessageCounter : public sigslot::HasSlots {
public:
    void onMessage() { ++count; }
    int count = 0;
};

// The "tapchest" event's visual sends "chesttapped" (the HUD's chest tap) as
// it plays; while the event's quote is still up nothing else may show, and
// the visual, once done, must not play again and tap the chest once more.
TEST_F(MidasDudeTest, AnEventsVisualThatSendsAMessagePlaysOnceWhileTheEventsQuoteShows)
{
    // Counts "chesttapped" as it comes through the app's message map.
    MessageCounter taps;
    getMessageSignal("chesttapped", app.getMessageMap()).connect(&taps, &MessageCounter::onMessage);
    midasClass->defaultQuoteTime = 2.0f;
    MidasDudeEventClass& tap = event("tapchest");
    tap.quotes.add(quote("hello"), 1.0f);
    // Without its group the visual shows nothing: it is done after its
    // lifetime, and sends its message then.
    RefPtr<MidasDudeVisualClass> knock = new MidasDudeVisualClass;
    knock->kind = MidasDudeVisualClass::ANIMATION;
    knock->resource = "knock";
    knock->layoutElement = "nosuchgroup";
    knock->lifetime = 0.25f;
    knock->animEvent = "chesttapped";
    tap.visuals.add(knock, 1.0f);
    make();

    ASSERT_TRUE(midas->queueEvent("tapchest"));
    // 19 updates of 0.1 s are 1.9 s, inside the 2 s quote: the 0.25 s visual is done and has
    // tapped once.
    for (int i = 0; i < 19; ++i)
        midas->update(0.1f);
    ASSERT_TRUE(midas->isQuoteShowing());
    EXPECT_EQ(taps.count, 1) << "one tap while the quote shows";
    EXPECT_FALSE(midas->isVisualPlaying());
    // Five more take the time to 2.4 s, past the quote.
    for (int i = 0; i < 5; ++i)
        midas->update(0.1f);
    EXPECT_FALSE(midas->isQuoteShowing());
    EXPECT_EQ(midas->getCurrentState(), midas->getInState()) << "after the quote, back to the chosen state";
    EXPECT_EQ(taps.count, 1);

    // The next tap event taps again, once.
    ASSERT_TRUE(midas->queueEvent("tapchest"));
    // 25 updates are 2.5 s, enough for a whole second event.
    for (int i = 0; i < 25; ++i)
        midas->update(0.1f);
    EXPECT_EQ(taps.count, 2);
}

// --- picking visuals ------------------------------------------------------------------------------------

TEST_F(MidasDudeTest, AOneEntryListGivesItsVisualAgain)
{
    make();
    MidasDudeEventClass::Visuals visuals;
    RefPtr<MidasDudeVisualClass> only = stillImage("a");
    visuals.add(only, 1.0f);
    EXPECT_EQ(midas->pickVisual(visuals), only.get());
    EXPECT_EQ(midas->pickVisual(visuals), only.get());
    EXPECT_EQ(midas->getLastPickedVisual(), only.get());

    // An empty list gives null and overwrites the remembered pick.
    MidasDudeEventClass::Visuals none;
    EXPECT_EQ(midas->pickVisual(none), nullptr);
    EXPECT_EQ(midas->getLastPickedVisual(), nullptr) << "nothing picked is remembered too";
}

TEST_F(MidasDudeTest, TwoEntriesRepeatOnlyWhenFivePicksInARowGiveTheSame)
{
    make();
    RefPtr<MidasDudeVisualClass> a = stillImage("a");
    RefPtr<MidasDudeVisualClass> b = stillImage("b");
    MidasDudeEventClass::Visuals even;
    even.add(a, 1.0f);
    even.add(b, 1.0f);
    // A fixed seed keeps the count below the same from run to run.
    engine::srand(7);
    int repeats = 0;
    MidasDudeVisualClass* last = midas->pickVisual(even);
    for (int i = 0; i < 1000; ++i) {
        // Counts picks equal to the one before. With even weights about 1000 of 32, some 31,
        // repeat, well under 80; a plain draw would repeat about 500 times.
        MidasDudeVisualClass* next = midas->pickVisual(even);
        repeats += next == last;
        last = next;
    }
    // Five picks give the same one in about one case of 32.
    EXPECT_LT(repeats, 80);

    // A visual that is almost never drawn: after it, five picks find the
    // other one; after the other one, five picks give it again.
    MidasDudeEventClass::Visuals lopsided;
    lopsided.add(a, 1.0f);
    lopsided.add(b, 0.00001f);
    midas->pickVisual(lopsided);
    ASSERT_EQ(midas->getLastPickedVisual(), a.get());
    EXPECT_EQ(midas->pickVisual(lopsided), a.get()) << "five picks gave it: it repeats";
}

// --- quotes ------------------------------------------------------------------------------------------------

TEST_F(MidasDudeTest, AQuoteShowsForTheDefaultQuoteTimeWithItsTextInTheNamedItem)
{
    // 1.5 s, between the 1.4 s and 1.7 s reached below.
    midasClass->defaultQuoteTime = 1.5f;
    event("talk").quotes.add(quote("other", "othertext"), 1.0f);
    make();
    EXPECT_FALSE(shown("quote"));

    midas->queueEvent("talk");
    midas->update(0.1f);
    ASSERT_TRUE(midas->isQuoteShowing());
    EXPECT_TRUE(shown("quote"));
    // The quote's text goes into the item named by its own attach, holding the text of the game
    // string "other".
    EXPECT_EQ(midas->getQuoteText(), midas->getScreen()->findTextItem("othertext"));
    EXPECT_EQ(midas->getQuoteText()->getString(), "4567");
    ASSERT_EQ(app.soundPlays.size(), 1u);
    EXPECT_EQ(app.soundPlays[0].name, "murmur");

    // 1.3 s after the update that showed it, it still shows; 0.3 s later, 1.6 s in all, it is
    // gone.
    midas->update(1.3f);
    EXPECT_TRUE(midas->isQuoteShowing());
    midas->update(0.3f);
    EXPECT_FALSE(midas->isQuoteShowing());
    EXPECT_FALSE(shown("quote"));
    // Hiding the quote also empties its text item.
    EXPECT_EQ(midas->getScreen()->findTextItem("othertext")->getString(), "");
}

TEST_F(MidasDudeTest, AStateQuotesEveryQuotePeriodStartingAtHalfOfIt)
{
    midasClass->midasStatePriority = {"normalidle"};
    midasClass->defaultQuoteTime = 0.5f;
    MidasDudeStateClass& idle = state("normalidle");
    idle.quotePeriod = 4.0f;
    idle.quotes.add(quote("hello"), 1.0f);
    make();
    midas->setStateActive("normalidle", true);
    // This update makes the state shown; the counted steps start after it.
    midas->update(0.125f);
    ASSERT_EQ(midas->getShownStateName(), "normalidle");

    // Steps of an eighth of a second: the first quote after 2 s, then every 4 s.
    std::vector<int> quotedAt;
    for (int step = 1; step <= 80; ++step) {
        const bool before = midas->isQuoteShowing();
        midas->update(0.125f);
        if (!before && midas->isQuoteShowing())
            quotedAt.push_back(step);
    }
    // Step 16 is 2 s, half of quotePeriod; steps 48 and 80 are 6 s and 10 s. Each quote's 0.5 s
    // ends well before the next.
    EXPECT_EQ(quotedAt, (std::vector<int>{16, 48, 80}));
}

TEST_F(MidasDudeTest, AQuotesPitchIsDrawnBeforeItsVolume)
{
    RefPtr<MidasDudeQuote> q = quote("hello");
    q->pitchRange = {0.0f, 1.0f};
    q->volumeRange = {2.0f, 3.0f};
    event("talk").quotes.add(q, 1.0f);
    make();
    engine::srand(11);
    // The first two draws after seeding, each divided by 32767, as values the character should
    // reproduce.
    const float first = static_cast<float>(engine::rand()) / 32767.0f;
    const float second = static_cast<float>(engine::rand()) / 32767.0f;
    // Reseeding makes the character's draws repeat the two just taken.
    engine::srand(11);
    midas->queueEvent("talk");
    midas->update(0.1f);
    ASSERT_EQ(app.soundPlays.size(), 1u);
    EXPECT_FLOAT_EQ(app.soundPlays[0].pitch, first);
    // The first draw scales the pitch range 0 to 1; the second the volume range 2 to 3, giving 2
    // plus the draw.
    EXPECT_FLOAT_EQ(app.soundPlays[0].volume, 2.0f + second);
}

TEST_F(MidasDudeTest, AQuoteThatCannotBeShownIsSkippedWithOneLogLine)
{
    const struct {
        const char* what;
        const char* string;
        const char* textAttach;
        const char* defaultText;
    } cases[] = {
        {"no text item", "hello", "nosuchtext", ""},
        {"an empty game string", "empty", "", "quotetext"},
        {"a missing game string", "nosuchstring", "", "quotetext"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a class whose talk event has only this case's quote, and a new
        // character.
        midasClass->events.clear();
        midasClass->layoutDefaultQuoteTextAttach = c.defaultText;
        event("talk").quotes.add(quote(c.string, c.textAttach), 1.0f);
        make();
        // Cleared after make, so only this quote's sound and log lines are counted.
        app.soundPlays.clear();
        engine().clearLog();

        midas->queueEvent("talk");
        midas->update(0.1f);
        EXPECT_FALSE(midas->isQuoteShowing());
        EXPECT_FALSE(shown("quote"));
        EXPECT_TRUE(app.soundPlays.empty());
        // Exactly one line, naming the game string.
        EXPECT_EQ(countInLog(std::string("QUOTE \"") + c.string + "\" NOT SHOWN"), 1);
        // The failed quote does not hold the event: the next update returns to the chosen state.
        midas->update(0.1f);
        EXPECT_EQ(midas->getCurrentState(), midas->getInState()) << "play goes on";
    }
}

TEST_F(MidasDudeTest, NoQuoteShowsWhileQuotesAreDisabled)
{
    event("talk").quotes.add(quote("hello"), 1.0f);
    make();
    midas->setQuotesEnabled(false);
    midas->queueEvent("talk");
    midas->update(0.1f);
    EXPECT_FALSE(midas->isQuoteShowing());
    EXPECT_TRUE(app.soundPlays.empty());
    // A disabled quote is not a failed one: it writes no NOT SHOWN line.
    EXPECT_FALSE(engine().logContains("NOT SHOWN"));
}

TEST_F(MidasDudeTest, InitHidesEveryVisualGroupAndTheQuote)
{
    make();
    EXPECT_FALSE(shown("midasanim"));
    EXPECT_FALSE(shown("midasimage"));
    EXPECT_FALSE(shown("quote"));
    // The character's screen hangs from its scene item.
    EXPECT_EQ(midas->getScreen()->getParent(), midas->getSceneItem());
}

} // namespace
