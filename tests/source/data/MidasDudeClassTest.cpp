// "midasdudeclass" elements through the real loader: defaults, events and
// states with their quotes and visuals, where nested events and lists go, and
// the pending lists starting afresh with each element.

#include "source/data/DataAccess.h"
#include "source/data/MidasDudeClass.h"
#include "tests/source/data/DataElementsTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using datatest::inFile;

class MidasDudes : public datatest::DataElementsTest {
protected:
    // Loads the elements and returns the class named name, "m" by default, in one call. The result
    // is null if that name did not load.
    MidasDudeClass* load(const std::string& elements, const std::string& name = "m")
    {
        DataElementsTest::load(elements);
        return item<MidasDudeClass>(name);
    }
};

// The one visual of the list (a blank one after a failure, so tests go on).
const MidasDudeVisualClass& onlyVisual(const MidasDudeEventClass::Visuals& visuals)
{
    // A static blank visual shared by all the tests. It is returned after the EXPECT has recorded
    // the wrong count, so the caller can go on without dereferencing a missing item.
    static const RefPtr<MidasDudeVisualClass> none(new MidasDudeVisualClass);
    EXPECT_EQ(visuals.size(), 1u);
    return visuals.size() == 1 ? *visuals.getItems().front().first : *none;
}

TEST_F(MidasDudes, AClassWithANameAloneHasItsDefaults)
{
    const MidasDudeClass* m = load(R"xml(<midasdudeclass name="m" midasstatepriority="Sleep,,clickfrenzy"/>)xml");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->defaultQuoteTime, 1.0f);
    EXPECT_EQ(m->midasImageAttach, "defaultmidaslayoutelementattach");
    EXPECT_EQ(m->midasAnimAttach, "midasanim");
    EXPECT_EQ(m->quoteBubbleLeftImg, "quotebubbleleft");
    EXPECT_EQ(m->quoteBubbleRightImg, "quotebubbleright");
    EXPECT_EQ(m->quoteBubbleFillerImg, "quotebubblefiller");
    EXPECT_EQ(m->layoutQuoteBubbleAttach, "midasquotebubbleattach");
    EXPECT_EQ(m->defaultMidasLayoutElement, "midasportraitleft");
    EXPECT_EQ(m->defaultPitchRange, std::make_pair(1.0f, 1.0f));
    EXPECT_EQ(m->sleepAfterTime, 5.0f);
    // The priority list is split on commas, lowercased, and stripped of its empty entry.
    EXPECT_EQ(m->midasStatePriority, (std::vector<std::string>{"sleep", "clickfrenzy"}));
    EXPECT_TRUE(m->events.empty() && m->states.empty());
}

TEST_F(MidasDudes, ShorthandQuotesAndVisualsOfEvents)
{
    // Each event tests one shorthand attribute. The class-level default sound, pitch range and
    // animation attach point show up in what those shorthands create.
    const MidasDudeClass* m = load(R"xml(
        <midasdudeclass name="m" defaultquotesound="blah" defaultpitchrange="(0.8,1.2)" midasanimattach="animhere">
            <event name="e" quotestrid="q" anim="a" interrupt="true"/>
            <event name="bare"/>
            <event name="still"><visuals><visual anim="a" animframe="3" weight="2"/></visuals></event>
            <event name="noframe" anim="a" animframe="3"/>
            <event name="pic" image="face" layoutelement="portrait" visuallifetime="3" lifetime="2" fx="A,b"/>
            <event name="show" slideshow="One,two" frametime="0.5" lifetime="4"/>
            <event name="zero" image="x" weight="0"/>
        </midasdudeclass>)xml");
    ASSERT_NE(m, nullptr);
    const MidasDudeEventClass& e = *m->events.at("e");
    EXPECT_TRUE(e.interrupt);
    EXPECT_FALSE(e.ignore);
    ASSERT_EQ(e.quotes.size(), 1u);
    const MidasDudeQuote& quote = *e.quotes.getItems().front().first;
    EXPECT_EQ(quote.string, "q");
    // The shorthand quote takes the class's default sound and pitch range, and gets a weight of 1.
    EXPECT_EQ(quote.sound, "blah");
    EXPECT_EQ(quote.pitchRange, std::make_pair(0.8f, 1.2f));
    EXPECT_EQ(e.quotes.getTotalWeight(), 1.0f);
    const MidasDudeVisualClass& anim = onlyVisual(e.visuals);
    EXPECT_EQ(anim.kind, MidasDudeVisualClass::ANIMATION);
    EXPECT_EQ(anim.resource, "a");
    // An animation written on the event is placed at the class's "midasanimattach" and lives 0.25.
    EXPECT_EQ(anim.layoutElement, "animhere");
    EXPECT_EQ(anim.lifetime, 0.25f);

    const MidasDudeEventClass& bare = *m->events.at("bare");
    EXPECT_TRUE(bare.quotes.empty() && bare.visuals.empty());

    // One still frame of the animation.
    const MidasDudeVisualClass& still = onlyVisual(m->events.at("still")->visuals);
    EXPECT_EQ(still.kind, MidasDudeVisualClass::STILL);
    EXPECT_EQ(still.resource, "a");
    EXPECT_EQ(still.animFrame, 3);
    EXPECT_EQ(still.layoutElement, "defaultmidaslayoutelementattach");
    // A child visual with an "animframe" becomes a still frame on the default image attach point,
    // and its weight of 2 is kept.
    EXPECT_EQ(m->events.at("still")->visuals.getTotalWeight(), 2.0f);
    // Written on the event itself, a still frame needs an "image" too.
    EXPECT_TRUE(m->events.at("noframe")->visuals.empty());

    const MidasDudeVisualClass& pic = onlyVisual(m->events.at("pic")->visuals);
    EXPECT_EQ(pic.resource, "face");
    // "visuallifetime" sets the visual's lifetime, not "lifetime", and the fx list is lowercased.
    EXPECT_EQ(pic.lifetime, 3.0f);
    EXPECT_EQ(pic.fx, (std::set<std::string>{"a", "b"}));

    const MidasDudeVisualClass& show = onlyVisual(m->events.at("show")->visuals);
    EXPECT_EQ(show.kind, MidasDudeVisualClass::SLIDESHOW);
    EXPECT_EQ(show.slideShow, (std::vector<std::string>{"one", "two"}));
    // A slideshow lasts one frame time, 0.5, rather than the written "lifetime" of 4. Its frame
    // names are lowercased and it has no single resource.
    EXPECT_EQ(show.lifetime, 0.5f);
    EXPECT_EQ(show.resource, "");

    // A visual with a weight of 0 is not added.
    EXPECT_TRUE(m->events.at("zero")->visuals.empty());
    // These are the attach points used by the kept visuals. The visual dropped for "zero" adds
    // nothing.
    EXPECT_EQ(m->visualLayoutElements,
              (std::set<std::string>{"animhere", "defaultmidaslayoutelementattach", "portrait"}));
}

TEST_F(MidasDudes, VisualAndQuoteChildren)
{
    const MidasDudeClass* m = load(R"xml(
        <midasdudeclass name="m">
            <event name="e">
                <visuals><visual/><visual anim="wave" animevent="chesttapped" animeventframe="4" repeatcount="2"
                                          switchwhendone="false" weak="true" instakillfx="true" fxattach="hand"/></visuals>
                <quotes><quote string="a" weight="3" textattach="t" sound="s" volumerange="0.5"/>
                        <quote string="b" weight="0"/><quote weight="1"/></quotes>
            </event>
        </midasdudeclass>)xml");
    ASSERT_NE(m, nullptr);
    const MidasDudeEventClass& e = *m->events.at("e");
    ASSERT_EQ(e.visuals.size(), 2u);
    const MidasDudeVisualClass& plain = *e.visuals.getItems()[0].first;
    EXPECT_EQ(plain.kind, MidasDudeVisualClass::STILL);
    // An empty visual child becomes a still frame with no resource, on the default attach point.
    EXPECT_EQ(plain.resource, "");
    EXPECT_EQ(plain.layoutElement, "defaultmidaslayoutelementattach");
    const MidasDudeVisualClass& wave = *e.visuals.getItems()[1].first;
    EXPECT_EQ(wave.kind, MidasDudeVisualClass::ANIMATION);
    EXPECT_EQ(wave.animEvent, "chesttapped");
    EXPECT_EQ(wave.animEventFrame, 4);
    EXPECT_EQ(wave.repeatCount, 2.0f);
    EXPECT_FALSE(wave.switchWhenDone);
    EXPECT_TRUE(wave.weak && wave.instaKillFx);
    EXPECT_EQ(wave.fxAttach, "hand");
    // Of the three quotes, the one with weight 0 and the one with no string are dropped. That
    // leaves one quote, with a total weight of 3.
    ASSERT_EQ(e.quotes.size(), 1u);
    const MidasDudeQuote& quote = *e.quotes.getItems()[0].first;
    EXPECT_EQ(quote.textAttach, "t");
    EXPECT_EQ(quote.sound, "s");
    EXPECT_EQ(quote.volumeRange, std::make_pair(0.5f, 0.5f));
    EXPECT_EQ(e.quotes.getTotalWeight(), 3.0f);

    // An explicitly empty "layoutelement" fails the load instead of falling back to the default
    // attach point.
    EXPECT_EQ(loadTextError(R"xml(<vornhelmdata><midasdudeclass name="m"><event name="e"><visuals>
                                  <visual layoutelement=""/></visuals></event></midasdudeclass></vornhelmdata>)xml"),
              inFile("VISUAL HAS EMPTY LAYOUT ELEMENT!", "data.xml"));
}

TEST_F(MidasDudes, EventsInAStateBelongToItAndListsFollowTheLastOpened)
{
    const MidasDudeClass* m = load(R"xml(
        <midasdudeclass name="m">
            <state name="__base" quoteperiod="7" quotestrid="idle">
                <event name="lastcoin" ignore="true"/>
                <quotes><quote string="nested"/></quotes>
            </state>
            <event name="lastcoin" quotestrid="yay"/>
            <state name="sleep"/>
        </midasdudeclass>)xml");
    ASSERT_NE(m, nullptr);
    const MidasDudeStateClass& base = *m->states.at("__base");
    EXPECT_EQ(base.quotePeriod, 7.0f);
    // The animation switch period is not written on the state, so it falls back to its default of
    // 5.
    EXPECT_EQ(base.animSwitchPeriod, 5.0f);
    ASSERT_EQ(base.events.count("lastcoin"), 1u);
    EXPECT_TRUE(base.events.at("lastcoin")->ignore);
    // Quotes after an event nested in a state go to that event.
    ASSERT_EQ(base.quotes.size(), 1u);
    // A state's "quotestrid" becomes that state's own quote.
    EXPECT_EQ(base.quotes.getItems()[0].first->string, "idle");
    ASSERT_EQ(base.events.at("lastcoin")->quotes.size(), 1u);
    EXPECT_EQ(base.events.at("lastcoin")->quotes.getItems()[0].first->string, "nested");
    // After the state, events go to the class again.
    ASSERT_EQ(m->events.count("lastcoin"), 1u);
    // After the state closes, an event with the same name goes to the class and does not take the
    // state's "ignore".
    EXPECT_FALSE(m->events.at("lastcoin")->ignore);
    // A state with a name and nothing else is still kept.
    EXPECT_EQ(m->states.count("sleep"), 1u);
}

TEST_F(MidasDudes, QuotesOfANamelessEventOrStateAreDropped)
{
    // A nameless event and a nameless state each carry their own quotes and visuals. None of them
    // may land on the named event that comes before them.
    const MidasDudeClass* m = load(R"xml(
        <midasdudeclass name="m">
            <event name="keep" quotestrid="k"/>
            <event quotestrid="lost"><quotes><quote string="lost"/></quotes><visuals><visual image="lost"/></visuals></event>
            <state quotestrid="lost"><quotes><quote string="lost"/></quotes></state>
        </midasdudeclass>)xml");
    ASSERT_NE(m, nullptr);
    // The nameless event and state are dropped together with everything nested in them.
    ASSERT_EQ(m->events.size(), 1u);
    const MidasDudeEventClass& keep = *m->events.at("keep");
    EXPECT_EQ(keep.quotes.size(), 1u);
    EXPECT_TRUE(keep.visuals.empty());
    EXPECT_TRUE(m->states.empty());
}

TEST_F(MidasDudes, EachClassElementStartsWithItsOwnTableAndNoPendingLists)
{
    // Assigned straight to the set so that several classes can be looked up by name. The name
    // "first" is written twice, and "third" opens a nameless state right after the element before
    // it closed.
    set_ = loadText(R"xml(<vornhelmdata>
        <midasdudeclass name="first"><state name="s"><event name="inner"/></state><event name="e"/></midasdudeclass>
        <midasdudeclass name="second"><event name="x"/></midasdudeclass>
        <midasdudeclass name="first"><event name="again"/></midasdudeclass>
        <midasdudeclass name="third"><state><quotes><quote string="q"/></quotes></state><event name="y"/></midasdudeclass>
    </vornhelmdata>)xml");
    const MidasDudeClass* second = findDataItemAs<MidasDudeClass>("second", set_.get());
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->events.size(), 1u);
    EXPECT_EQ(second->events.count("x"), 1u);
    // The replacement of "first" holds only its own event.
    const MidasDudeClass* first = findDataItemAs<MidasDudeClass>("first", set_.get());
    ASSERT_EQ(first->events.size(), 1u);
    EXPECT_EQ(first->events.count("again"), 1u);
    // The nameless state's quote went nowhere: not into the event opened last
    // in the element before.
    EXPECT_TRUE(first->events.at("again")->quotes.empty());
    const MidasDudeClass* third = findDataItemAs<MidasDudeClass>("third", set_.get());
    EXPECT_EQ(third->events.count("y"), 1u);
    // The nameless state in "third" is dropped, and its quote reaches neither "y" nor any event of
    // the earlier elements.
    EXPECT_TRUE(third->states.empty());
    EXPECT_TRUE(third->events.at("y")->quotes.empty());
}

} // namespace
