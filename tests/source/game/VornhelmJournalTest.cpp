// The journal over a small layout and a 300-pixel backing image: where pages
// start and how tall the column gets, page jumps and their limits, the
// buttons, the scroll requests and their signals, closing, the backing under
// a jump, the book's place in the scene's input stack, and the page names
// kept in the real store.

#include "dxdriver/RegistryKey.h"
#include "engine/PersistKey.h"
#include "source/game/VornhelmJournal.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/TempStore.h"
#include "tests/support/TestSurface.h"
#include "tests/ui/LayoutFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using JournalRef = RefPtr<VornhelmJournal>;

struct Signals : public sigslot::HasSlots {
    explicit Signals(VornhelmJournal& journal)
    {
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

class VornhelmJournalTest : public uitest::LayoutTest {
protected:
    VornhelmJournalTest()
    {
        app.theme = theme.get();
        theme->addSurface("parch", parch.get());
        theme->addSurface("btn", button.get());
        image("roller.png", 300, 20);
        write("journal.xml", "<screen name='journal'>"
                             "<group name='clientarea' x='400' y='0'/>"
                             "<image name='scrolltop' file='roller.png' x='400' y='50'/>"
                             "<image name='scrollbottom' file='roller.png' x='400' y='350'/>"
                             "<imageButton name='okbutton' upImg='btn' action='ok' x='10' y='400'/>"
                             "<imageButton name='upbutton' upImg='btn' action='scrollup' x='40' y='400'/>"
                             "<imageButton name='downbutton' upImg='btn' action='scrolldown' x='70' y='400'/>"
                             "</screen>");
        journalClass.layoutFile = "journal.xml";
        journalClass.backingImage = "parch";
        journalClass.fadeTime = 0.5f;
        for (int height : {100, 200, 300, 450, 700})
            page(height);
    }
    // A page layout "page<height>.xml" whose content is that tall.
    void page(int height)
    {
        const std::string name = std::to_string(height);
        image("sheet" + name + ".png", 100, height);
        write("page" + name + ".xml",
              "<screen><image name='sheet' file='sheet" + name + ".png' pivotPoint='upperleft'/></screen>");
    }
    static std::string pageFile(int height) { return "page" + std::to_string(height) + ".xml"; }

    JournalRef make(engine::PersistKey* key = nullptr)
    {
        JournalRef journal(new VornhelmJournal(&journalClass, key));
        scene->addChild(journal.get());
        return journal;
    }
    // Shown, its fade over.
    JournalRef open(engine::PersistKey* key = nullptr)
    {
        JournalRef journal = make(key);
        journal->show();
        settle();
        return journal;
    }
    // Frames past the fade (0.5 s).
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            frame(0.3f);
    }
    static bool shown(engine::Component* button)
    {
        return button->getAlpha() == 1.0f && button->isInteractive();
    }

    testsupport::FakeVornhelmApp app;
    RefPtr<Theme> theme = new Theme;
    RefPtr<testsupport::TestSurface> parch = new testsupport::TestSurface(200, 300, "parch");
    RefPtr<testsupport::TestSurface> button = new testsupport::TestSurface(20, 10, "btn");
    VornhelmJournalClass journalClass;
};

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
            GenericScreen* added = journal->addPageByName(pageFile(height), false);
            tops.push_back(journal->getPageTop(added));
            EXPECT_EQ(journal->getPageHeight(added), height);
            EXPECT_TRUE(journal->containsPage(added));
        }
        EXPECT_EQ(tops, c.tops);
        EXPECT_EQ(journal->getContentHeight(), c.content);
        EXPECT_EQ(journal->getScrollPosition(), 0.0f);
        scene->removeChild(journal.get());
    }
}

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
    EXPECT_EQ(journal->getPageTop(stranger.get()), -1);
}

TEST_F(VornhelmJournalTest, PagingJumpsAViewAtATimeWithinTheColumnAndOnlyWhileOpen)
{
    JournalRef journal = make();
    journal->addPageByName(pageFile(200), false);
    journal->addPageByName(pageFile(450), false);  // column 900: positions 0..600
    journal->pageDown();
    EXPECT_EQ(journal->getScrollTarget(), 0.0f) << "ignored before the book is open";

    journal->show();
    settle();
    ASSERT_TRUE(journal->canScroll());
    journal->pageDown();
    EXPECT_EQ(journal->getScrollPosition(), 300.0f);
    EXPECT_TRUE(journal->canPageDown());
    journal->pageDown();
    EXPECT_EQ(journal->getScrollPosition(), 600.0f);
    EXPECT_FALSE(journal->canPageDown());
    journal->pageDown();
    EXPECT_EQ(journal->getScrollPosition(), 600.0f);
    journal->pageUp();
    journal->pageUp();
    journal->pageUp();
    EXPECT_EQ(journal->getScrollPosition(), 0.0f);
}

TEST_F(VornhelmJournalTest, ButtonsFollowThePositionOnceTheBookIsOpen)
{
    JournalRef journal = make();
    journal->addPageByName(pageFile(200), false);
    journal->addPageByName(pageFile(100), false);
    engine::Component* ok = journal->findComponent("okbutton");
    engine::Component* up = journal->findComponent("upbutton");
    engine::Component* down = journal->findComponent("downbutton");
    EXPECT_FALSE(shown(ok) || shown(up) || shown(down)) << "closed book";

    journal->show();
    settle();
    EXPECT_TRUE(shown(down));
    EXPECT_FALSE(shown(ok) || shown(up));
    journal->pageDown();
    EXPECT_TRUE(shown(ok) && shown(up));
    EXPECT_FALSE(shown(down));
    EXPECT_EQ(ok->getAlpha(), 1.0f);
    EXPECT_EQ(down->getAlpha(), 0.0f);
}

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
        JournalRef journal = c.open ? open() : make();
        journal->addPageByName(pageFile(200), false);
        journal->addPageByName(pageFile(200), c.lastPage);
        Signals signals(*journal);
        journal->fireAction(c.action);
        EXPECT_EQ(signals.fired, c.fired) << c.action << (c.open ? " open" : " closed");
        scene->removeChild(journal.get());
    }
}

TEST_F(VornhelmJournalTest, AutoClassesPageAndCloseOnTheirOwn)
{
    journalClass.autoPageDown = true;
    journalClass.autoPageUp = true;
    journalClass.autoClose = true;
    JournalRef journal = open();
    journal->addPageByName(pageFile(200), false);
    journal->addPageByName(pageFile(200), false);
    Signals signals(*journal);
    journal->fireAction("scrolldown");
    EXPECT_EQ(journal->getScrollPosition(), 300.0f);
    journal->fireAction("scrollup");
    EXPECT_EQ(journal->getScrollPosition(), 0.0f);
    journal->fireAction("ok");
    EXPECT_FALSE(journal->canScroll());
    EXPECT_EQ(std::count(signals.fired.begin(), signals.fired.end(), "closed"), 1);
}

TEST_F(VornhelmJournalTest, OpenedFiresOnceTheFadeEndsAndClosedOnceWhenItCloses)
{
    JournalRef journal = make();
    Signals signals(*journal);
    journal->scrollToPage(journal->addPageByName(pageFile(100), false));
    journal->show();
    frame(0.3f);
    EXPECT_TRUE(signals.fired.empty());
    settle();
    settle();
    EXPECT_EQ(signals.fired, std::vector<std::string>{"opened"});
    journal->close();
    journal->hide(false);
    EXPECT_EQ(signals.fired, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_FALSE(journal->canScroll());
    settle();
    EXPECT_TRUE(journal->isFinished());
}

// The game's book lies in a scene layer, on no menu stack: each time it
// shows it joins the scene's input stack, so that its buttons take clicks,
// and it leaves when it closes.
TEST_F(VornhelmJournalTest, ABookOnItsOwnTakesInputWhileShownEachTimeItShows)
{
    scene->setFreeInput(false);
    JournalRef journal = make();
    journal->addPageByName(pageFile(100), true);
    EXPECT_FALSE(scene->isInputAllowed(journal.get()));
    for (int showing = 1; showing <= 2; ++showing) {
        journal->show();
        settle();
        EXPECT_TRUE(journal->isModal()) << "showing " << showing;
        EXPECT_TRUE(scene->isInputAllowed(journal.get())) << "showing " << showing;
        journal->close();
        EXPECT_FALSE(journal->isModal()) << "showing " << showing;
        EXPECT_FALSE(scene->isInputAllowed(journal.get())) << "showing " << showing;
        settle();
    }
}

// A book that a menu stack made modal in an input layer of its own keeps
// that layer when it shows: the menu under it takes no input.
TEST_F(VornhelmJournalTest, ABookAlreadyModalKeepsItsOwnInputLayer)
{
    scene->setFreeInput(false);
    RefPtr<engine::Container> menu(new engine::Container);
    scene->addChild(menu.get());
    scene->addInputOwner(menu.get());
    JournalRef journal = make();
    journal->setModal(true, true, false, false);
    journal->show();
    settle();
    EXPECT_EQ(scene->getInputLayerCount(), 2);
    EXPECT_TRUE(scene->isInputAllowed(journal.get()));
    EXPECT_FALSE(scene->isInputAllowed(menu.get()));
    journal->setModal(false, false, false, false);
    scene->removeInputOwner(menu.get());
}

TEST_F(VornhelmJournalTest, ScrollingToAPageBeforeTheBookOpensTakesEffectWhenItDoes)
{
    JournalRef journal = make();
    journal->addPageByName(pageFile(100), false);
    GenericScreen* last = journal->addPageByName(pageFile(100), false);
    journal->scrollToPage(last);
    EXPECT_EQ(journal->getScrollTarget(), 300.0f);
    EXPECT_EQ(journal->getScrollPosition(), 0.0f);
    journal->show();
    settle();
    EXPECT_EQ(journal->getScrollPosition(), 300.0f);
}

TEST_F(VornhelmJournalTest, ClearingPagesEmptiesTheColumn)
{
    JournalRef journal = make();
    RefPtr<GenericScreen> first(journal->addPageByName(pageFile(200), false));
    journal->addPageByName(pageFile(450), true);
    journal->clearPages();
    EXPECT_TRUE(journal->getPages().empty());
    EXPECT_FALSE(journal->containsPage(first.get()));
    EXPECT_EQ(journal->getContentHeight(), 0.0f);
    EXPECT_EQ(journal->getScrollPosition(), 0.0f);
    EXPECT_EQ(journal->getScrollTarget(), 0.0f);
    EXPECT_EQ(first->getParent(), nullptr);
}

TEST_F(VornhelmJournalTest, TheBackingCoversTheViewAfterAJump)
{
    JournalRef journal = make();
    for (int i = 0; i < 4; ++i)
        journal->addPageByName(pageFile(100), false);
    journal->setScrollTarget(750.0f);
    journal->scrollStep(0.01f);
    frame(0.0f);
    // The two copies hold the view's 750..1050 between them: 600..900, 900..1200.
    engine::Container* clip = journal->getPages().front()->getParent()->getParent();
    auto* backing = dynamic_cast<engine::Container*>(clip->getChild(0));
    ASSERT_TRUE(backing);
    EXPECT_EQ(backing->getName(), "Journal Backing Container");
    EXPECT_EQ(backing->getPosition().y, -750.0f);
    std::vector<float> tops;
    for (int i = 0; i < backing->getChildCount(); ++i)
        tops.push_back(backing->getChild(i)->getPosition().y);
    EXPECT_EQ(tops, (std::vector<float>{600.0f, 900.0f}));
}

TEST_F(VornhelmJournalTest, ALayoutWithoutItsRollersIsAFatalErrorNamingTheFile)
{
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
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        key = testsupport::TempStore::openUserKey("V\\G\\journal");
    }
    ~VornhelmJournalStoreTest() override { key.reset(); }

    testsupport::TempStore store;
    RefPtr<engine::PersistKey> key;
};

TEST_F(VornhelmJournalStoreTest, SavedPagesComeBackInOrderAndTheBookStandsOnTheLast)
{
    {
        JournalRef journal = make(key.get());
        journal->savePages({pageFile(200), pageFile(450)});
        journal->savePages({pageFile(100), "bad,name", ""});
        scene->removeChild(journal.get());
    }
    EXPECT_EQ(key->getString("savedpages", ""), "page200.xml,page450.xml,page100.xml");
    EXPECT_TRUE(key->verify());

    JournalRef again = make(key.get());
    ASSERT_EQ(again->getPages().size(), 3u);
    EXPECT_EQ(again->getPageTop(again->getPages()[2].get()), 900);
    EXPECT_EQ(again->getScrollPosition(), 900.0f);
}

TEST_F(VornhelmJournalStoreTest, AStoredPageNameOutsideTheDataIsSkipped)
{
    key->setString("savedpages", "../outside.xml," + pageFile(100));
    JournalRef journal = make(key.get());
    EXPECT_EQ(journal->getPages().size(), 1u);
    EXPECT_TRUE(engine().logContains("../outside.xml"));
}

} // namespace
