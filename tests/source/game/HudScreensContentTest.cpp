// The HUD's own screens, from the built data as loose files and from the
// archive: the HUD's layout holds every item the HUD looks up and its
// buttons send the HUD's actions; the game's HUD, made through the game
// layer's registration, builds with its coin scale on the pillar and its
// crown and grill hidden and its click-frenzy meter not ready, without a
// warning; the rising multiplier's event brings the crown; the bubble of a
// completed level builds.

#include "engine/Image.h"
#include "source/data/DataAccess.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/game/hud/ClickFrenzyMeter.h"
#include "source/game/hud/CoinScale.h"
#include "source/game/hud/VornhelmHUD.h"
#include "tests/resources/themes/RealSurfaceEngine.h"
#include "tests/source/game/GameContentTest.h"
#include "ui/ButtonBase.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the content fixture, which runs per data source, with a slot holder, so that onAction can
// be connected to a screen's actionSignal and the actions the buttons send can be collected.
class HudScreensContent : public datatest::GameContent, public sigslot::HasSlots {
public:
    // Keeps the actions in arrival order, so a test can compare the whole sequence at once.
    void onAction(const std::string& action) { actions.push_back(action); }

protected:
    std::vector<std::string> actions;
};

TEST_P(HudScreensContent, TheHudLayoutHoldsEveryItemTheHudLooksUpAndItsButtonsSendItsActions)
{
    // The screen file is loaded on its own through the app's theme, without a HUD object, so this
    // checks the layout data alone.
    RefPtr<GenericScreen> layout = new GenericScreen("config/screens/hud/hud.xml", app.theme);
    for (const char* text : {"scoreboardtext", "goalText", "continues"})
        EXPECT_TRUE(layout->findTextItem(text)) << text;
    for (const char* group : {"suntimerlayer0", "suntimerlayer1", "scaleattach", "midasanimattach",
                              "clickfrenzymeterattach"})
        EXPECT_TRUE(layout->findGroup(group)) << group;
    // The attach names for the crown, grill and score events come from the "std" HUD class rather
    // than fixed strings, so the check follows whatever the data names.
    VornhelmHUDClass* hudClass = findDataItemAs<VornhelmHUDClass>("std");
    ASSERT_TRUE(hudClass);
    for (const std::string& item :
         {std::string("goaltextgroup"), std::string("starstuff"), std::string("jackpotgroup"),
          std::string("midassplatattach"), hudClass->scoreMultCrownAttach, hudClass->scoreMultScoreboardGrillAttach,
          hudClass->scoreMultScoreEventAttach})
        EXPECT_TRUE(layout->findComponent(item)) << item;

    // Connected before any click; the clicks below run in order, so the expected list follows the
    // button order, and two different buttons both send toggleshowbuilding.
    layout->actionSignal.connect(this, &HudScreensContent::onAction);
    for (const char* name : {"menuBtn", "showbuildingstring", "returnstring"}) {
        auto* button = dynamic_cast<ButtonBase*>(layout->findComponent(name));
        ASSERT_TRUE(button) << name;
        button->clicked(button);
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"ingamemenu", "toggleshowbuilding", "toggleshowbuilding"}));
    // An empty result means the log carried no warning or error while the screen was built and
    // clicked.
    EXPECT_EQ(themetest::logProblems(engine().getLog()), "");
}

TEST_P(HudScreensContent, TheGamesHudBuildsWithItsCoinScaleAndHidesItsCrown)
{
    // Made through the data class filed as "std", the same route the game layer's registration
    // provides.
    RefPtr<VornhelmHUD> hud = instantiateClassRefAs<VornhelmHUD>("std");
    ASSERT_TRUE(hud);
    // The coin scale and the attach groups are only looked up after init has built the layout.
    hud->init();
    ASSERT_TRUE(hud->getCoinScale());
    GenericScreen* layout = hud->getLayout();
    EXPECT_EQ(hud->getCoinScale()->getSceneItem()->getParent(), layout->findGroup("scaleattach"));
    EXPECT_EQ(layout->findTextItem("scoreboardtext")->getString(), "0");
    VornhelmHUDClass* hudClass = hud->getDataClass();
    // An alpha of 0 on the crown and grill attach items is what hidden means here.
    EXPECT_EQ(layout->findComponent(hudClass->scoreMultCrownAttach)->getAlpha(), 0.0f);
    EXPECT_EQ(layout->findComponent(hudClass->scoreMultScoreboardGrillAttach)->getAlpha(), 0.0f);
    // One update of 0.1 s must also leave the log free of problems.
    hud->update(0.1f);
    EXPECT_EQ(themetest::logProblems(engine().getLog()), "");
}

// The meter's layout holds every item the meter needs; it hangs in its
// attach group, not ready, with only the dim button and bar shown.
TEST_P(HudScreensContent, TheGamesHudBuildsItsClickFrenzyMeterNotReady)
{
    RefPtr<VornhelmHUD> hud = instantiateClassRefAs<VornhelmHUD>("std");
    ASSERT_TRUE(hud);
    hud->init();
    ClickFrenzyMeter* meter = hud->getClickFrenzyMeter();
    ASSERT_TRUE(meter);
    EXPECT_EQ(meter->getSceneItem()->getParent(), hud->getLayout()->findGroup("clickfrenzymeterattach"));
    EXPECT_STREQ(meter->getCurrentState()->name(), "NotReady");
    // The HUD data's star count gives one normal slot per star.
    EXPECT_EQ(meter->getNormalSlots().size(), static_cast<size_t>(meter->getDataClass()->numStars));
    GenericScreen* screen = meter->getScreen();
    // Each of the six button and bar looks must be present in the meter's screen.
    for (const char* look : {"button_notready", "button_ready", "button_active", "bar_notready", "bar_ready",
                             "bar_active"}) {
        engine::Component* item = screen->findComponent(look);
        ASSERT_TRUE(item) << look;
        const bool dim = std::string(look).find("notready") != std::string::npos;
        EXPECT_EQ((item->getMaskFlags() & engine::Component::FLAG_VISIBLE) == 0, dim) << look;
    }
    EXPECT_TRUE(screen->findTextItem("scoremult"));
    EXPECT_TRUE(screen->findComponent("scoremultgroup"));
    std::string key;
    // The meter class's music name must resolve in the theme; key only receives the result.
    EXPECT_TRUE(app.theme->getMusic(meter->getDataClass()->music, key)) << "the frenzy's music";
    hud->update(0.1f);
    EXPECT_EQ(themetest::logProblems(engine().getLog()), "");
}

TEST_P(HudScreensContent, TheRisingMultipliersEventBringsTheCrown)
{
    VornhelmHUDClass* hudClass = findDataItemAs<VornhelmHUDClass>("std");
    ASSERT_TRUE(hudClass);
    // Both the enable and the re-enable events must carry exactly one message, and it must be the
    // one that shows the crown.
    for (const std::string& name : {hudClass->scoreEventsOnScoreMult, hudClass->scoreEventsOnScoreMultReenable}) {
        auto* event = findDataItemAs<VornhelmScoringEventClass>(name);
        ASSERT_TRUE(event) << name;
        ASSERT_EQ(event->messages.size(), 1u) << name;
        EXPECT_EQ(event->messages[0].name, "show2xcrown") << name;
    }
    // The events that return to the normal score only need to exist as data items.
    for (const std::string& name : {hudClass->scoreEventsOnScoreNormal, hudClass->scoreEventsOnScoreNormalUnenable})
        EXPECT_TRUE(findDataItemAs<VornhelmScoringEventClass>(name)) << name;
}

TEST_P(HudScreensContent, TheBubbleOfACompletedLevelBuilds)
{
    RefPtr<GenericScreen> bubble = new GenericScreen("config/screens/levelcompletebubble.xml", app.theme);
    auto* image = dynamic_cast<engine::Image*>(bubble->findComponent("bubbleImage"));
    // The image must have its surface loaded, not just be found by name.
    ASSERT_TRUE(image && image->getSurface());
    EXPECT_TRUE(bubble->findTextItem("title"));
    EXPECT_EQ(themetest::logProblems(engine().getLog()), "");
}

// Each test runs twice, once over loose files and once over the archive, and sourceName labels
// each instance.
INSTANTIATE_TEST_SUITE_P(Sources, HudScreensContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
