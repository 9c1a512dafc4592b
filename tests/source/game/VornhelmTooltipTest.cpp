// Tooltips over small frame layouts, a fake focus and a player in the real
// store of a temporary database: the corner chosen by code or quadrant, life
// and fade times, "ok", the check box, dismissal (also before showing), the
// frame fading out in its layer after the tooltip goes, the focus hand-shake,
// the two fatal data errors, the seen keys and the log.

#include "dxdriver/RegistryKey.h"
#include "engine/PersistKey.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/VornhelmAppClass.h"
#include "source/data/VornhelmTooltipBackgroundSetClass.h"
#include "source/game/VornhelmToolTip.h"
#include "source/game/board/ITooltipFocus.h"
#include "source/game/users/VornhelmUserData.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/TempStore.h"
#include "tests/support/TestSurface.h"
#include "tests/ui/LayoutFixture.h"
#include "ui/CheckBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TooltipRef = RefPtr<VornhelmTooltip>;

// Stands in for the tooltip's focus: it records each call the tooltip makes on it in `calls`, in
// order, holds the tooltip it is given, always reports the same position and accepts any tooltip.
class FakeFocus : public ITooltipFocus {
public:
    void setTooltip(IVornhelmTooltip* tooltip) override { held = tooltip; }
    void onTooltipShown(IVornhelmTooltip*) override { calls.push_back("shown"); }
    void clearTooltip(IVornhelmTooltip* tooltip) override
    {
        calls.push_back("clear");
        // Forgets the held tooltip only when that same tooltip is cleared, so a clear for another
        // tooltip leaves the held one in place.
        if (held.get() == tooltip)
            held.reset();
    }
    engine::Vector2<float>& getTooltipPosition(engine::Vector2<float>& out) override
    {
        calls.push_back("position");
        out = position;
        return out;
    }
    bool acceptsTooltip(IVornhelmTooltip*) override { return true; }

    RefPtr<IVornhelmTooltip> held;
    std::vector<std::string> calls;
    // On the 800x600 screen set up below, (500, 100) lies right of 400 and above 300, so a tooltip
    // anchored here by its focus takes the upper-right frame.
    engine::Vector2<float> position{500.0f, 100.0f};
};

class VornhelmTooltipTest : public uitest::LayoutTest {
protected:
    VornhelmTooltipTest()
    {
        // The player's data is kept through registry keys, so `makePlayer` opens its key through
        // these factories.
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        app.theme = theme.get();
        theme->addSurface("btn", button.get());
        // The four corner layouts are identical: an attach group for the content, a check box
        // firing "toggle" and an ok button firing "ok". Only the file name, which the chosen
        // screen reports as its name, tells the corners apart.
        for (const char* corner : {"ul", "ur", "ll", "lr"}) {
            write(std::string("bg_") + corner + ".xml",
                  "<screen><group name='clientareaattach' x='10' y='10'/>"
                  "<checkBox name='tooltipCheck' uncheckedImg='btn' checkedImg='btn' action='toggle' x='10' y='80'/>"
                  "<imageButton name='ok' upImg='btn' action='ok' x='200' y='80'/></screen>");
        }
        // This layout has no "clientareaattach" group, so it is used for the fatal data error
        // about a missing attach group.
        write("nocontent.xml", "<screen><imageButton name='ok' upImg='btn' action='ok'/></screen>");
        // The content that every tooltip made by `make` shows inside its frame.
        write("hint.xml", "<screen><text name='t' string='A hint' font='fonts/f.xml'/></screen>");

        backgrounds->upperLeftLayout = "bg_ul.xml";
        backgrounds->upperRightLayout = "bg_ur.xml";
        backgrounds->lowerLeftLayout = "bg_ll.xml";
        backgrounds->lowerRightLayout = "bg_lr.xml";
        // The tooltip's target point is subtracted from the anchor to place the frame. Upper-left
        // sets none, and the cases below show its frame placed exactly at the anchor.
        backgrounds->upperRightTargetPoint = {240.0f, 0.0f};
        backgrounds->lowerLeftTargetPoint = {0.0f, 120.0f};
        backgrounds->lowerRightTargetPoint = {240.0f, 120.0f};
        // The quadrants split at half these dimensions: x 400 and y 300.
        appClass->screenDimensions = {800, 600};
        RefPtr<DataSet> set(new DataSet("tips", false));
        set->addItem(dataItemKey<VornhelmTooltipBackgroundSetClass>("frames"), backgrounds.get());
        set->addItem(dataItemKey<VornhelmAppClass>("std"), appClass.get());
        // The set goes onto the stack as "tips", so the background set "frames" and the app class
        // "std" are found by name.
        stack->push(set.get(), "tips");

        hint.name = "hint";
        hint.backgroundLayoutSet = "frames";
        hint.contentLayout = "hint.xml";
        hint.fadeTime = 0.5f;
        hint.revealSound = "tooltipreveal";
        // `markSeen` stores each of these keys for the current player, not just the tooltip's own
        // name.
        hint.markSeen = {"hint", "other"};
    }
    ~VornhelmTooltipTest() override
    {
        // The app's pointer to the player is cleared before the player and its key are released,
        // so the app never points at a released player.
        app.userData = nullptr;
        player.reset();
        playerKey.reset();
    }

    // Each tooltip is added to the scene. Tests that make more than one tooltip remove the earlier
    // one first. The default anchor (100, 100) lies in the upper-left quadrant.
    TooltipRef make(const std::string& placement = "", engine::Vector2<float> anchor = {100.0f, 100.0f})
    {
        TooltipRef tooltip(new VornhelmTooltip(&hint));
        tooltip->setPlacement(placement);
        tooltip->setAnchor(anchor);
        scene->addChild(tooltip->getSceneItem());
        return tooltip;
    }
    void makePlayer()
    {
        playerKey = testsupport::TempStore::openUserKey("V\\G\\users\\ann");
        player = new VornhelmUserData(playerKey.get(), &playerFactory);
        app.userData = player.get();
    }
    // Gives null when the frame has no "tooltipCheck" component, or when it is not a `CheckBox`.
    static CheckBox* check(VornhelmTooltip& tooltip)
    {
        return dynamic_cast<CheckBox*>(tooltip.getBackground()->findComponent("tooltipCheck"));
    }

    testsupport::TempStore store;
    testsupport::ScopedDataSetStack stack;
    testsupport::FakeVornhelmApp app;
    RefPtr<Theme> theme = new Theme;
    RefPtr<testsupport::TestSurface> button = new testsupport::TestSurface(20, 10, "btn");
    RefPtr<VornhelmTooltipBackgroundSetClass> backgrounds = new VornhelmTooltipBackgroundSetClass;
    RefPtr<VornhelmAppClass> appClass = new VornhelmAppClass;
    VornhelmTooltipClass hint;
    VornhelmUserDataFactory playerFactory;
    RefPtr<engine::PersistKey> playerKey;
    RefPtr<VornhelmUserData> player;
};

// A code picks its corner whatever its letter case ("UR", "Ll"). An unknown code ("xx") gives
// upper-left even where the quadrant would say lower-right. With no code, an anchor on a half line
// counts as right or lower: (400, 300) takes lower-right at (400-240, 300-120) = (160, 180).
TEST_F(VornhelmTooltipTest, TheCornerComesFromTheCodeInAnyCaseOrElseFromTheQuadrant)
{
    struct Case {
        const char* code;
        engine::Vector2<float> anchor;
        const char* layout;
        engine::Vector2<float> position;  // anchor minus the layout's target point
    };
    const Case cases[] = {
        {"", {400.0f, 300.0f}, "bg_lr.xml", {160.0f, 180.0f}},
        {"", {399.9f, 299.9f}, "bg_ul.xml", {399.9f, 299.9f}},
        {"", {400.0f, 299.9f}, "bg_ur.xml", {160.0f, 299.9f}},
        {"", {399.9f, 300.0f}, "bg_ll.xml", {399.9f, 180.0f}},
        {"UR", {10.0f, 590.0f}, "bg_ur.xml", {-230.0f, 590.0f}},
        {"lr", {10.0f, 10.0f}, "bg_lr.xml", {-230.0f, -110.0f}},
        {"Ll", {700.0f, 10.0f}, "bg_ll.xml", {700.0f, -110.0f}},
        {"ul", {700.0f, 500.0f}, "bg_ul.xml", {700.0f, 500.0f}},
        {"xx", {700.0f, 500.0f}, "bg_ul.xml", {700.0f, 500.0f}},
    };
    for (const Case& c : cases) {
        RefPtr<GenericScreen> screen(chooseTooltipBackground(*backgrounds, c.code, c.anchor));
        EXPECT_EQ(screen->getName(), c.layout) << c.code << " " << c.anchor.x << "," << c.anchor.y;
        EXPECT_EQ(screen->getPosition(), c.position) << c.code << " " << c.anchor.x << "," << c.anchor.y;
    }
}

TEST_F(VornhelmTooltipTest, TheQuadrantsSplitTheScreenTheDataNames)
{
    // The dimensions are read when the frame is chosen, so changing them here moves the split to
    // 512 and 384.
    appClass->screenDimensions = {1024, 768};
    RefPtr<GenericScreen> left(chooseTooltipBackground(*backgrounds, "", {511.0f, 383.0f}));
    RefPtr<GenericScreen> right(chooseTooltipBackground(*backgrounds, "", {512.0f, 384.0f}));
    EXPECT_EQ(left->getName(), "bg_ul.xml");
    EXPECT_EQ(right->getName(), "bg_lr.xml");
}

// A lifetime of 0 never closes the tooltip by itself. Otherwise it starts closing once lifetime
// plus fade time has passed: at 5.5 for 5 + 0.5, and at 2.0 for 2 + 0. `update` returns false
// until the tooltip is taken down; once it is closing, the next update returns true.
TEST_F(VornhelmTooltipTest, LifeAndFadeTimesDecideWhenItGoesByItself)
{
    struct Case {
        float lifetime;
        float fadeTime;
        std::vector<float> steps;
        std::vector<bool> closingAfter;
    };
    const Case cases[] = {
        {0.0f, 0.5f, {100.0f, 1000.0f}, {false, false}},
        {5.0f, 0.5f, {5.4f, 0.05f, 0.05f}, {false, false, true}},
        {2.0f, 0.0f, {1.99f, 0.01f}, {false, true}},
    };
    for (const Case& c : cases) {
        hint.lifetime = c.lifetime;
        hint.fadeTime = c.fadeTime;
        TooltipRef tooltip = make();
        ASSERT_TRUE(tooltip->show());
        std::vector<bool> closing;
        for (float step : c.steps) {
            EXPECT_FALSE(tooltip->update(step));
            closing.push_back(tooltip->isClosing());
        }
        EXPECT_EQ(closing, c.closingAfter) << "lifetime " << c.lifetime;
        if (tooltip->isClosing()) {
            EXPECT_TRUE(tooltip->update(0.0f));
        }
        // Each case's tooltip leaves the scene before the next one is made.
        scene->removeChild(tooltip->getSceneItem());
    }
}

TEST_F(VornhelmTooltipTest, OkTakesItDownAtTheNextUpdateAndItCannotShowAgain)
{
    TooltipRef tooltip = make();
    ASSERT_TRUE(tooltip->show());
    RefPtr<GenericScreen> background(tooltip->getBackground());
    EXPECT_TRUE(tooltip->getContent()->isDescendantOf(background.get()));
    EXPECT_TRUE(background->isModal());
    EXPECT_TRUE(background->getOwnFlags() & engine::Component::FLAG_ALWAYS_UPDATED);

    // "toggle" is only the check box's action and does not close the tooltip. "ok" arriving from
    // the content closes it.
    background->fireAction("toggle");
    EXPECT_FALSE(tooltip->isClosing());
    tooltip->getContent()->fireAction("ok");
    EXPECT_TRUE(tooltip->isClosing());
    // A closing tooltip refuses to show again.
    EXPECT_FALSE(tooltip->show());
    EXPECT_TRUE(tooltip->update(0.01f));
    EXPECT_EQ(tooltip->getBackground(), nullptr);
    // After the taking-down update, the tooltip has let go of its frame. The frame is marked to
    // delete itself when finished and is no longer in the shown state.
    EXPECT_TRUE(background->getOwnFlags() & engine::Component::FLAG_DELETE_WHEN_FINISHED);
    EXPECT_NE(background->getState(), GenericScreen::STATE_SHOWN);
}

TEST_F(VornhelmTooltipTest, ShowingLogsPlaysTheRevealSoundAndChecksTheBox)
{
    TooltipRef tooltip = make();
    ASSERT_TRUE(tooltip->show());
    EXPECT_TRUE(engine().logContains("Showing tooltip \"hint\"\n"));
    ASSERT_EQ(app.soundPlays.size(), 1u);
    EXPECT_EQ(app.soundPlays[0].name, "tooltipreveal");
    EXPECT_EQ(app.soundPlays[0].volume, 1.0f);
    EXPECT_EQ(app.soundPlays[0].pitch, 1.0f);
    ASSERT_TRUE(check(*tooltip));
    // Showing puts the box in the checked state, so pressing ok without touching it keeps tooltips
    // on.
    EXPECT_TRUE(check(*tooltip)->isChecked());
}

TEST_F(VornhelmTooltipTest, ClearingTheBoxAndPressingOkSwitchesTheCurrentPlayersTooltipsOff)
{
    makePlayer();
    {
        TooltipRef kept = make();
        kept->show();
        // The tooltip is left in the scene until its check, then removed before the second one is
        // made.
        kept->onButton("ok");
        EXPECT_TRUE(player->getShowTooltips()) << "box still checked";
        scene->removeChild(kept->getSceneItem());
    }
    TooltipRef tooltip = make();
    tooltip->show();
    check(*tooltip)->setChecked(false);
    tooltip->onButton("ok");
    EXPECT_FALSE(player->getShowTooltips());
    // The default 7 shows that a 0 was really written to the player's key, not just left unread.
    EXPECT_EQ(playerKey->getInt("showtooltips", 7), 0u);
    EXPECT_TRUE(playerKey->verify());
}

TEST_F(VornhelmTooltipTest, WithoutACheckBoxOrAPlayerOkOnlyCloses)
{
    // The frames are rewritten with only the attach group: no check box and no ok button.
    // `onButton("ok")` is called directly and still closes the tooltip.
    for (const char* corner : {"ul", "ur", "ll", "lr"})
        write(std::string("bg_") + corner + ".xml", "<screen><group name='clientareaattach'/></screen>");
    makePlayer();
    TooltipRef tooltip = make();
    tooltip->show();
    tooltip->onButton("ok");
    EXPECT_TRUE(tooltip->isClosing());
    EXPECT_TRUE(player->getShowTooltips());

    // With no current player, ok still closes the tooltip and has no player setting to change.
    app.userData = nullptr;
    TooltipRef other = make();
    other->show();
    other->onButton("ok");
    EXPECT_TRUE(other->isClosing());
}

TEST_F(VornhelmTooltipTest, AFocusGivesTheAnchorHearsTheShowAndIsForgottenOnDismiss)
{
    FakeFocus focus;
    // The (0, 0) anchor is replaced at show by the focus's position, which is what selects the
    // upper-right frame.
    TooltipRef tooltip = make("", {0.0f, 0.0f});
    tooltip->setFocus(&focus);
    // The focus holds a reference, so the test can check that dismissing makes it drop that
    // reference through "clear".
    focus.setTooltip(tooltip.get());
    ASSERT_TRUE(tooltip->show());
    EXPECT_EQ(tooltip->getAnchor(), (engine::Vector2<float>{500.0f, 100.0f}));
    EXPECT_EQ(tooltip->getBackground()->getName(), "bg_ur.xml");
    // The position is asked for before the show is announced.
    EXPECT_EQ(focus.calls, (std::vector<std::string>{"position", "shown"}));

    // The focus goes away: it dismisses its tooltip.
    tooltip->dismiss();
    EXPECT_EQ(focus.calls.back(), "clear");
    EXPECT_FALSE(focus.held);
    EXPECT_EQ(tooltip->getFocus(), nullptr);
    const std::size_t calls = focus.calls.size();
    EXPECT_TRUE(tooltip->update(0.01f));
    // After the dismiss, the taking-down update makes no call on the focus.
    EXPECT_EQ(focus.calls.size(), calls) << "never refers to the focus again";
}

TEST_F(VornhelmTooltipTest, ADismissalBeforeShowingTakesItDownWithoutShowing)
{
    FakeFocus focus;
    TooltipRef tooltip = make();
    tooltip->setFocus(&focus);
    tooltip->dismiss();
    // A tooltip dismissed before showing never shows: no frame, no reveal sound, and only "clear"
    // is sent to the focus.
    EXPECT_FALSE(tooltip->show());
    EXPECT_TRUE(tooltip->update(0.01f));
    EXPECT_FALSE(tooltip->isShown());
    EXPECT_EQ(tooltip->getBackground(), nullptr);
    EXPECT_EQ(focus.calls, std::vector<std::string>{"clear"});
    EXPECT_TRUE(app.soundPlays.empty());
}

// The tooltip sits in its own layer at an offset, so the test can check that the frame stays at
// the same world position in that layer after the tooltip is gone.
TEST_F(VornhelmTooltipTest, AClosedFrameFadesOutInItsLayerAndNothingOfTheTooltipStaysThere)
{
    RefPtr<engine::Container> layer = new engine::Container;
    scene->addChild(layer.get());
    TooltipRef tooltip(new VornhelmTooltip(&hint));
    tooltip->setAnchor({100.0f, 100.0f});
    tooltip->setPosition({5.0f, 7.0f});
    layer->addChild(tooltip->getSceneItem());
    ASSERT_TRUE(tooltip->show());
    RefPtr<GenericScreen> background(tooltip->getBackground());
    const engine::Vector2<float> shownAt = background->getWorldPosition();

    tooltip->onButton("ok");
    ASSERT_TRUE(tooltip->update(0.0f));
    // This releases the test's only reference to the tooltip, so what stays in the layer belongs
    // to the frame alone.
    tooltip.reset();  // its owner drops it
    EXPECT_EQ(background->getParent(), layer.get());
    EXPECT_EQ(background->getWorldPosition(), shownAt);
    // The tooltip's own scene item is gone from the layer, and only the fading frame remains.
    EXPECT_EQ(layer->getChildCount(), 1);
    for (int i = 0; i < 8; ++i)
        frame(0.1f);  // past the fade time
    EXPECT_EQ(layer->getChildCount(), 0);
}

TEST_F(VornhelmTooltipTest, AMissingBackgroundSetOrAttachGroupIsAFatalDataError)
{
    hint.backgroundLayoutSet = "nosuchset";
    TooltipRef tooltip = make();
    std::string error = testsupport::errorOf([&] { tooltip->show(); });
    EXPECT_NE(error.find("NO BACKGROUND LAYOUT SET called (nosuchset) FOR Tooltip"), std::string::npos) << error;
    // The error also names the source file that raised it.
    EXPECT_NE(error.find("source/game/VornhelmToolTip"), std::string::npos) << error;

    hint.backgroundLayoutSet = "frames";
    backgrounds->upperLeftLayout = "nocontent.xml";
    // "ul" forces the upper-left frame, which now is the layout without an attach group.
    TooltipRef other = make("ul");
    error = testsupport::errorOf([&] { other->show(); });
    EXPECT_NE(error.find("NO \"clientareaattach\" IN Tooltip BACKGROUND (SET \"frames\")"), std::string::npos)
        << error;
}

TEST_F(VornhelmTooltipTest, MarkSeenStoresEveryKeyOfTheClassForTheCurrentPlayer)
{
    TooltipRef tooltip = make();
    // With no current player, `markSeen` does nothing; a player made afterwards starts with none
    // of these keys stored.
    tooltip->markSeen();  // no player: nothing happens
    makePlayer();
    tooltip->markSeen();
    EXPECT_EQ(player->getSeenTooltips(), (std::set<std::string>{"hint", "other"}));
    EXPECT_FALSE(player->shouldShowTooltip("other"));
    EXPECT_EQ(playerKey->getString("seentooltips", ""), "hint,other");
    EXPECT_TRUE(playerKey->verify());

    // Marking the same keys again leaves the stored list unchanged, with no duplicates.
    tooltip->markSeen();
    EXPECT_EQ(playerKey->getString("seentooltips", ""), "hint,other");
}

TEST_F(VornhelmTooltipTest, MarkSeenSavesThePlayerOncePerKey)
{
    makePlayer();
    // Writes of the "seentooltips" value are counted in the store from here on. The two keys of
    // the class then give two writes, one save per key.
    ASSERT_TRUE(store.countWritesOfValue("seentooltips"));
    TooltipRef tooltip = make();
    tooltip->markSeen();
    EXPECT_EQ(store.writesOfValue("seentooltips"), 2);
}

} // namespace
