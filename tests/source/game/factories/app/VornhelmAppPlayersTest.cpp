// The application with the real user manager and options screen over the
// store in a temporary database: each announced player becomes current with
// its own key, a refused name changes nothing, a deleted player's data never
// come back into its key, the player's time and turns are saved at quit, the
// manager's done pops its screen, and the options screen reaches the
// application (inert sound boxes without a sound engine, the full-screen box
// switching the display).

#include "dxdriver/RegistryKey.h"
#include "engine/ListBox.h"
#include "engine/PersistKeyName.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/options/VornhelmOptionScreen.h"
#include "source/game/options/VornhelmOptions.h"
#include "source/game/users/VornhelmUserData.h"
#include "source/game/users/VornhelmUserManager.h"
#include "source/tools/VornhelmScene.h"
#include "tests/source/game/factories/app/VornhelmAppFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempStore.h"
#include "tests/ui/LayoutFixture.h"
#include "ui/CheckBox.h"
#include "ui/EditBox.h"
#include "ui/MenuStack.h"
#include "ui/TextItem.h"
#include "ui/UserListStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using KeyRef = RefPtr<engine::PersistKey>;

class VornhelmAppPlayersTest : public apptest::VornhelmAppFixture {
protected:
    VornhelmAppPlayersTest()
    {
        // Persist keys open through the registry driver's functions. Every store read below
        // (playerKeys, hasData, stored and the fresh CurrentPlayer objects) goes through the same
        // "V\\G" root as the application, so what the tests read back is what the application
        // wrote.
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        // Layouts, images and the font all live under "data/" in the temporary directory. This is
        // why write() prefixes every name with it and the layouts can refer to "fonts/f.xml" and
        // "b/off.png" by short names.
        engine().setBaseDirectory(dir.file("data"));
        engine().setFilesOnly(true);
        testsupport::writeTestFont(dir, "data/", engine());
        image("b/off.png", 20, 20);
        image("b/on.png", 20, 20);
        // The user manager loads its select, delete and entry screens from these three files in
        // startWithPlayers. The list box here is the one the full-screen test selects by index.
        write("users.xml", "<screen name='users' cancelAction='userSelectCancel'>"
                           "<listBox name='userList' x='10' y='10' width='200' height='72' font='fonts/f.xml'/>"
                           "</screen>");
        // enter() finds this box by the name "nameEntry". Renaming it here makes every test that
        // adds a player fail at that lookup.
        write("entry.xml", "<screen name='entry'><editBox name='nameEntry' font='fonts/f.xml' strLen='100'/></screen>");
        write("delete.xml", "<screen name='delete'>"
                            "<text name='confirmString' string='Erase the player %s?' font='fonts/f.xml'/>"
                            "</screen>");
        // The four check box names are the ones box() looks up. No pointer is simulated, so the
        // tests set a box and then fire its action by hand with fireAction, the same action named
        // here.
        write("options.xml",
              "<screen name='options'>"
              "<checkBox name='soundOptionCheck' uncheckedImg='b/off.png' checkedImg='b/on.png' action='toggleSound'/>"
              "<checkBox name='musicOptionCheck' uncheckedImg='b/off.png' checkedImg='b/on.png' action='toggleMusic'/>"
              "<checkBox name='showTooltipCheckBox' uncheckedImg='b/off.png' checkedImg='b/on.png'"
              " action='toggleTooltips'/>"
              "<group name='fullscreenOptionGrp'>"
              "<checkBox name='fullScreenOptionCheck' uncheckedImg='b/off.png' checkedImg='b/on.png'"
              " action='toggleFullScreen'/>"
              "</group>"
              "</screen>");
        // Opening the list store under the same vendor and game as the application lets
        // users().addUser in a test put players where the application's manager finds them. The
        // destructor closes it again.
        EXPECT_TRUE(users().open("V", "G"));
    }
    // Runs before the members and the fixture's destructor. The manager's scene item leaves the
    // scene and the manager and option screen are let go first. Members then go in reverse order,
    // dir before temp, and only after that does the fixture shut the application down.
    ~VornhelmAppPlayersTest() override
    {
        // Guarded because some tests never set a user manager, and the sound test configures the
        // application without starting it, so it has no scene.
        if (app && app->getUserManager() && app->getScene())
            app->getScene()->removeChild(app->getUserManager()->getSceneItem());
        if (app) {
            app->setUserManager(nullptr);
            app->setOptionScreen(nullptr);
        }
        users().close();
    }

    void write(const std::string& name, const std::string& text) { dir.write("data/" + name, text); }
    // The file holds only the text "image". The engine is told its size instead, so the check
    // boxes get 20x20 faces without any picture being decoded.
    void image(const std::string& name, int width, int height)
    {
        write(name, "image");
        engine().setImageSize(name, width, height);
    }

    // The application started, with the user manager of the three layouts
    // and the title's user name text.
    void startWithPlayers()
    {
        // Order matters: start() makes the scene, the manager's item joins it before init loads
        // the layouts, and the application gets the manager and a name text before checkNoUsers.
        // With players already stored, the tests expect one current by the end: "ann" alone, or
        // "bob" of "ann" and "bob". The frame lets the queued screen work run.
        start();
        RefPtr<VornhelmUserManager> manager(new VornhelmUserManager);
        app->getScene()->addChild(manager->getSceneItem());
        manager->init("users.xml", "delete.xml", "entry.xml");
        app->setUserManager(manager.get());
        app->setUserNameText(new TextItem);
        manager->checkNoUsers();
        frame();
    }
    void enter(const std::string& name)
    {
        // ASSERT_NE inside a void helper returns only from the helper. A failed lookup still marks
        // the test failed, but the caller goes on.
        auto* box = dynamic_cast<EditBox*>(app->getUserManager()->getEntryScreen()->findComponent("nameEntry"));
        ASSERT_NE(box, nullptr);
        box->setString(name);
        // The entry screen's done action is fired directly on the manager, as a click on its
        // button would. The frame after it lets the resulting screen changes and player switch
        // settle.
        app->getUserManager()->onAction("userEntryDone");
        frame();
    }
    CheckBox* box(const char* name)
    {
        // dynamic_cast gives null both for a missing name and for a component that is no CheckBox.
        return dynamic_cast<CheckBox*>(app->getOptionScreen()->findComponent(name));
    }
    void openOptions()
    {
        // The layout is loaded before the screen is handed to the application. From then on the
        // application keeps the boxes in step with the options and with the current player (full
        // screen, tooltips).
        RefPtr<VornhelmOptionScreen> screen(new VornhelmOptionScreen);
        ASSERT_TRUE(screen->loadLayout("options.xml", nullptr));
        app->setOptionScreen(screen.get());
    }

    static UserListStore& users() { return UserListStore::instance(); }
    // The keys under the players' folder, decoded and sorted.
    static std::vector<std::string> playerKeys()
    {
        std::vector<std::string> names;
        // Player keys are stored encoded, because names such as "AC/DC" or "a\\b" cannot stand as
        // key names. Decoding gives back the names as typed, and sorting removes any dependence on
        // the order of child keys.
        KeyRef key(testsupport::TempStore::openUserKey("V\\G\\users"));
        EXPECT_TRUE(key && key->getChildNames(names));
        for (std::string& name : names) {
            std::string decoded;
            EXPECT_TRUE(PersistKeyName::decode(name, decoded)) << name;
            name = decoded;
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static bool hasData(const std::string& name)
    {
        // A player has saved data only when its key holds the child "vornhelmuserdata:data". The
        // name is encoded the same way the store encodes it.
        KeyRef key(testsupport::TempStore::openUserKey("V\\G\\users\\" + PersistKeyName::encode(name)));
        std::vector<std::string> children;
        return key && key->getChildNames(children) &&
               std::find(children.begin(), children.end(), "vornhelmuserdata:data") != children.end();
    }
    static uint32_t stored(const char* name)
    {
        // 7 is the default for a missing value. An option that was never written therefore reads 7
        // and cannot pass for the 0 or 1 the tests expect.
        return KeyRef(testsupport::TempStore::openUserKey("V\\G"))->getInt(name, 7);
    }

    testsupport::TempStore temp;
    testsupport::TempDir dir;
};

TEST_F(VornhelmAppPlayersTest, NamesThatAreNoPlainKeyNamesAreFourPlayersWithTheirOwnData)
{
    startWithPlayers();
    // A slash, a backslash, a parent-folder name and a percent escape: none can be a raw key name,
    // and each must still get a key of its own.
    const std::vector<std::string> names = {"AC/DC", "a\\b", "..", "%41"};
    int turns = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        enter(name);
        EXPECT_EQ(app->getCurrentPlayer().getName(), name);
        EXPECT_EQ(app->getUserNameText()->getString(), name);
        ASSERT_NE(app->getUserData(), nullptr);
        // Game code (the tooltips) reaches the same data through the application's interface.
        EXPECT_EQ(getVornhelmApp()->getUserData(), app->getUserData());
        // The inner loop runs turns+1 times, so the four players get 1, 2, 3 and 4 turns in order.
        // After shutdown, player i must read back i+1, which tells their data apart.
        for (int turn = 0; turn <= turns; ++turn)
            app->getUserData()->addUserTurn();
        ++turns;
    }
    app->shutdown();
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(playerKeys(), sorted);
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // A fresh CurrentPlayer reads from the store, not from the application's memory. This
        // proves the turns were written at shutdown.
        CurrentPlayer player("V", "G");
        ASSERT_TRUE(player.change(names[i]));
        EXPECT_EQ(player.getData()->getUserTurns(), static_cast<int>(i) + 1);
    }
}

TEST_F(VornhelmAppPlayersTest, ARefusedNameMakesNoKeyAndKeepsThePlayer)
{
    ASSERT_TRUE(users().addUser("ann"));
    startWithPlayers();
    ASSERT_EQ(app->getCurrentPlayer().getName(), "ann");
    // Both the empty name and a 65-character name are refused. "ann" stays current after each try.
    for (const std::string& name : {std::string(""), std::string(65, 'n')}) {
        // Each try opens the entry screen again through the select screen's "new" action before
        // typing.
        app->getUserManager()->onAction("userSelectNew");
        frame();
        enter(name);
        EXPECT_EQ(app->getCurrentPlayer().getName(), "ann");
    }
    // Directly: a name that is no player name changes nothing either.
    app->onUserChanged(std::string(65, 'x'));
    EXPECT_EQ(app->getCurrentPlayer().getName(), "ann");
    EXPECT_EQ(app->getUserNameText()->getString(), "ann");
    // No key was made for any refused name; the store still holds "ann" alone.
    EXPECT_EQ(playerKeys(), std::vector<std::string>{"ann"});
}

TEST_F(VornhelmAppPlayersTest, ADeletedPlayersDataAreNotSavedBackIntoItsKey)
{
    for (const char* name : {"ann", "bob"})
        ASSERT_TRUE(users().addUser(name));
    startWithPlayers();
    ASSERT_EQ(app->getCurrentPlayer().getName(), "bob");
    // Gives "bob" unsaved time, so writing his data back after the delete would show up as his key
    // reappearing.
    app->getUserData()->addUserTime(30.0);
    app->getUserManager()->onAction("userSelectDelete");
    app->getUserManager()->onAction("deleteUserYes");
    EXPECT_EQ(app->getUserData(), nullptr) << "the deleted player's data went at once";
    frame();
    EXPECT_EQ(app->getCurrentPlayer().getName(), "ann");
    app->shutdown();
    // After shutdown, only "ann" remains and her data are still there, so saving at quit went to
    // the new current player and not into the deleted one's key.
    EXPECT_EQ(playerKeys(), std::vector<std::string>{"ann"});
    EXPECT_TRUE(hasData("ann"));
}

TEST_F(VornhelmAppPlayersTest, TimeAndTurnsOfTheCurrentPlayerAreSavedAtShutdown)
{
    ASSERT_TRUE(users().addUser("ann"));
    startWithPlayers();
    ASSERT_NE(app->getUserData(), nullptr);
    app->getUserData()->addUserTime(3.25);
    app->getUserData()->addUserTurn();
    app->getUserData()->addUserTurn();
    app->shutdown();

    CurrentPlayer player("V", "G");
    ASSERT_TRUE(player.change("ann"));
    // 3.25 seconds and two turns added in the session are what a fresh CurrentPlayer reads back
    // after shutdown.
    EXPECT_DOUBLE_EQ(player.getData()->getUserTime(), 3.25);
    EXPECT_EQ(player.getData()->getUserTurns(), 2);
}

TEST_F(VornhelmAppPlayersTest, TheManagersDoneAsksToPopItsScreen)
{
    ASSERT_TRUE(users().addUser("ann"));
    startWithPlayers();
    GenericScreen* select = app->getUserManager()->getSelectScreen();
    // Pushed with the same flags that put a screen on the sky stack in
    // ScreensGoOnTheStackTheyAskFor.
    ASSERT_TRUE(app->pushScreen(select, true, false, true));
    app->getUserManager()->onAction("userSelectDone");
    // The manager's done only queues the pop, exactly once. The screen leaves its stack at the
    // next frame.
    EXPECT_EQ(std::count(app->getPendingPops().begin(), app->getPendingPops().end(), select), 1);
    frame();
    EXPECT_FALSE(app->isInMenuStacks(select));
}

TEST_F(VornhelmAppPlayersTest, WithoutASoundEngineTheOptionsSoundBoxesAreInertAndTheStoreKeepsItsValues)
{
    // Configured but not started: no sound system.
    engine::WindowConfig config;
    // configure() alone reads the options but never runs init, so no sound system exists.
    app->configure(config);
    // Saving first gives the store values to compare with once the boxes have fired.
    ASSERT_TRUE(app->getOptions()->save());
    EXPECT_FALSE(app->isSoundAvailable());
    EXPECT_FALSE(app->isMusicAvailable());
    openOptions();
    for (const char* name : {"soundOptionCheck", "musicOptionCheck"}) {
        SCOPED_TRACE(name);
        // Without a sound engine, both boxes show unchecked and dimmed to kInertAlpha.
        EXPECT_FALSE(box(name)->isChecked());
        EXPECT_FLOAT_EQ(box(name)->getAlpha(), VornhelmOptionScreen::kInertAlpha);
    }
    // Checking and firing still reaches the options: the music target becomes 1 and both values
    // are stored as 1, even though the boxes stay inert.
    box("soundOptionCheck")->setChecked(true);
    app->getOptionScreen()->fireAction("toggleSound");
    box("musicOptionCheck")->setChecked(true);
    app->getOptionScreen()->fireAction("toggleMusic");
    EXPECT_FLOAT_EQ(app->getMusicTarget(), 1.0f);
    EXPECT_EQ(stored("SoundEnabled"), 1u);
    EXPECT_EQ(stored("MusicEnabled"), 1u);
    // The application's options are let go while the store is still open.
    app->setOptions(nullptr);
}

TEST_F(VornhelmAppPlayersTest, TheOptionsScreenSwitchesFullScreenAndFollowsThePlayer)
{
    for (const char* name : {"ann", "bob"})
        ASSERT_TRUE(users().addUser(name));
    startWithPlayers();
    ASSERT_EQ(app->getCurrentPlayer().getName(), "bob");
    // Turns "bob"'s tooltips off so the box starts unchecked. The switch to "ann", whose tooltips
    // stay on, must then flip it.
    app->getUserData()->setShowTooltips(false);
    openOptions();

    box("fullScreenOptionCheck")->setChecked(true);
    // One action reaches the engine, the application, the options and the store, which gets 1 for
    // "FullScreen".
    app->getOptionScreen()->fireAction("toggleFullScreen");
    EXPECT_TRUE(engine().isFullScreen());
    EXPECT_TRUE(app->isFullScreen());
    EXPECT_TRUE(app->getOptions()->isFullScreen());
    EXPECT_EQ(stored("FullScreen"), 1u);

    // Leaving full screen from elsewhere reaches the box through the application.
    app->syncFullScreen(false);
    EXPECT_FALSE(box("fullScreenOptionCheck")->isChecked());

    // Another player: the tooltip box shows that player's switch.
    EXPECT_FALSE(box("showTooltipCheckBox")->isChecked());
    // Index 0 of the list is "ann", as the ASSERT after the frame checks.
    app->getUserManager()->getSelectScreen()->getListBox()->setSelectedIndex(0);
    app->getUserManager()->onAction("userSelectDone");
    frame();
    ASSERT_EQ(app->getCurrentPlayer().getName(), "ann");
    EXPECT_TRUE(box("showTooltipCheckBox")->isChecked());
}

// The book itself opens and closes in the title's tests (VornhelmAppTitleTest).
TEST_F(VornhelmAppPlayersTest, CreditsWithoutABookAreLogged)
{
    start();
    // Logging is turned on after start, so the log holds only what openCredits writes.
    engine().setLogging(true);
    app->openCredits();
    EXPECT_TRUE(engine().logContains("CREDITS: NO CREDITS BOOK TO OPEN\n"));
}

} // namespace
