// The options screen over options in the real store (a temporary database)
// and a recording application: boxes shown from their sources, inert boxes
// without a sound engine, toggles that save at once and change nothing when
// repeated, the full-screen group on a desktop the game cannot leave, the
// player's tooltip switch, and a layout without any of the items.

#include "dxdriver/RegistryKey.h"
#include "source/game/options/IOptionScreenHost.h"
#include "source/game/options/VornhelmOptionScreen.h"
#include "source/game/options/VornhelmOptions.h"
#include "source/game/users/VornhelmUserData.h"
#include "tests/support/TempStore.h"
#include "tests/ui/LayoutFixture.h"
#include "ui/CheckBox.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KeyRef = RefPtr<engine::PersistKey>;

// Implements IOptionScreenHost by writing each call down as text, such as "sound off" or
// "credits", so tests compare host.calls with an expected list. Both availability queries answer
// from the one soundAvailable flag, so a test turns sound and music off together.
struct RecordingHost : public IOptionScreenHost {
    bool isSoundAvailable() override { return soundAvailable; }
    bool isMusicAvailable() override { return soundAvailable; }
    void setSoundEnabled(bool on) override { calls.push_back(std::string("sound ") + (on ? "on" : "off")); }
    void setMusicEnabled(bool on) override { calls.push_back(std::string("music ") + (on ? "on" : "off")); }
    void syncFullScreen(bool on) override { calls.push_back(std::string("fullscreen ") + (on ? "on" : "off")); }
    void openCredits() override { calls.push_back("credits"); }
    // Stays nullptr until giveUser sets it, which is how a test runs the screen with no player.
    VornhelmUserData* getUserData() override { return user; }

    bool soundAvailable = true;
    VornhelmUserData* user = nullptr;
    std::vector<std::string> calls;
};

// Holds every box the screen handles, with the full-screen box inside fullscreenOptionGrp so the
// group's visibility can be tested. There are no buttons, so tests drive the screen through
// fireAction, and VersionText starts empty so the text the screen writes can be seen.
const char* const kLayout =
    "<screen name='options'>"
    "<checkBox name='soundOptionCheck' uncheckedImg='b/off.png' checkedImg='b/on.png' action='toggleSound'/>"
    "<checkBox name='musicOptionCheck' uncheckedImg='b/off.png' checkedImg='b/on.png' action='toggleMusic'/>"
    "<checkBox name='customCursorOptionCheck' uncheckedImg='b/off.png' checkedImg='b/on.png'"
    " action='togglecustomCursor'/>"
    "<checkBox name='timerTextOptionCheck' uncheckedImg='b/off.png' checkedImg='b/on.png' action='toggleTimerText'/>"
    "<checkBox name='showTooltipCheckBox' uncheckedImg='b/off.png' checkedImg='b/on.png' action='toggleTooltips'/>"
    "<group name='fullscreenOptionGrp'>"
    "<checkBox name='fullScreenOptionCheck' uncheckedImg='b/off.png' checkedImg='b/on.png'"
    " action='toggleFullScreen'/>"
    "</group>"
    "<text name='VersionText' string='' font='fonts/f.xml'/>"
    "</screen>";

class VornhelmOptionScreenTest : public uitest::LayoutTest {
protected:
    VornhelmOptionScreenTest()
    {
        // Set before the options are made, so they and the stored() reads go through the registry
        // key functions over the temporary store.
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        image("b/off.png", 20, 20);
        image("b/on.png", 20, 20);
        // The layouts are written as data files that open() later loads by name; empty.xml has no
        // items at all.
        write("options.xml", kLayout);
        write("empty.xml", "<screen name='empty'/>");
        // Loading and then saving once puts every option into the store, so stored() reads real
        // values from the start rather than its fallback 7.
        options = RefPtr<VornhelmOptions>(new VornhelmOptions("V", "G"));
        options->load();
        EXPECT_TRUE(options->save());
    }
    // Detaches and drops the screen first, then the player and the options it was handed in
    // open(), so neither goes away while the screen still points at them.
    ~VornhelmOptionScreenTest() override
    {
        if (screen)
            scene->removeChild(screen.get());
        screen.reset();
        user.reset();
        options.reset();
    }

    // The host and options must be set before refreshControls, which asks the host about sound and
    // reads the options to set each box.
    void open(const std::string& file = "options.xml")
    {
        screen = RefPtr<VornhelmOptionScreen>(new VornhelmOptionScreen);
        ASSERT_TRUE(screen->loadLayout(file, nullptr));
        scene->addChild(screen.get());
        screen->setHost(&host, options.get());
        screen->refreshControls();
    }
    // Opens the player's own key under the game key, loads the player and hands it to the host;
    // tests call it before open() so the tooltip box starts from the player.
    void giveUser()
    {
        userKey = KeyRef(testsupport::TempStore::openUserKey("V\\G\\users\\ann"));
        user = RefPtr<VornhelmUserData>(new VornhelmUserData(userKey.get(), factory.get()));
        user->load();
        host.user = user.get();
    }
    // Gives nullptr when the name is missing or the item is not a CheckBox.
    CheckBox* box(const char* name) { return dynamic_cast<CheckBox*>(screen->findComponent(name)); }
    // A click on the box: it flips, then fires its action.
    void click(const char* name, const char* action)
    {
        // fireAction alone leaves the box as it is, and the screen takes the new value from the
        // box, so the box is flipped first.
        box(name)->setChecked(!box(name)->isChecked());
        screen->fireAction(action);
    }
    // Reads straight from the game key; 7 comes back when the value is absent, so it cannot be
    // mistaken for a stored 0 or 1.
    static uint32_t stored(const char* name)
    {
        return KeyRef(testsupport::TempStore::openUserKey("V\\G"))->getInt(name, 7);
    }
    // True when the FLAG_INTERACTIVE bit is clear: the mask marks what is turned off, so mask
    // flags of 0 mean the box takes input.
    static bool interactive(engine::Component* component)
    {
        return (component->getMaskFlags() & engine::Component::FLAG_INTERACTIVE) == 0;
    }

    // Declared first, so it is destroyed last, after every key and object below.
    testsupport::TempStore temp;
    RecordingHost host;
    RefPtr<VornhelmOptions> options;
    RefPtr<VornhelmUserDataFactory> factory{new VornhelmUserDataFactory};
    KeyRef userKey;
    RefPtr<VornhelmUserData> user;
    RefPtr<VornhelmOptionScreen> screen;
};

TEST_F(VornhelmOptionScreenTest, TheBoxesShowTheOptionsAndTheVersion)
{
    // Changed without a save: the boxes follow the options object, not the store.
    options->setMusicOn(false);
    options->setCustomCursorOn(true);
    open();
    EXPECT_TRUE(box("soundOptionCheck")->isChecked());
    EXPECT_TRUE(interactive(box("soundOptionCheck")));
    EXPECT_FLOAT_EQ(box("soundOptionCheck")->getAlpha(), 1.0f);
    EXPECT_FALSE(box("musicOptionCheck")->isChecked());
    EXPECT_TRUE(box("customCursorOptionCheck")->isChecked());
    EXPECT_FALSE(box("timerTextOptionCheck")->isChecked());
    // Without a display the game is not in full screen, and the option says so.
    EXPECT_FALSE(box("fullScreenOptionCheck")->isChecked());
    EXPECT_FALSE(options->isFullScreen());
    // The screen fills the empty VersionText with "Version " and the engine's version string.
    EXPECT_EQ(screen->findTextItem("VersionText")->getString(), "Version " + engine().getVersionString());
    // No player: the tooltip box is left alone.
    EXPECT_FALSE(box("showTooltipCheckBox")->isChecked());
}

TEST_F(VornhelmOptionScreenTest, WithoutASoundEngineBothBoxesAreInertAndTheStoreKeepsItsValues)
{
    // With no sound engine both boxes show unchecked, take no input and are drawn at alpha 0.8,
    // whatever the options hold.
    host.soundAvailable = false;
    open();
    for (const char* name : {"soundOptionCheck", "musicOptionCheck"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(box(name)->isChecked());
        EXPECT_FALSE(interactive(box(name)));
        EXPECT_FLOAT_EQ(box(name)->getAlpha(), 0.8f);
    }
    // Each click flips the box and fires, yet neither the host nor the store hears of it: both
    // values stay 1 from the fixture's save.
    click("soundOptionCheck", "toggleSound");
    click("musicOptionCheck", "toggleMusic");
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(options->isSoundOn());
    EXPECT_EQ(stored("SoundEnabled"), 1u);
    EXPECT_EQ(stored("MusicEnabled"), 1u);

    // Back with sound, the boxes take input and show the options again.
    host.soundAvailable = true;
    // Only a new refresh asks the host again; the boxes do not change on their own.
    screen->refreshControls();
    EXPECT_TRUE(interactive(box("soundOptionCheck")));
    EXPECT_TRUE(box("soundOptionCheck")->isChecked());
    EXPECT_FLOAT_EQ(box("musicOptionCheck")->getAlpha(), 1.0f);
}

TEST_F(VornhelmOptionScreenTest, TogglesSaveAtOnceAndRepeatsChangeNothing)
{
    struct Case {
        const char* box;
        const char* action;
        const char* value;
        const char* call;  // what the application is told, or nullptr
    };
    const Case cases[] = {
        {"soundOptionCheck", "toggleSound", "SoundEnabled", "sound off"},
        {"musicOptionCheck", "toggleMusic", "MusicEnabled", "music off"},
        {"customCursorOptionCheck", "togglecustomCursor", "UseCustomCursor", nullptr},
        {"timerTextOptionCheck", "toggleTimerText", "showtimertext", nullptr},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        host.calls.clear();
        // Sound starts at 1: the click unchecks the box, the screen writes 0 at once and tells the
        // host "sound off".
        const uint32_t before = stored(c.value);
        click(c.box, c.action);
        const uint32_t after = stored(c.value);
        EXPECT_NE(after, before);
        EXPECT_EQ(after, box(c.box)->isChecked() ? 1u : 0u);
        // The same action again reads the same box: nothing changes.
        screen->fireAction(c.action);
        EXPECT_EQ(stored(c.value), after);
        // Firing twice tells the host twice, so the call is expected two times.
        if (c.call)
            EXPECT_EQ(host.calls, (std::vector<std::string>{c.call, c.call}));
        else
            EXPECT_TRUE(host.calls.empty());
    }
}

TEST_F(VornhelmOptionScreenTest, RefreshingTwiceKeepsOneConnection)
{
    // open() already refreshed once; a second connection would record "credits" twice.
    open();
    screen->refreshControls();
    screen->fireAction("credits");
    EXPECT_EQ(host.calls, std::vector<std::string>{"credits"});
}

TEST_F(VornhelmOptionScreenTest, FullScreenFollowsTheDisplayAndItsGroupHidesWhenItCannotBeLeft)
{
    // A full-screen display makes both the box and the options report full screen.
    engine().createDisplay(true);
    open();
    EXPECT_TRUE(box("fullScreenOptionCheck")->isChecked());
    EXPECT_TRUE(options->isFullScreen());
    engine::Component* group = screen->findComponent("fullscreenOptionGrp");
    ASSERT_TRUE(group);
    // A clear FLAG_VISIBLE bit means the group shows, as full screen can still be left.
    EXPECT_EQ(group->getMaskFlags() & engine::Component::FLAG_VISIBLE, 0u);

    // Once full screen is forced the group is masked out; refreshFullScreen is needed for the
    // screen to notice either change.
    engine().setFullScreenForced(true);
    screen->refreshFullScreen();
    EXPECT_NE(group->getMaskFlags() & engine::Component::FLAG_VISIBLE, 0u);
    engine().setFullScreenForced(false);
    screen->refreshFullScreen();
    EXPECT_EQ(group->getMaskFlags() & engine::Component::FLAG_VISIBLE, 0u);

    // The box goes from checked to unchecked, so the host is told "fullscreen off".
    click("fullScreenOptionCheck", "toggleFullScreen");
    EXPECT_EQ(host.calls, std::vector<std::string>{"fullscreen off"});
}

TEST_F(VornhelmOptionScreenTest, TheTooltipBoxShowsAndSetsThePlayersSwitch)
{
    giveUser();
    user->setShowTooltips(false);
    user->addSeenTooltip("coins");
    open();
    EXPECT_FALSE(box("showTooltipCheckBox")->isChecked());

    // Each click writes the switch to the player's own key at once, 1 and then 0.
    click("showTooltipCheckBox", "toggleTooltips");
    EXPECT_TRUE(user->getShowTooltips());
    EXPECT_EQ(userKey->getInt("showtooltips", 7), 1u);
    click("showTooltipCheckBox", "toggleTooltips");
    EXPECT_FALSE(user->getShowTooltips());
    EXPECT_EQ(userKey->getInt("showtooltips", 7), 0u);

    // Reset clears the seen list, stored as an empty string, and turns the switch and its box back
    // on, so "coins" shows again.
    screen->fireAction("resettooltips");
    EXPECT_TRUE(user->getSeenTooltips().empty());
    EXPECT_TRUE(user->getShowTooltips());
    EXPECT_TRUE(box("showTooltipCheckBox")->isChecked());
    EXPECT_TRUE(user->shouldShowTooltip("coins"));
    EXPECT_EQ(userKey->getInt("showtooltips", 7), 1u);
    EXPECT_EQ(userKey->getString("seentooltips", "x"), "");
}

TEST_F(VornhelmOptionScreenTest, ALayoutWithoutTheItemsIgnoresEveryAction)
{
    giveUser();
    user->addSeenTooltip("coins");
    open("empty.xml");
    // Includes an action no layout knows; none of them may reach the host or the store.
    for (const char* action : {"toggleSound", "toggleMusic", "toggleFullScreen", "togglecustomCursor",
                               "toggleTimerText", "toggleTooltips", "unknown"})
        screen->fireAction(action);
    screen->refreshFullScreen();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(options->isSoundOn());
    EXPECT_EQ(stored("SoundEnabled"), 1u);
    // Resetting needs no box: the seen tooltips go, the switch stays.
    screen->fireAction("resettooltips");
    EXPECT_TRUE(user->getSeenTooltips().empty());
}

} // namespace
