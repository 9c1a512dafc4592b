// The player choice screen over the user list on the real store: the number
// of players the list box can show, the buttons dimmed while they cannot act,
// choosing and deleting the selected player, and a layout without its list.

#include "dxdriver/RegistryKey.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FixedWidthFont.h"
#include "tests/support/TempStore.h"
#include "tests/ui/LayoutFixture.h"
#include "ui/GenericUserSelectScreen.h"
#include "ui/UserListStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Three buttons and a list box 100 pixels high in a font 20 pixels high.
const char* const kLayout =
    "<screen name='users' cancelAction='userSelectCancel'>"
    "<listBox name='userList' x='10' y='10' width='200' height='100' font='fonts/h20.xml'/>"
    "<textButton name='new' string='New' font='fonts/f.xml' x='220' y='10' action='userSelectNew'/>"
    "<textButton name='delete' string='Delete' font='fonts/f.xml' x='220' y='40' action='userSelectDelete'/>"
    "<textButton name='select' string='Play' font='fonts/f.xml' x='220' y='70' action='userSelectDone'/>"
    "</screen>";

// Each test gets fresh files from TempStore: a 20-pixel font, the three-button layout, and the
// shared user store opened under Vendor/Game. Because UserListStore is a single instance, the
// destructor closes it so the next test opens it again.
class GenericUserSelectScreenTest : public uitest::LayoutTest {
protected:
    GenericUserSelectScreenTest()
    {
        // The persist key factories are set before the store is opened at the end of this
        // constructor. Test 146 later reads the active user back through a registry key.
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        std::string glyphs;
        // There is one glyph per printable character from '!' to '~', each named by its decimal
        // code and 10 pixels wide.
        for (int c = '!'; c <= '~'; ++c)
            glyphs += "<glyph char='" + std::to_string(c) + "' b='10'/>";
        // This font's height of 20 is the row height that getMaxUsers divides the list's 100-pixel
        // height by, giving 5.
        write("fonts/h20.xml", "<glyphs><font image='fonts/f.png' height='20' spaceWidth='10'/>" + glyphs +
                                       "</glyphs>");
        write("users.xml", kLayout);
        EXPECT_TRUE(store().open("Vendor", "Game"));
    }
    ~GenericUserSelectScreenTest() override { store().close(); }

    static UserListStore& store() { return UserListStore::instance(); }

    // The screen joins the scene before setup runs. The returned RefPtr keeps it alive for the
    // test.
    RefPtr<GenericUserSelectScreen> makeScreen(const std::string& file = "users.xml")
    {
        RefPtr<GenericUserSelectScreen> screen(new GenericUserSelectScreen(file, nullptr));
        scene->addChild(screen.get());
        screen->setup();
        return screen;
    }
    static bool add(const std::string& name) { return store().addUser(name); }

    // A button on: input and its own look; off: no input, dimmed.
    static void expectButton(GenericUserSelectScreen& screen, const char* name, bool on)
    {
        // A button counts as on when FLAG_INTERACTIVE is clear in its mask flags and its colour
        // mode is 0. A button counts as off when the flag is set, the colour mode is 2, and the
        // red and blue parts are -0.2.
        engine::Component* button = screen.findComponent(name);
        ASSERT_TRUE(button) << name;
        EXPECT_EQ((button->getMaskFlags() & engine::Component::FLAG_INTERACTIVE) == 0, on) << name;
        EXPECT_EQ(button->getColorMode(), on ? 0 : 2) << name;
        if (!on) {
            EXPECT_FLOAT_EQ(button->getColor().r, -0.2f) << name;
            EXPECT_FLOAT_EQ(button->getColor().b, -0.2f) << name;
        }
    }

    // Members are destroyed after the destructor body, so the store is closed before this
    // temporary store goes away.
    testsupport::TempStore temp;
};

TEST_F(GenericUserSelectScreenTest, AnEmptyListDimsDeleteAndSelect)
{
    RefPtr<GenericUserSelectScreen> screen = makeScreen();
    expectButton(*screen, "new", true);
    expectButton(*screen, "delete", false);
    expectButton(*screen, "select", false);
    EXPECT_EQ(screen->getSelectedUserName(), "");
    EXPECT_EQ(screen->getListBox()->getSelectedIndex(), -1);

    // Adding a user does not by itself change the buttons. They are checked again only after
    // refreshButtons.
    ASSERT_TRUE(add("ada"));
    screen->refreshButtons();
    expectButton(*screen, "delete", true);
    expectButton(*screen, "select", true);
}

TEST_F(GenericUserSelectScreenTest, FiveUsersFitAListBoxOfHeight100InAFontOfHeight20)
{
    RefPtr<GenericUserSelectScreen> screen = makeScreen();
    // 100 pixels of list over 20-pixel rows gives 5 players at most.
    ASSERT_EQ(screen->getMaxUsers(), 5);
    for (const char* name : {"a", "b", "c", "d"})
        ASSERT_TRUE(add(name));
    screen->refreshButtons();
    EXPECT_FALSE(screen->isFull());
    expectButton(*screen, "new", true);

    // The fifth player fills the list, so New dims once the buttons are refreshed.
    ASSERT_TRUE(add("e"));
    screen->refreshButtons();
    EXPECT_TRUE(screen->isFull());
    expectButton(*screen, "new", false);

    // Deleting one of the five drops the count to 4. New is on again without a separate refresh.
    screen->getListBox()->setSelectedIndex(0);
    screen->deleteSelected();
    EXPECT_FALSE(screen->isFull());
    expectButton(*screen, "new", true);
}

// This is one row-limit case. A font height of 0 means the list gets no font at all.
struct RowCase {
    int fontHeight; // 0: no font
    float listHeight;
    int maxUsers;
};

TEST_F(GenericUserSelectScreenTest, TheLimitIsTheListHeightOverTheRowHeightTruncated)
{
    RefPtr<GenericUserSelectScreen> screen = makeScreen();
    // Worked cases: 100/20 = 5; 119.9/20 = 5.995, truncated to 5; 100/12 = 8.33, truncated to 8;
    // 19/20 = 0.95, truncated to 0. With no font a row counts as 1 pixel, so 7.5 gives 7.
    for (const RowCase& c : {RowCase{20, 100.0f, 5}, RowCase{20, 119.9f, 5}, RowCase{12, 100.0f, 8},
                             RowCase{20, 19.0f, 0}, RowCase{0, 7.5f, 7}}) {
        engine::ListBox* list = screen->getListBox();
        list->setSize(list->getWidth(), c.listHeight);
        list->setFont(c.fontHeight > 0 ? testsupport::makeFixedWidthFont(&engine(), 10, c.fontHeight, 10).get()
                                       : nullptr);
        EXPECT_EQ(screen->getMaxUsers(), c.maxUsers) << c.fontHeight << " / " << c.listHeight;
    }
}

// A font 0 pixels high would divide by zero, so its rows count as 1 pixel: 100/1 = 100.
TEST_F(GenericUserSelectScreenTest, AFontLowerThanOnePixelCountsAsOne)
{
    RefPtr<GenericUserSelectScreen> screen = makeScreen();
    engine::ListBox* list = screen->getListBox();
    list->setFont(testsupport::makeFixedWidthFont(&engine(), 10, 0, 10).get());
    EXPECT_EQ(screen->getMaxUsers(), 100);
}

TEST_F(GenericUserSelectScreenTest, TheSelectedRowBecomesTheCurrentPlayer)
{
    // Users are added before the screen exists, so setup finds them. The last one added, cat at
    // index 2, is the current player.
    for (const char* name : {"ann", "ben", "cat"})
        ASSERT_TRUE(add(name));
    RefPtr<GenericUserSelectScreen> screen = makeScreen();
    EXPECT_EQ(screen->getListBox()->getSelectedIndex(), 2) << "the current player is selected";
    EXPECT_EQ(screen->getSelectedUserName(), "cat");

    screen->getListBox()->setSelectedIndex(1);
    EXPECT_EQ(screen->getSelectedUserName(), "ben");
    // selectCurrent makes row 1 the store's current player and writes its name under
    // kActiveUserValue in the users key.
    screen->selectCurrent();
    EXPECT_EQ(store().getCurrentIndex(), 1);
    RefPtr<engine::PersistKey> users(testsupport::TempStore::openUserKey("Vendor\\Game\\users"));
    EXPECT_EQ(users->getString(UserListStore::kActiveUserValue, ""), "ben");

    // Row 7 is past the three users, so the name is empty and selectCurrent leaves the current
    // player at 1.
    screen->getListBox()->setSelectedIndex(7);
    EXPECT_EQ(screen->getSelectedUserName(), "");
    screen->selectCurrent();
    EXPECT_EQ(store().getCurrentIndex(), 1);
}

TEST_F(GenericUserSelectScreenTest, DeletingTheSelectedPlayerSelectsTheNewCurrentOne)
{
    for (const char* name : {"ann", "ben"})
        ASSERT_TRUE(add(name));
    RefPtr<GenericUserSelectScreen> screen = makeScreen();
    screen->getListBox()->setSelectedIndex(1);
    // Deleting ben leaves only ann. She becomes current, and the list selects her row 0.
    screen->deleteSelected();
    EXPECT_EQ(store().getUserCount(), 1);
    EXPECT_EQ(screen->getListBox()->getSelectedIndex(), 0);
    EXPECT_EQ(screen->getSelectedUserName(), "ann");

    // Deleting the last player empties the list. The selection goes to -1, and deleteSelected dims
    // Delete and Select itself.
    screen->deleteSelected();
    EXPECT_EQ(screen->getListBox()->getSelectedIndex(), -1);
    expectButton(*screen, "delete", false);
    expectButton(*screen, "select", false);
}

TEST_F(GenericUserSelectScreenTest, TurningInputOnSelectsTheCurrentPlayerAgain)
{
    for (const char* name : {"ann", "ben"})
        ASSERT_TRUE(add(name));
    RefPtr<GenericUserSelectScreen> screen = makeScreen();
    // Clearing the selection and moving the store's current player leaves the list out of step.
    // Turning the screen modal must bring it back to row 0.
    screen->getListBox()->setSelectedIndex(-1);
    store().setCurrentUser(0);
    screen->setModal(true, false, false, false);
    EXPECT_EQ(screen->getListBox()->getSelectedIndex(), 0);
}

TEST_F(GenericUserSelectScreenTest, ALayoutWithoutTheListIsAFatalError)
{
    // This layout has a button but no userList, so setup cannot find its list box. errorOf
    // captures the fatal message naming it.
    write("nolist.xml", "<screen name='users'><textButton name='new' string='New' font='fonts/f.xml'/></screen>");
    const std::string error = testsupport::errorOf([&] { makeScreen("nolist.xml"); });
    EXPECT_NE(error.find("NO LIST BOX \"userList\""), std::string::npos) << error;
}

} // namespace
