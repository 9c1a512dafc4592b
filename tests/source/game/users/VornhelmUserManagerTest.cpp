// The user manager over the real user list in a temporary database, with a
// stand-in application that records pushed and popped screens: the first
// start's name entry, names entered (trimmed, existing, refused, names that
// are no plain key names), the list's limit, deletion with its confirmation
// text, and the done actions.

#include "dxdriver/RegistryKey.h"
#include "engine/ListBox.h"
#include "source/game/users/VornhelmUserManager.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/TempStore.h"
#include "tests/ui/LayoutFixture.h"
#include "ui/EditBox.h"
#include "ui/TextItem.h"
#include "ui/UserListStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the payloads of the manager's signals so tests can check what was announced, in which
// order and how often.
struct UserEventRecorder : public sigslot::HasSlots {
    void onChanged(const std::string& name) { changed.push_back(name); }
    void onDeleting(const std::string& name)
    {
        deleting.push_back(name);
        // Told while the player is still in the list.
        stillListed.push_back(UserListStore::instance().findUser(name) >= 0);
    }
    void onDone() { ++done; }

    std::vector<std::string> changed;
    std::vector<std::string> deleting;
    std::vector<bool> stillListed;
    int done = 0;
};

// Each test gets a temporary store, an app that records screen pushes, pops and sounds, and the
// three layouts. The manager is only created by start().
class VornhelmUserManagerTest : public uitest::LayoutTest {
protected:
    VornhelmUserManagerTest()
    {
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        // "V" and "G" match the open("V", "G") below, so players added before start() are in the
        // same list the manager uses.
        app.company = "V";
        app.product = "G";
        layouts(6);
        // Players added before the start land in the store that init opens.
        EXPECT_TRUE(store().open("V", "G"));
    }
    ~VornhelmUserManagerTest() override
    {
        // The manager's scene item is detached before the manager is released, so the scene keeps
        // no child belonging to it.
        if (manager)
            scene->removeChild(manager->getSceneItem());
        manager.reset();
        // The user list is a singleton that outlives the fixture, so it is closed to give the next
        // test a fresh list.
        UserListStore::instance().close();
    }

    // The three layouts; the list box shows that many rows of 12 pixels.
    void layouts(int rows)
    {
        // With 6 rows the list box is 72 pixels high. The screen's cancel is mapped to
        // "userSelectCancel", which the done test sends by hand.
        write("users.xml", "<screen name='users' cancelAction='userSelectCancel'>"
                           "<listBox name='userList' x='10' y='10' width='200' height='" +
                               std::to_string(rows * 12) +
                               "' font='fonts/f.xml'/>"
                               "</screen>");
        // The box allows 100 characters, so names longer than the manager's own limit still reach
        // it.
        write("entry.xml", "<screen name='entry'><editBox name='nameEntry' font='fonts/f.xml' strLen='100'/></screen>");
        // The confirmation template has one %s and one %%. The later tests expect the %% to come
        // out as a single %.
        write("delete.xml", "<screen name='delete'>"
                            "<text name='confirmString' string='Erase the player %s? 100%% sure' font='fonts/f.xml'/>"
                            "</screen>");
    }
    // The signals are connected before checkNoUsers() and the first update(), so the first
    // announcement is recorded. No screen is pushed until update() runs.
    void start()
    {
        manager = RefPtr<VornhelmUserManager>(new VornhelmUserManager);
        scene->addChild(manager->getSceneItem());
        manager->init("users.xml", "delete.xml", "entry.xml");
        manager->userChanged.connect(&recorder, &UserEventRecorder::onChanged);
        manager->userDeleting.connect(&recorder, &UserEventRecorder::onDeleting);
        manager->done.connect(&recorder, &UserEventRecorder::onDone);
        manager->checkNoUsers();
    }
    static bool add(const std::string& name) { return UserListStore::instance().addUser(name); }
    static UserListStore& store() { return UserListStore::instance(); }
    EditBox* entry() { return dynamic_cast<EditBox*>(manager->getEntryScreen()->findComponent("nameEntry")); }
    // Sets the edit box text and fires the same action as the player confirming the entry.
    void enter(const std::string& text)
    {
        entry()->setString(text);
        manager->onAction("userEntryDone");
    }
    std::string currentName() const
    {
        const UserInfo* user = UserListStore::instance().getCurrentUser();
        return user ? user->getName() : std::string();
    }
    // Only a push that sets the sky flag, asks for a new input layer and has the given popup flag
    // counts. Entry from an empty list is not a popup, while entry from the list is.
    bool pushed(GenericScreen* screen, bool popup) const
    {
        for (const auto& push : app.pushedScreens)
            if (push.screen == screen && push.sky && push.popup == popup && push.newInputLayer)
                return true;
        return false;
    }
    int pops(GenericScreen* screen) const
    {
        int count = 0;
        for (GenericScreen* popped : app.popRequests)
            count += popped == screen ? 1 : 0;
        return count;
    }

    testsupport::TempStore temp;
    testsupport::FakeVornhelmApp app;
    UserEventRecorder recorder;
    RefPtr<VornhelmUserManager> manager;
};

// With no players, the entry is pushed on the first update. Cancelling it neither pops it nor
// picks a player.
TEST_F(VornhelmUserManagerTest, TheFirstStartOpensTheNameEntryWhichCannotBeCancelled)
{
    start();
    EXPECT_TRUE(app.pushedScreens.empty());
    manager->update();
    ASSERT_EQ(app.pushedScreens.size(), 1u);
    EXPECT_TRUE(pushed(manager->getEntryScreen(), false));
    manager->onAction("userEntryCancel");
    manager->update();
    EXPECT_EQ(pops(manager->getEntryScreen()), 0);
    EXPECT_TRUE(recorder.changed.empty());
    EXPECT_EQ(getCurrentUserName(), "");
}

TEST_F(VornhelmUserManagerTest, ANameIsTrimmedMakesThePlayerAndIsAnnouncedOnce)
{
    start();
    manager->update();
    // Leading spaces and a trailing space and tab are trimmed, which leaves "Ann Lee".
    enter("  Ann Lee \t");
    EXPECT_EQ(store().getUserCount(), 1);
    EXPECT_EQ(currentName(), "Ann Lee");
    EXPECT_EQ(recorder.changed, std::vector<std::string>{"Ann Lee"});
    // The box is emptied when a name is accepted.
    EXPECT_EQ(entry()->getString(), "");
    manager->update();
    // The pop of the entry waits for the next update. A further update must not announce the
    // player again.
    EXPECT_EQ(pops(manager->getEntryScreen()), 1);
    manager->update();
    EXPECT_EQ(recorder.changed.size(), 1u);
    EXPECT_EQ(getCurrentUserName(), "Ann Lee");
}

TEST_F(VornhelmUserManagerTest, RefusedNamesMakeNothingAnnounceNothingAndKeepTheEntryOpen)
{
    // One existing player is added so the entry opened through "userSelectNew" sits over a list.
    // The first update's announcement of "zed" is cleared at the next step.
    ASSERT_TRUE(add("zed"));
    start();
    manager->update();
    recorder.changed.clear();
    // The box lets no control character in; a longer box lets long names in.
    for (const std::string& name : {std::string(""), std::string("   "), std::string(65, 'n')}) {
        SCOPED_TRACE(name);
        manager->onAction("userSelectNew");
        enter(name);
        manager->update();
        EXPECT_EQ(store().getUserCount(), 1);
        EXPECT_TRUE(recorder.changed.empty());
        EXPECT_EQ(pops(manager->getEntryScreen()), 0);
    }
    // A name of exactly 64 bytes is a player.
    enter(std::string(64, 'n'));
    EXPECT_EQ(store().getUserCount(), 2);
}

TEST_F(VornhelmUserManagerTest, NamesThatAreNoPlainKeyNamesAreFourPlayers)
{
    start();
    // Names with a slash, a backslash, "..", and a percent escape each become a player. Reopening
    // the store proves all four were kept as separate entries.
    for (const char* name : {"AC/DC", "a\\b", "..", "%41"}) {
        enter(name);
        manager->update();
    }
    EXPECT_EQ(recorder.changed, (std::vector<std::string>{"AC/DC", "a\\b", "..", "%41"}));
    UserListStore::instance().close();
    testsupport::TempStore::reopen();
    ASSERT_TRUE(store().open("V", "G"));
    EXPECT_EQ(store().getUserCount(), 4);
    for (const char* name : {"AC/DC", "a\\b", "..", "%41"})
        EXPECT_GE(store().findUser(name), 0) << name;
}

TEST_F(VornhelmUserManagerTest, AnExistingNameSelectsThatPlayerAndTheNextUpdateAnnouncesIt)
{
    for (const char* name : {"ann", "bob", "cy"})
        ASSERT_TRUE(add(name));
    start();
    manager->update();
    // With three players, the first update announces "cy".
    EXPECT_EQ(recorder.changed, std::vector<std::string>{"cy"});
    manager->onAction("userSelectNew");
    // " BOB " trims and matches "bob" regardless of case, so no fourth player is made. The match
    // is announced on the next update, not at once.
    enter(" BOB ");
    EXPECT_EQ(store().getUserCount(), 3);
    EXPECT_EQ(currentName(), "bob");
    EXPECT_EQ(recorder.changed.size(), 1u);
    manager->update();
    EXPECT_EQ(recorder.changed, (std::vector<std::string>{"cy", "bob"}));
    EXPECT_EQ(pops(manager->getEntryScreen()), 0);
    // The list's selection follows the matched player.
    EXPECT_EQ(manager->getSelectScreen()->getSelectedUserName(), "bob");
}

TEST_F(VornhelmUserManagerTest, NewIsRefusedOnceTheListShowsNoMoreRows)
{
    // Five players in a six-row list leave room, so "New" pushes the entry as a popup. A sixth
    // player fills every row, and "New" then pushes nothing.
    for (const char* name : {"a", "b", "c", "d", "e"})
        ASSERT_TRUE(add(name));
    start();
    manager->onAction("userSelectNew");
    EXPECT_TRUE(pushed(manager->getEntryScreen(), true));
    app.pushedScreens.clear();
    ASSERT_TRUE(add("f"));
    manager->onAction("userSelectNew");
    EXPECT_TRUE(app.pushedScreens.empty());
}

TEST_F(VornhelmUserManagerTest, TheConfirmationIsMadeFromTheKeptTemplateWithTheNameAsPlainText)
{
    // A player named "%s%n" must be inserted as plain text, not read as a format.
    for (const char* name : {"%s%n", "bo"})
        ASSERT_TRUE(add(name));
    start();
    TextItem* text = manager->getDeleteScreen()->findTextItem("confirmString");
    ASSERT_TRUE(text);
    manager->getSelectScreen()->getListBox()->setSelectedIndex(store().findUser("%s%n"));
    manager->onAction("userSelectDelete");
    // The %% became % and the name went in unchanged.
    EXPECT_EQ(text->getString(), "Erase the player %s%n? 100% sure");
    EXPECT_TRUE(pushed(manager->getDeleteScreen(), false));
    manager->onAction("deleteUserNo");
    EXPECT_EQ(pops(manager->getDeleteScreen()), 1);
    manager->getSelectScreen()->getListBox()->setSelectedIndex(store().findUser("bo"));
    manager->onAction("userSelectDelete");
    // The second confirmation still gets "bo", so it is built from the kept template and not from
    // the previous result, which no longer has a %s.
    EXPECT_EQ(text->getString(), "Erase the player bo? 100% sure");
}

TEST_F(VornhelmUserManagerTest, ConfirmationFormatReadsOnlyTheFirstStringAndPercentSigns)
{
    struct Case {
        const char* text;
        const char* want;
    };
    // Only the first %s is replaced and %% becomes %. Other specifiers and a lone trailing % stay
    // as they are. For example, "100%% %%s %s" gives "100% %s N%d", because the escaped "%%s" ends
    // up as a literal "%s" that is not filled.
    const Case cases[] = {
        {"Erase the player %s?", "Erase the player N%d?"},
        {"%s and %s", "N%d and %s"},
        {"%d %n %x %", "%d %n %x %"},
        {"100%% %%s %s", "100% %s N%d"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VornhelmUserManager::formatConfirmation(c.text, "N%d"), c.want) << c.text;
}

TEST_F(VornhelmUserManagerTest, DeletingTellsFirstAndTheLastDeletionBringsBackTheEntry)
{
    ASSERT_TRUE(add("ann"));
    start();
    manager->update();
    // The only player is selected, so "userSelectDelete" and "deleteUserYes" delete "ann".
    manager->onAction("userSelectDelete");
    manager->onAction("deleteUserYes");
    EXPECT_EQ(recorder.deleting, std::vector<std::string>{"ann"});
    // userDeleting fired while "ann" was still in the list.
    EXPECT_EQ(recorder.stillListed, std::vector<bool>{true});
    EXPECT_EQ(store().getUserCount(), 0);
    EXPECT_EQ(pops(manager->getDeleteScreen()), 1);
    manager->update();
    // With the list empty, the next update pushes the entry as a non-popup, and cancelling it is
    // again refused.
    EXPECT_TRUE(pushed(manager->getEntryScreen(), false));
    manager->onAction("userEntryCancel");
    manager->update();
    EXPECT_EQ(pops(manager->getEntryScreen()), 0);

    // The same name again is a new player, announced again.
    enter("ann");
    EXPECT_EQ(recorder.changed, (std::vector<std::string>{"ann", "ann"}));
}

TEST_F(VornhelmUserManagerTest, DeletingAnotherPlayerAnnouncesTheStoresNewCurrentOne)
{
    for (const char* name : {"ann", "bob"})
        ASSERT_TRUE(add(name));
    start();
    manager->update();
    EXPECT_EQ(recorder.changed, std::vector<std::string>{"bob"});
    // "deleteUserYes" deletes the selected "bob" directly. The store's new current player, "ann",
    // is announced on the next update. Since one player remains, no entry screen is pushed.
    manager->onAction("deleteUserYes");
    manager->update();
    EXPECT_EQ(recorder.deleting, std::vector<std::string>{"bob"});
    EXPECT_EQ(recorder.changed, (std::vector<std::string>{"bob", "ann"}));
    EXPECT_TRUE(app.pushedScreens.empty());
}

TEST_F(VornhelmUserManagerTest, DoneActionsAndTheListsSecondPress)
{
    for (const char* name : {"ann", "bob"})
        ASSERT_TRUE(add(name));
    start();
    // Cancel fires done but does not apply the list's selection of index 0, so "bob" stays
    // current.
    manager->getSelectScreen()->getListBox()->setSelectedIndex(0);
    manager->onAction("userSelectCancel");
    EXPECT_EQ(recorder.done, 1);
    EXPECT_EQ(currentName(), "bob");

    // Done applies the selection, which makes "ann" current.
    manager->onAction("userSelectDone");
    EXPECT_EQ(recorder.done, 2);
    EXPECT_EQ(currentName(), "ann");

    manager->getSelectScreen()->getListBox()->setSelectedIndex(1);
    // A second press on row 1 arrives as the list's activated signal. It acts like done and plays
    // "menuclick", the only sound among the three done actions.
    manager->getSelectScreen()->getListBox()->activated.emit(1);
    EXPECT_EQ(recorder.done, 3);
    EXPECT_EQ(currentName(), "bob");
    EXPECT_EQ(app.playedSounds, std::vector<std::string>{"menuclick"});
}

} // namespace
