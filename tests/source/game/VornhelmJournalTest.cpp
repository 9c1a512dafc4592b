// The journal over a small layout (rollers 400 apart, with shadows) and a
// 300-pixel backing image: where pages start and how tall the column gets,
// the rollers opening and closing, the glide between pages and its limits,
// the buttons, pages started and stopped as they enter and leave the view,
// the scroll requests and their signals, closing, the backing's leapfrog,
// the book's place in the scene's input stack, and the page names kept in
// the real store (and the stored names it refuses).

#include "dxdriver/RegistryKey.h"
#include "engine/PersistKey.h"
#include "source/game/VornhelmJournal.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/TempStore.h"
#include "tests/support/TestSurface.h"
#include "tests/support/game/StandInGameMgr.h"
#include "tests/ui/LayoutFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

namespace {

using JournalRef = RefPtr<VornhelmJournal>;

// Records every journal signal as a string, in firing order, so a test can compare the whole
// sequence with one vector. The "action" entry carries the action name, which shows when the book
// reports an action under a different name than the one fired.
struct Signals : public sigslot::HasSlots {
    explicit Signals(VornhelmJournal& journal)
    {
        // The connections are made in the constructor, so only signals fired after a Signals is
        // built are recorded. Tests that build it after open() therefore never see the "opened"
        // from that opening.
        journal.closed.connect(this, &Signals::onClosed);
        journal.opened.connect(this, &Signals::onOpened);
        journal.closeRequested.connect(this, &Signals::onClose);
        journal.scrollUpRequested.connect(this, &Signals::onUp);
        journal.scrollDownRequested.connect(this, &Signals::onDown);
        journal.actionSignal.connect(this, &Signals::onAction);
    }
    void onClosed() { fired.push_back("closed"); }
    void onOpened() { fired.push_back("opened"); }
    void onClose() { fired.push_back("closeRequested"); }
    void onUp() { fired.push_back("scrollUpRequested"); }
    void onDown() { fired.push_back("scrollDownRequested"); }
    void onAction(const std::string& action) { fired.push_back("action " + action); }

    std::vector<std::string> fired;
};

// Each test gets its own scene, theme and journal class. A test may still change journalClass
// fields before it calls make() or open(), and several tests do.
class VornhelmJournalTest : public uitest::LayoutTest {
protected:
    VornhelmJournalTest()
    {
        // The 200x300 "parch" surface is the backing. Its height of 300 is the view height the
        // tests expect, so every page top and column end below is a multiple of 300.
        app.theme = theme.get();
        theme->addSurface("parch", parch.get());
        theme->addSurface("btn", button.get());
        image("roller.png", 300, 20);
        // The rollers sit at y 50 and 450, so they are 400 apart with a midpoint of 250. Each
        // shadow is offset by (4, 6) from its roller. The three buttons fire ok, scrollup and
        // scrolldown.
        write("journal.xml", "<screen name='journal'>"
                             "<group name='clientarea' x='400' y='0'/>"
                             "<image name='scrolltopshadow' file='roller.png' x='404' y='56'/>"
                             "<image name='scrolltop' file='roller.png' x='400' y='50'/>"
                             "<image name='scrollbottomshadow' file='roller.png' x='404' y='456'/>"
                             "<image name='scrollbottom' file='roller.png' x='400' y='450'/>"
                             "<imageButton name='okbutton' upImg='btn' action='ok' x='10' y='400'/>"
                             "<imageButton name='upbutton' upImg='btn' action='scrollup' x='40' y='400'/>"
                             "<imageButton name='downbutton' upImg='btn' action='scrolldown' x='70' y='400'/>"
                             "</screen>");
        journalClass.layoutFile = "journal.xml";
        journalClass.backingImage = "parch";
        // openCloseTime and minOpenDistance are not set here, so the class defaults apply unless a
        // test sets them.
        journalClass.fadeTime = 0.5f;
        journalClass.scrollSpeedMult = 4.0f;
        journalClass.scrollMinSpeed = 300.0f;
        // Builds the five page layouts, 100 to 700 high, that the tests add by pageFile(height).
        for (int height : {100, 200, 300, 450, 700})
            page(height);
    }
    // A page layout "page<height>.xml" whose content is that tall.
    void page(int height)
    {
        const std::string name = std::to_string(height);
        // The sheet image is the page's only content, so the page height the journal measures is
        // this image's height.
        image("sheet" + name + ".png", 100, height);
        write("page" + name + ".xml",
              "<screen><image name='sheet' file='sheet" + name + ".png' pivotPoint='upperleft'/></screen>");
    }
    static std::string pageFile(int height) { return "page" + std::to_string(height) + ".xml"; }

    // The journal is added to the scene so that frame() updates it. A null key means the book
    // neither loads nor stores page names.
    JournalRef make(engine::PersistKey* key = nullptr)
    {
        JournalRef journal(new VornhelmJournal(&journalClass, key));
        scene->addChild(journal.get());
        return journal;
    }
    // Shown, faded in and unrolled.
    JournalRef open(engine::PersistKey* key = nullptr)
    {
        JournalRef journal = make(key);
        journal->show();
        settle(*journal);
        return journal;
    }
    // Frames until the book is at rest (readable, or closed again); at most
    // a few seconds of them.
    void settle(VornhelmJournal& journal)
    {
        // Runs at most 100 frames of 0.1 s, a 10 s cap. It stops early once the book is readable
        // or no longer showing, so a book that never settles makes the following assertions fail
        // instead of hanging the test.
        for (int i = 0; i < 100; ++i) {
            frame(0.1f);
            if (journal.canScroll() || !journal.isShowing())
                return;
        }
    }
    // Frames until the state is the one named (at most a few seconds).
    void frameUntil(VornhelmJournal& journal, const std::string& state, float step = 0.1f)
    {
        // Uses the same 100-frame cap as settle(). If the state is never reached, the loop just
        // ends and the caller's state check reports it.
        for (int i = 0; i < 100 && journal.getStateName() != state; ++i)
            frame(step);
    }
    static bool shown(engine::Component* button)
    {
        // A button counts as shown only at exactly full alpha and while interactive, so a
        // half-faded button counts as hidden.
        return button->getAlpha() == 1.0f && button->isInteractive();
    }

    testsupport::FakeVornhelmApp app;
    RefPtr<Theme> theme = new Theme;
    RefPtr<testsupport::TestSurface> parch = new testsupport::TestSurface(200, 300, "parch");
    RefPtr<testsupport::TestSurface> button = new testsupport::TestSurface(20, 10, "btn");
    VornhelmJournalClass journalClass;
};

// The expected values follow one rule. Each page starts on the first multiple of the 300 view that
// lies strictly after the previous page's bottom, and the column ends on the next such multiple
// after the last bottom. For {200, 450}: 200 ends at 200, so the second page starts at 300, ends
// at 750 and the column is 900. For {300}: the page ends exactly at 300, so the column is 600.
TEST_F(VornhelmJournalTest, PagesStartOnWholeViewsAndTheColumnEndsAViewBelowTheLastTop)
{
    struct Case {
        std::vector<int> heights;
        std::vector<int> tops;
        float content;
    };
    const Case cases[] = {
        {{200, 450}, {0, 300}, 900.0f},
        {{300}, {0}, 600.0f},
        {{100, 100, 100}, {0, 300, 600}, 900.0f},
        {{700, 100}, {0, 900}, 1200.0f},
    };
    for (const Case& c : cases) {
        JournalRef journal = make();
        EXPECT_EQ(journal->getViewHeight(), 300.0f);
        std::vector<int> tops;
        for (int height : c.heights) {
            // Passing false adds the page without scrolling, which is why the position is still 0
            // after every add.
            GenericScreen* added = journal->addPageByName(pageFile(height), false);
            tops.push_back(journal->getPageTop(added));
            EXPECT_EQ(journal->getPageHeight(added), height);
            EXPECT_TRUE(journal->containsPage(added));
        }
        EXPECT_EQ(tops, c.tops);
        EXPECT_EQ(journal->getContentHeight(), c.content);
        EXPECT_EQ(journal->getScrollPosition(), 0.0f);
        // Removing each journal from the scene lets the next case start with a scene holding only
        // its own book.
        scene->removeChild(journal.get());
    }
}

// The pages are 200 and 100 high, so the second one starts at 300. Adding with scroll set moves
// both the position and the target at once, with no glide. The page's parent, the column, is
// shifted up by the position.
TEST_F(VornhelmJournalTest, AddingWithScrollNowStandsOnTheNewPage)
{
    JournalRef journal = make();
    journal->addPageByName(pageFile(200), false);
    GenericScreen* second = journal->addPageByName(pageFile(100), true);
    EXPECT_EQ(journal->getScrollPosition(), 300.0f);
    EXPECT_EQ(journal->getScrollTarget(), 300.0f);
    EXPECT_EQ(second->getParent()->getPosition().y, -300.0f);
    RefPtr<GenericScreen> stranger(new GenericScreen);
    EXPECT_FALSE(journal->containsPage(stranger.get()));
    // A page the book does not hold gives -1 for its top and is not contained.
    EXPECT_EQ(journal->getPageTop(stranger.get()), -1);
}

// pageDown is a no-op until the book is readable. It also does nothing while a glide runs, and it
// clamps at the last position, 600. Three pageUps then take the book 600 to 300 to 0, and the last
// one is clamped at 0.
TEST_F(VornhelmJournalTest, PagingGlidesAViewAtATimeWithinTheColumnAndOnlyWhileReadable)
{
    JournalRef journal = make();
    journal->addPageByName(pageFile(200), false);
    journal->addPageByName(pageFile(450), false);  // column 900: positions 0..600
    journal->pageDown();
    EXPECT_EQ(journal->getScrollTarget(), 0.0f) << "ignored before the book is open";

    journal->show();
    settle(*journal);
    ASSERT_TRUE(journal->canScroll());
    journal->pageDown();
    EXPECT_STREQ(journal->getStateName(), "Paging");
    EXPECT_EQ(journal->getScrollTarget(), 300.0f);
    EXPECT_EQ(journal->getScrollPosition(), 0.0f) << "the book glides";
    journal->pageDown();
    EXPECT_EQ(journal->getScrollTarget(), 300.0f) << "ignored while paging";
    settle(*journal);
    EXPECT_EQ(journal->getScrollPosition(), 300.0f);
    EXPECT_TRUE(journal->canPageDown());
    journal->pageDown();
    settle(*journal);
    EXPECT_EQ(journal->getScrollPosition(), 600.0f);
    EXPECT_FALSE(journal->canPageDown());
    journal->pageDown();
    settle(*journal);
    EXPECT_EQ(journal->getScrollPosition(), 600.0f);
    for (int i = 0; i < 3; ++i) {
        journal->pageUp();
        settle(*journal);
    }
    EXPECT_EQ(journal->getScrollPosition(), 0.0f);
}

// The first step's speed is distance times multiplier: 300 * 4 = 1200 units/s, which over 0.01 s
// moves 12. As the distance shrinks, the speed never drops below the 100 minimum.
TEST_F(VornhelmJournalTest, AGlideStartsAtItsDistanceTimesTheMultiplierNeverSlowsBelowTheMinimumAndEndsOnTarget)
{
    journalClass.scrollSpeedMult = 4.0f;
    journalClass.scrollMinSpeed = 100.0f;
    JournalRef journal = make();
    journal->setScrollTarget(300.0f);
    const float step = 0.01f;
    journal->scrollStep(step);
    EXPECT_FLOAT_EQ(journal->getScrollPosition(), 12.0f) << "1200 units/s";
    int steps = 1;
    float least = 1e9f;
    // The 10000-step cap keeps the loop finite if the glide never arrives. The final step is left
    // out of the least speed because it can be shorter when it lands on the target.
    while (journal->getScrollPosition() != 300.0f && steps < 10000) {
        const float before = journal->getScrollPosition();
        journal->scrollStep(step);
        const float moved = journal->getScrollPosition() - before;
        EXPECT_GT(moved, 0.0f);
        if (journal->getScrollPosition() != 300.0f)
            least = std::min(least, moved / step);
        ++steps;
    }
    EXPECT_EQ(journal->getScrollPosition(), 300.0f);
    EXPECT_GE(least, 99.99f);
    // Speed is 4 * distance down to 25 units from the target, then a steady 100 units/s (1 unit a
    // step). The whole glide is therefore expected to take well under 200 steps.
    EXPECT_LT(steps, 200) << "the last stretch runs at the minimum speed";
    // After gliding 300 units the roll angle is expected to be 300, within 1, so the rollers turn
    // by the distance travelled.
    EXPECT_NEAR(journal->getRollAngle(), 300.0f, 1.0f) << "the rollers turn with the glide";
    journal->scrollStep(step);
    // Once on the target, another step moves nothing.
    EXPECT_EQ(journal->getScrollPosition(), 300.0f);

    // Back up: the same, downwards.
    journal->setScrollTarget(0.0f);
    journal->scrollStep(step);
    // Gliding back, the first step is again 300 * 4 * 0.01 = 12, now downwards: 300 - 12 = 288.
    EXPECT_FLOAT_EQ(journal->getScrollPosition(), 288.0f);
}

// The class's defaults: no least speed, so the glide slows as it nears the
// target; it still arrives, and the book becomes readable again.
TEST_F(VornhelmJournalTest, AGlideWithoutALeastSpeedStillEndsOnItsTarget)
{
    // With a multiplier of 1 and no minimum, the speed shrinks with the distance left. The loop
    // can only end with canScroll() true if the glide lands exactly on its target. The loop allows
    // 1000 frames at 60 fps, about 16.7 s.
    journalClass.scrollSpeedMult = 1.0f;
    journalClass.scrollMinSpeed = 0.0f;
    JournalRef journal = open();
    journal->addPageByName(pageFile(200), false);
    journal->addPageByName(pageFile(200), false);
    journal->pageDown();
    for (int i = 0; i < 1000 && !journal->canScroll(); ++i)
        frame(1.0f / 60.0f);
    EXPECT_TRUE(journal->canScroll());
    EXPECT_EQ(journal->getScrollPosition(), 300.0f);
}

TEST_F(VornhelmJournalTest, TheRollersOpenOverTheOpenCloseTimeFromTheirClosedDistance)
{
    struct Case {
        float minOpenDistance;
        float openCloseTime;
        std::vector<float> openness;  // after each quarter second of Opening
    };
    // Rollers 400 apart: a half-height of 200 at 200 units/s (openclosetime 1).
    const Case cases[] = {
        {0.0f, 1.0f, {0.25f, 0.5f, 0.75f, 1.0f}},
        {100.0f, 1.0f, {1.0f / 3.0f, 2.0f / 3.0f, 1.0f}},  // from 50: 150 to go
        {0.0f, 2.0f, {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minOpenDistance);
        // Set before make(), since each case builds a new journal from the changed class.
        journalClass.minOpenDistance = c.minOpenDistance;
        journalClass.openCloseTime = c.openCloseTime;
        JournalRef journal = make();
        EXPECT_EQ(journal->getOpenness(), 0.0f) << "made rolled up";
        // The full half-height is half the 400 between the rollers.
        EXPECT_EQ(journal->getFullHalfHeight(), 200.0f);
        Signals signals(*journal);
        journal->show();
        // show() first passes through other states before the rollers open, so the frames are run
        // until Opening begins and the openness steps are counted from there.
        frameUntil(*journal, "Opening", 0.25f);
        ASSERT_STREQ(journal->getStateName(), "Opening");
        for (float expected : c.openness) {
            frame(0.25f);
            EXPECT_FLOAT_EQ(journal->getOpenness(), expected);
            // No signal fires while the rollers are still opening.
            EXPECT_TRUE(signals.fired.empty());
        }
        // One more quarter second after full openness reaches Reading, and "opened" fires exactly
        // once.
        frame(0.25f);
        EXPECT_STREQ(journal->getStateName(), "Reading");
        EXPECT_EQ(signals.fired, std::vector<std::string>{"opened"});
        scene->removeChild(journal.get());
    }
}

// The game's debug time scale slows (or hurries) the book with the game.
TEST_F(VornhelmJournalTest, TheBookRunsOnTheGamesTimeScale)
{
    testsupport::StandInGameMgr manager;
    manager.timeDivisor = 4.0f;
    JournalRef journal = make();
    journal->show();
    frameUntil(*journal, "Opening", 0.25f);
    frame(1.0f);
    EXPECT_FLOAT_EQ(journal->getOpenness(), 0.25f) << "a second of frames is a quarter second of the book";
}

// Rolled up, both rollers sit on the 250 midpoint and the clip between them is zero high.
TEST_F(VornhelmJournalTest, TheRollersHoldTheClipBetweenThemAndWobbleWithTheRollAngle)
{
    JournalRef journal = make();
    journal->addPageByName(pageFile(200), false);
    engine::Component* top = journal->findComponent("scrolltop");
    engine::Component* bottom = journal->findComponent("scrollbottom");
    engine::Component* topShadow = journal->findComponent("scrolltopshadow");
    engine::Component* bottomShadow = journal->findComponent("scrollbottomshadow");
    // A page's parent is the column and the column's parent is the clip, so the clip is reached
    // through the first page.
    engine::Container* clip = journal->getPages().front()->getParent()->getParent();
    ASSERT_TRUE(clip);
    EXPECT_EQ(top->getPosition().y, 250.0f) << "rolled up on the midpoint";
    EXPECT_EQ(clip->getLocalBounds().bottom - clip->getLocalBounds().top, 0.0f);

    journal->show();
    frameUntil(*journal, "Opening", 0.25f);
    frame(0.25f);
    // At half-height 100 the rollers rest at 250 - 100 = 150 and 250 + 100 = 350. Each roller then
    // shifts by the sine of the roll angle, the bottom one with a phase 0.5 ahead. Each also
    // stretches vertically by 2.5% of that sine, while its width stays unchanged.
    frame(0.25f);  // half open: half-height 100
    const float a = journal->getRollAngle();
    EXPECT_NEAR(top->getPosition().y, 150.0f + std::sin(a), 1e-4f);
    EXPECT_NEAR(bottom->getPosition().y, 350.0f + std::sin(a + 0.5f), 1e-4f);
    EXPECT_NEAR(top->getScale().y, 1.0f + 0.025f * std::sin(a), 1e-6f);
    EXPECT_NEAR(bottom->getScale().y, 1.0f + 0.025f * std::sin(a + 0.5f), 1e-6f);
    EXPECT_EQ(top->getScale().x, 1.0f);
    // Each shadow keeps its layout offset of (4, 6) from its roller and takes the same vertical
    // stretch.
    for (const auto& [shadow, roller] : {std::pair{topShadow, top}, std::pair{bottomShadow, bottom}}) {
        EXPECT_NEAR(shadow->getPosition().x - roller->getPosition().x, 4.0f, 1e-4f);
        EXPECT_NEAR(shadow->getPosition().y - roller->getPosition().y, 6.0f, 1e-4f);
    }
    EXPECT_EQ(topShadow->getScale().y, top->getScale().y);
    // The clip runs from the top roller down to the bottom one.
    EXPECT_EQ(clip->getPosition().y, 150.0f);
    EXPECT_EQ(clip->getLocalBounds().bottom - clip->getLocalBounds().top, 200.0f);
}

// Pages of 200 and 100 start at 0 and 300, so the column is 600 and the only positions are 0 and
// 300. At 0 only the down button shows. At 300, the last position, ok and up show and down is
// fully transparent. Through three quarter seconds of Opening none show.
TEST_F(VornhelmJournalTest, ButtonsShowOnlyWhenTheBookIsFullyOpenAndFollowThePosition)
{
    JournalRef journal = make();
    journal->addPageByName(pageFile(200), false);
    journal->addPageByName(pageFile(100), false);
    engine::Component* ok = journal->findComponent("okbutton");
    engine::Component* up = journal->findComponent("upbutton");
    engine::Component* down = journal->findComponent("downbutton");
    EXPECT_FALSE(shown(ok) || shown(up) || shown(down)) << "closed book";

    journal->show();
    frameUntil(*journal, "Opening", 0.25f);
    for (int i = 0; i < 3; ++i) {
        frame(0.25f);
        EXPECT_FALSE(shown(ok) || shown(up) || shown(down)) << "openness " << journal->getOpenness();
    }
    settle(*journal);
    EXPECT_TRUE(shown(down));
    EXPECT_FALSE(shown(ok) || shown(up));
    journal->pageDown();
    settle(*journal);
    EXPECT_TRUE(shown(ok) && shown(up));
    EXPECT_FALSE(shown(down));
    EXPECT_EQ(ok->getAlpha(), 1.0f);
    EXPECT_EQ(down->getAlpha(), 0.0f);
    // Within two 0.1 s frames of close() all buttons are hidden, while the book is still rolling
    // up.
    journal->close();
    frame(0.1f);
    frame(0.1f);
    EXPECT_FALSE(shown(ok) || shown(up) || shown(down)) << "rolling up";
}

// Pages: A 0..200, B 300..750 (seen from two views), C 900..1000.
TEST_F(VornhelmJournalTest, PagesAreStartedWhileInViewAndStoppedWhenTheyLeaveItOrTheBookMoves)
{
    // Logs each start() and stop() with the page's label into the shared vector, so the test sees
    // the exact order of calls.
    struct RecordingPage : public GenericScreen {
        RecordingPage(const std::string& file, const std::string& label, std::vector<std::string>& log)
            : GenericScreen(file, nullptr), label_(label), log_(log) {}
        void start() override { log_.push_back(label_ + " start"); }
        void stop() override { log_.push_back(label_ + " stop"); }
        std::string label_;
        std::vector<std::string>& log_;
    };
    std::vector<std::string> log;
    JournalRef journal = make();
    RefPtr<RecordingPage> a(new RecordingPage(pageFile(200), "A", log));
    RefPtr<RecordingPage> b(new RecordingPage(pageFile(450), "B", log));
    RefPtr<RecordingPage> c(new RecordingPage(pageFile(100), "C", log));
    for (RecordingPage* page : {a.get(), b.get(), c.get()})
        journal->addPage(page, false);
    // B spans 300 to 750, so C starts on the next view boundary after 750, which is 900. The
    // column is 1200 and the last position is 900.
    ASSERT_EQ(journal->getPageTop(c.get()), 900);

    journal->show();
    settle(*journal);
    // At 0 only A overlaps the view [0, 300).
    EXPECT_EQ(log, std::vector<std::string>{"A start"});
    EXPECT_TRUE(journal->isPageInView(a.get()));
    log.clear();
    journal->pageDown();
    // pageDown stops A at once, before any frame runs.
    EXPECT_EQ(log, std::vector<std::string>{"A stop"}) << "every page stops while the book moves";
    settle(*journal);
    journal->pageDown();
    settle(*journal);
    journal->pageDown();
    settle(*journal);
    // At 300 B starts. Moving stops it. At 600 B still reaches into the view (750 > 600), so it
    // starts again. Moving stops it once more. At 900 only C is in view.
    EXPECT_EQ(log, (std::vector<std::string>{"A stop", "B start", "B stop", "B start", "B stop", "C start"}));
    EXPECT_TRUE(journal->isPageInView(c.get()));
    EXPECT_FALSE(journal->isPageInView(b.get()));
    log.clear();
    journal->close();
    // close() stops the page in view at once.
    EXPECT_EQ(log, std::vector<std::string>{"C stop"});
}

// A page is in view when its top or its bottom lies in [position, position
// + view), or when it spans all of that: a 300-high page on a view of 300,
// scrolled one view down, ends where the view begins and counts as in view.
TEST_F(VornhelmJournalTest, RegressionAPageWhoseBottomIsTheViewsTopIsInView)
{
    // The 300-high page ends exactly on a view boundary, so the second page starts one view later,
    // at 600. The column is 900, which allows a scroll to 300.
    JournalRef journal = make();
    RefPtr<GenericScreen> first(new GenericScreen(pageFile(300), nullptr));
    RefPtr<GenericScreen> second(new GenericScreen(pageFile(100), nullptr));
    journal->addPage(first.get(), false);
    journal->addPage(second.get(), false);
    ASSERT_EQ(journal->getPageTop(second.get()), 600);
    journal->show();
    settle(*journal);
    EXPECT_TRUE(journal->isPageInView(first.get()));
    EXPECT_FALSE(journal->isPageInView(second.get()));

    journal->pageDown();
    settle(*journal);
    ASSERT_EQ(journal->getScrollPosition(), 300.0f);
    EXPECT_TRUE(journal->isPageInView(first.get())) << "its bottom, 300, is the view's top";
    EXPECT_FALSE(journal->isPageInView(second.get())) << "its top, 600, is the view's end";
}

// ok and closejournal add a close request before the action, even on a closed book. A scroll
// action adds its request only while the book is open. scrolldownandok is reported as scrolldown,
// or, on the last page, as closejournal with a close request. Unknown actions pass through
// unchanged.
TEST_F(VornhelmJournalTest, ScrollActionsBecomeRequestsAndReachTheLayoutsSignal)
{
    struct Case {
        const char* action;
        bool open;
        bool lastPage;
        std::vector<std::string> fired;
    };
    const Case cases[] = {
        {"ok", true, false, {"closeRequested", "action ok"}},
        {"closejournal", false, false, {"closeRequested", "action closejournal"}},
        {"scrollup", true, false, {"scrollUpRequested", "action scrollup"}},
        {"scrollup", false, false, {"action scrollup"}},
        {"scrolldown", true, false, {"scrollDownRequested", "action scrolldown"}},
        {"scrolldownandok", true, false, {"scrollDownRequested", "action scrolldown"}},
        {"scrolldownandok", true, true, {"closeRequested", "action closejournal"}},
        {"scrolldownandok", false, false, {"action scrolldownandok"}},
        {"credits", true, false, {"action credits"}},
    };
    for (const Case& c : cases) {
        // The open cases use open(), so the book is readable; the closed cases use make() and
        // never show it.
        JournalRef journal = c.open ? open() : make();
        journal->addPageByName(pageFile(200), false);
        // With lastPage set, the add stands the book on the second page at 300. That is the last
        // position of the 600 column, so canPageDown() is false.
        journal->addPageByName(pageFile(200), c.lastPage);
        Signals signals(*journal);
        journal->fireAction(c.action);
        EXPECT_EQ(signals.fired, c.fired) << c.action << (c.open ? " open" : " closed");
        scene->removeChild(journal.get());
    }
}

// With no pages there is no later position, so scrolldownandok closes. A direct pageDown leaves
// the target at 0.
TEST_F(VornhelmJournalTest, AnEmptyBookClosesOnScrollDownAndOkInsteadOfScrollingAboveItsColumn)
{
    JournalRef journal = open();
    Signals signals(*journal);
    EXPECT_FALSE(journal->canPageDown());
    journal->fireAction("scrolldownandok");
    EXPECT_EQ(signals.fired, (std::vector<std::string>{"closeRequested", "action closejournal"}));
    journal->pageDown();
    EXPECT_EQ(journal->getScrollTarget(), 0.0f);
}

TEST_F(VornhelmJournalTest, AutoClassesPageAndCloseOnTheirOwn)
{
    // With the auto flags, the book acts on its own scroll and ok actions. The test never answers
    // the requests, yet the position moves and the book closes.
    journalClass.autoPageDown = true;
    journalClass.autoPageUp = true;
    journalClass.autoClose = true;
    JournalRef journal = open();
    journal->addPageByName(pageFile(200), false);
    journal->addPageByName(pageFile(200), false);
    Signals signals(*journal);
    journal->fireAction("scrolldown");
    settle(*journal);
    EXPECT_EQ(journal->getScrollPosition(), 300.0f);
    journal->fireAction("scrollup");
    settle(*journal);
    EXPECT_EQ(journal->getScrollPosition(), 0.0f);
    journal->fireAction("ok");
    // Right after ok the book stops being readable, before any frame.
    EXPECT_FALSE(journal->canScroll());
    settle(*journal);
    // The book closes and fires closed exactly once.
    EXPECT_EQ(std::count(signals.fired.begin(), signals.fired.end(), "closed"), 1);
}

TEST_F(VornhelmJournalTest, ClosingRollsTheBookUpThenFiresClosedOnceAndFadesOut)
{
    JournalRef journal = make();
    Signals signals(*journal);
    journal->addPageByName(pageFile(100), false);
    journal->show();
    settle(*journal);
    ASSERT_EQ(signals.fired, std::vector<std::string>{"opened"});
    // The second close() changes nothing: the book stays Closing, and closed fires only once
    // below.
    journal->close();
    journal->close();
    EXPECT_STREQ(journal->getStateName(), "Closing");
    frame(0.5f);
    frame(0.25f);
    // After 0.75 s of closing the openness is 0.25, so it falls by 1 each second. The final
    // quarter second brings it to 0.
    EXPECT_NEAR(journal->getOpenness(), 0.25f, 1e-5f) << "a second closes 400 apart";
    EXPECT_EQ(signals.fired, std::vector<std::string>{"opened"}) << "still rolling up";
    frame(0.25f);
    EXPECT_EQ(journal->getOpenness(), 0.0f);
    EXPECT_EQ(signals.fired, std::vector<std::string>{"opened"});
    // The closed signal comes only after the rollers are shut and two more 0.1 s frames have run.
    // The book is then Transparent and no longer showing.
    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(signals.fired, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_STREQ(journal->getStateName(), "Transparent");
    EXPECT_FALSE(journal->isShowing());
    // The 1.5 s of frames outlast the 0.5 s fade, after which the book is finished. No further
    // signal fires.
    for (int i = 0; i < 5; ++i)
        frame(0.3f);
    EXPECT_TRUE(journal->isFinished()) << "faded out";
    EXPECT_EQ(signals.fired.size(), 2u);
}

// A menu stack hides the book: its fade-out runs while it rolls up, and may
// end first; the book still rolls up at once and reports closed.
TEST_F(VornhelmJournalTest, AHiddenBookThatFadesOutBeforeItRollsUpStillReportsClosed)
{
    // A 5 s open-close time means rolling up would take far longer than the 0.5 s fade-out.
    // hide(false) starts Closing, and closed is expected within 2 s, with openness snapped to 0
    // and the book finished.
    journalClass.openCloseTime = 5.0f;
    JournalRef journal = open();
    Signals signals(*journal);
    journal->hide(false);
    EXPECT_STREQ(journal->getStateName(), "Closing");
    for (int i = 0; i < 20 && signals.fired.empty(); ++i)
        frame(0.1f);
    EXPECT_EQ(signals.fired, std::vector<std::string>{"closed"});
    EXPECT_EQ(journal->getOpenness(), 0.0f);
    EXPECT_TRUE(journal->isFinished());
}

// The chapter outro's closed handler can lead straight to the next chapter's
// intro, which shows the book again.
TEST_F(VornhelmJournalTest, ABookShownAgainFromItsClosedSignalStaysShowing)
{
    // Shows the book again from inside its closed handler.
    struct Reopener : public sigslot::HasSlots {
        VornhelmJournal* journal = nullptr;
        void onClosed() { journal->show(); }
    } reopener;
    JournalRef journal = open();
    reopener.journal = journal.get();
    journal->closed.connect(&reopener, &Reopener::onClosed);
    journal->close();
    // Reaching FadingIn shows that the show() made inside the handler took effect after the close
    // finished.
    frameUntil(*journal, "FadingIn");
    EXPECT_STREQ(journal->getStateName(), "FadingIn");
    journal->closed.disconnect(&reopener);
    settle(*journal);
    EXPECT_TRUE(journal->canScroll());
}

// The game's book lies in a scene layer, on no menu stack: each time it
// shows it joins the scene's input stack, so that its buttons take clicks,
// and it leaves when it closes.
TEST_F(VornhelmJournalTest, ABookOnItsOwnTakesInputWhileShownEachTimeItShows)
{
    // With free input off, only components on the scene's input stack receive input. Before its
    // first show the book is not on it.
    scene->setFreeInput(false);
    JournalRef journal = make();
    journal->addPageByName(pageFile(100), true);
    EXPECT_FALSE(scene->isInputAllowed(journal.get()));
    // The loop repeats the check to show that the book joins the stack again on a later show. The
    // five 0.3 s frames let it fade out completely before the next show.
    for (int showing = 1; showing <= 2; ++showing) {
        journal->show();
        settle(*journal);
        EXPECT_TRUE(journal->isModal()) << "showing " << showing;
        EXPECT_TRUE(scene->isInputAllowed(journal.get())) << "showing " << showing;
        journal->close();
        settle(*journal);
        EXPECT_FALSE(journal->isModal()) << "showing " << showing;
        EXPECT_FALSE(scene->isInputAllowed(journal.get())) << "showing " << showing;
        for (int i = 0; i < 5; ++i)
            frame(0.3f);
    }
}

// A book that a menu stack made modal in an input layer of its own keeps
// that layer when it shows: the menu under it takes no input.
TEST_F(VornhelmJournalTest, ABookAlreadyModalKeepsItsOwnInputLayer)
{
    // The menu owns the scene's first input layer. The book is made modal before it shows, so
    // showing keeps its own layer. That gives two layers, and the menu under the book is refused
    // input.
    scene->setFreeInput(false);
    RefPtr<engine::Container> menu(new engine::Container);
    scene->addChild(menu.get());
    scene->addInputOwner(menu.get());
    JournalRef journal = make();
    journal->setModal(true, true, false, false);
    journal->show();
    settle(*journal);
    EXPECT_EQ(scene->getInputLayerCount(), 2);
    EXPECT_TRUE(scene->isInputAllowed(journal.get()));
    EXPECT_FALSE(scene->isInputAllowed(menu.get()));
    // Undoes the modal state and the menu's ownership, so the scene ends as the test found it.
    journal->setModal(false, false, false, false);
    scene->removeInputOwner(menu.get());
}

TEST_F(VornhelmJournalTest, ScrollingToAPageBeforeTheBookOpensTakesEffectWhenItDoes)
{
    JournalRef journal = make();
    journal->addPageByName(pageFile(100), false);
    GenericScreen* last = journal->addPageByName(pageFile(100), false);
    // The last page starts at 300. Before the book opens, only the target moves; the position
    // follows when the book becomes readable.
    journal->scrollToPage(last);
    EXPECT_EQ(journal->getScrollTarget(), 300.0f);
    EXPECT_EQ(journal->getScrollPosition(), 0.0f);
    journal->show();
    settle(*journal);
    EXPECT_EQ(journal->getScrollPosition(), 300.0f);
    EXPECT_TRUE(journal->isPageInView(last));
}

TEST_F(VornhelmJournalTest, ClearingPagesEmptiesTheColumn)
{
    JournalRef journal = make();
    // The first page is held by a RefPtr, so it outlives its removal and its parent can still be
    // checked.
    RefPtr<GenericScreen> first(journal->addPageByName(pageFile(200), false));
    journal->addPageByName(pageFile(450), true);
    // Clearing resets both position and target to 0, even though the second add had scrolled to
    // 300, and detaches each page from the column.
    journal->clearPages();
    EXPECT_TRUE(journal->getPages().empty());
    EXPECT_FALSE(journal->containsPage(first.get()));
    EXPECT_EQ(journal->getContentHeight(), 0.0f);
    EXPECT_EQ(journal->getScrollPosition(), 0.0f);
    EXPECT_EQ(journal->getScrollTarget(), 0.0f);
    EXPECT_EQ(first->getParent(), nullptr);
}

// The two copies of the backing take turns: whichever way the book moves,
// and after a long jump, they lie one under the other over the whole view.
TEST_F(VornhelmJournalTest, TheBackingCopiesLeapfrogToCoverTheView)
{
    // Eight pages of 100 start at 0, 300 ... 2100, so the column is 2400 and 2100 is the last
    // position.
    JournalRef journal = open();
    for (int i = 0; i < 8; ++i)
        journal->addPageByName(pageFile(100), false);
    engine::Container* clip = journal->getPages().front()->getParent()->getParent();
    // The clip's first child is the backing container, which the name check confirms.
    auto* backing = dynamic_cast<engine::Container*>(clip->getChild(0));
    ASSERT_TRUE(backing);
    ASSERT_EQ(backing->getName(), "Journal Backing Container");
    // The positions mix small moves, moves that cross a 300 boundary, long jumps both ways, and a
    // jump to the very end.
    for (float position : {0.0f, 120.0f, 299.0f, 301.0f, 650.0f, 900.0f, 320.0f, 10.0f, 0.0f, 2100.0f, 750.0f}) {
        SCOPED_TRACE(position);
        journal->setScrollPosition(position);
        // A zero-length frame applies the new position without advancing any glide or fade.
        frame(0.0f);
        EXPECT_EQ(backing->getPosition().y, -position);
        const float a = backing->getChild(0)->getPosition().y;
        const float b = backing->getChild(1)->getPosition().y;
        // The two 300-high copies stay exactly one view apart. The upper one starts at or above
        // the view's top, so together they cover [position, position + 300).
        EXPECT_EQ(std::fabs(a - b), 300.0f) << "one under the other";
        EXPECT_LE(std::min(a, b), position);
        EXPECT_GE(std::max(a, b) + 300.0f, position + 300.0f);
    }
}

TEST_F(VornhelmJournalTest, ALayoutWithoutItsRollersIsAFatalErrorNamingTheFile)
{
    // The layout has clientarea and scrolltop but no scrollbottom or shadows. Building the journal
    // must fail fatally, and the message must name both the file and the missing scrollbottom.
    write("norollers.xml", "<screen><group name='clientarea'/><image name='scrolltop' file='roller.png'/></screen>");
    journalClass.layoutFile = "norollers.xml";
    const std::string error = testsupport::errorOf([this] { make(); });
    EXPECT_NE(error.find("norollers.xml"), std::string::npos) << error;
    EXPECT_NE(error.find("scrollbottom"), std::string::npos) << error;
}

class VornhelmJournalStoreTest : public VornhelmJournalTest {
protected:
    VornhelmJournalStoreTest()
    {
        // Persistent keys are created through the dxdriver registry functions, so the journal uses
        // the real store. The key comes from the temporary store.
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        key = testsupport::TempStore::openUserKey("V\\G\\journal");
    }
    // Releases the key before the fixture's members, the store among them, are destroyed.
    ~VornhelmJournalStoreTest() override { key.reset(); }

    testsupport::TempStore store;
    RefPtr<engine::PersistKey> key;
};

TEST_F(VornhelmJournalStoreTest, SavedPagesComeBackInOrderAndTheBookStandsOnTheLast)
{
    {
        JournalRef journal = make(key.get());
        // A second savePages adds to the stored list instead of replacing it. The list is
        // comma-separated: a name holding a comma and an empty name are left out, as the expected
        // string shows.
        journal->savePages({pageFile(200), pageFile(450)});
        journal->savePages({pageFile(100), "bad,name", ""});
        scene->removeChild(journal.get());
    }
    EXPECT_EQ(key->getString("savedpages", ""), "page200.xml,page450.xml,page100.xml");
    EXPECT_TRUE(key->verify());

    // A new journal built on the same key loads the three pages when it is made. The 450 page ends
    // at 750, so the 100 page starts at 900, and the book stands on it at position 900.
    JournalRef again = make(key.get());
    ASSERT_EQ(again->getPages().size(), 3u);
    EXPECT_EQ(again->getPageTop(again->getPages()[2].get()), 900);
    EXPECT_EQ(again->getScrollPosition(), 900.0f);
}

// A stored list is not trusted: an altered or old save still resumes with
// the pages it may load.
TEST_F(VornhelmJournalStoreTest, StoredPageNamesThatAreNotLayoutsOfTheDataAreSkippedAndLogged)
{
    // notes.txt exists and holds a layout, yet is still refused. The refused list also covers
    // names that step out of the data folder, an absolute path, a name under a double-underscore
    // prefix and a file that does not exist.
    write("notes.txt", "<screen/>");
    const std::vector<std::string> refused = {"../outside.xml", "/etc/page100.xml", "__statscreen/chapter",
                                              "notes.txt", "missing.xml", "sub/../../page100.xml"};
    std::string stored = pageFile(100);
    for (const std::string& name : refused)
        stored += "," + name;
    stored += "," + pageFile(200);
    key->setString("savedpages", stored);
    JournalRef journal = make(key.get());
    // Only the two real layouts load, in their stored order, and each refused name is logged as
    // skipped.
    ASSERT_EQ(journal->getPages().size(), 2u);
    EXPECT_EQ(journal->getPageHeight(journal->getPages()[1].get()), 200);
    for (const std::string& name : refused)
        EXPECT_TRUE(engine().logContains("\"" + name + "\" skipped")) << name;
}

} // namespace
