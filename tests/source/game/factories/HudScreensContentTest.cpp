// The HUD's own screens, from the built data as loose files and from the
// archive: the HUD's layout holds every item the HUD looks up and its
// buttons send the HUD's actions; the game's HUD, made through the game
// layer's registration, builds with its coin scale on the pillar and its
// crown and grill hidden and its click-frenzy meter not ready, without a
// warning; the rising multiplier's event brings the crown; the bubble of a
// completed level and the counting screens after it build.

#include "engine/Image.h"
#include "source/data/DataAccess.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "resources/AnimatedImage.h"
#include "resources/AnimationData.h"
#include "source/game/hud/ClickFrenzyMeter.h"
#include "source/game/hud/CoinScale.h"
#include "source/game/hud/JackpotChest.h"
#include "source/data/GameModeClass.h"
#include "source/data/GameTimerClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/game/hud/GameTimer.h"
#include "source/game/hud/VornhelmHUD.h"
#include "tests/support/RealSurfaceEngine.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "ui/ButtonBase.h"
#include "ui/GenericScreen.h"
#include "ui/RectangleItem.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class HudScreensContent : public datatest::GameContent, public sigslot::HasSlots {
public:
    void onAction(const std::string& action) { actions.push_back(action); }

protected:
    std::vector<std::string> actions;
};

TEST_P(HudScreensContent, TheHudLayoutHoldsEveryItemTheHudLooksUpAndItsButtonsSendItsActions)
{
    RefPtr<GenericScreen> layout = new GenericScreen("config/screens/hud/hud.xml", app.theme);
    for (const char* text : {"scoreboardtext", "goalText", "continues"})
        EXPECT_TRUE(layout->findTextItem(text)) << text;
    for (const char* group : {"suntimerlayer0", "suntimerlayer1", "scaleattach", "midasanimattach",
                              "clickfrenzymeterattach"})
        EXPECT_TRUE(layout->findGroup(group)) << group;
    VornhelmHUDClass* hudClass = findDataItemAs<VornhelmHUDClass>("std");
    ASSERT_TRUE(hudClass);
    for (const std::string& item :
         {std::string("goaltextgroup"), std::string("starstuff"), std::string("jackpotgroup"),
          std::string("midassplatattach"), hudClass->scoreMultCrownAttach, hudClass->scoreMultScoreboardGrillAttach,
          hudClass->scoreMultScoreEventAttach})
        EXPECT_TRUE(layout->findComponent(item)) << item;

    layout->actionSignal.connect(this, &HudScreensContent::onAction);
    for (const char* name : {"menuBtn", "showbuildingstring", "returnstring"}) {
        auto* button = dynamic_cast<ButtonBase*>(layout->findComponent(name));
        ASSERT_TRUE(button) << name;
        button->clicked(button);
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"ingamemenu", "toggleshowbuilding", "toggleshowbuilding"}));
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

TEST_P(HudScreensContent, TheGamesHudBuildsWithItsCoinScaleAndHidesItsCrown)
{
    RefPtr<VornhelmHUD> hud = instantiateClassRefAs<VornhelmHUD>("std");
    ASSERT_TRUE(hud);
    hud->init();
    ASSERT_TRUE(hud->getCoinScale());
    GenericScreen* layout = hud->getLayout();
    EXPECT_EQ(hud->getCoinScale()->getSceneItem()->getParent(), layout->findGroup("scaleattach"));
    EXPECT_EQ(layout->findTextItem("scoreboardtext")->getString(), "0");
    VornhelmHUDClass* hudClass = hud->getDataClass();
    EXPECT_EQ(layout->findComponent(hudClass->scoreMultCrownAttach)->getAlpha(), 0.0f);
    EXPECT_EQ(layout->findComponent(hudClass->scoreMultScoreboardGrillAttach)->getAlpha(), 0.0f);
    hud->update(0.1f);
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

// The chest of an untimed game: its twelve-frame lid, its lock, its ice and
// its count, and the events of its lock pop and of its loss, all data.
TEST_P(HudScreensContent, TheGamesHudHasAJackpotChestThatOpens)
{
    RefPtr<VornhelmHUD> hud = instantiateClassRefAs<VornhelmHUD>("std");
    ASSERT_TRUE(hud);
    hud->init();
    JackpotChest* chest = hud->getJackpotChest();
    ASSERT_TRUE(chest);
    ASSERT_TRUE(chest->getAnimation()->getAnimationData());
    EXPECT_EQ(chest->getAnimation()->getSequenceLength(), 12u);
    EXPECT_TRUE(hud->getLayout()->findTextItem("jackpots"));
    for (const char* event : {"chestlockpop", "lostbonuschest"})
        EXPECT_TRUE(findDataItemAs<VornhelmScoringEventClass>(event)) << event;
    chest->open();
    for (int frame = 0; frame < 40 && !chest->isOpen(); ++frame) {
        chest->getAnimation()->advance(0.1f);
        hud->update(0.1f);
    }
    EXPECT_TRUE(chest->isOpen());
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

// The story game runs on no clock: its HUD once showed a sun timer that
// never moved. Each game mode's HUD has the timer exactly when the mode is
// timed, and the sun's groups hold it or nothing.
TEST_P(HudScreensContent, RegressionOnlyATimedGameShowsTheSunTimer)
{
    for (const char* modeName : {"story", "hero"}) {
        const GameModeClass* mode = findDataItemAs<GameModeClass>(modeName);
        ASSERT_TRUE(mode) << modeName;
        ASSERT_EQ(mode->diffModes.count(mode->defaultDiffMode), 1u) << modeName;
        const std::string& gameClass = mode->diffModes.at(mode->defaultDiffMode);
        const VornhelmGameMgrClass* game = findDataItemAs<VornhelmGameMgrClass>(gameClass);
        ASSERT_TRUE(game) << modeName;
        RefPtr<VornhelmHUD> hud = instantiateClassRefAs<VornhelmHUD>(game->hudClass);
        ASSERT_TRUE(hud) << modeName;
        hud->init();
        EXPECT_EQ(hud->getGameTimer() != nullptr, mode->timedMode) << modeName;
        for (const char* group : {"suntimerlayer0", "suntimerlayer1"})
            EXPECT_EQ(hud->getLayout()->findGroup(group)->getChildCount(), mode->timedMode ? 1u : 0u)
                << modeName << " " << group;
    }
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

TEST_P(HudScreensContent, TheGamesSunTimerBuildsInTheHudAndRunsThroughItsFacesWithoutAWarning)
{
    RefPtr<VornhelmHUD> hud = instantiateClassRefAs<VornhelmHUD>("std");
    ASSERT_TRUE(hud);
    hud->init();
    GameTimer* timer = hud->getGameTimer();
    ASSERT_TRUE(timer);
    GenericScreen* layout = hud->getLayout();
    EXPECT_EQ(timer->getLayerItem(0)->getParent(), layout->findGroup("suntimerlayer0"));
    EXPECT_EQ(timer->getLayerItem(1)->getParent(), layout->findGroup("suntimerlayer1"));
    std::set<std::string> faces;
    for (const GameTimerClass::Segment& segment : timer->getDataClass()->segments) {
        EXPECT_TRUE(app.theme->getSurface(segment.timerFace, true)) << segment.timerFace;
        faces.insert(segment.timerFace);
        for (const std::string& name : segment.rotateComponents) {
            EXPECT_TRUE(timer->getLayout()->findComponent(name)) << name;
        }
        if (!segment.sunImgAttach.empty()) {
            EXPECT_TRUE(timer->getLayout()->findComponent(segment.sunImgAttach)) << segment.sunImgAttach;
        }
    }
    EXPECT_EQ(faces.size(), 3u);

    // A minute's level runs out with the faces swinging over and the countdown firing.
    hud->startGameTimer(60.0f, 0.5f);
    hud->setTimerRunning(true);
    for (int frame = 0; frame < 60 * 61 && !hud->isTimeUp(); ++frame) {
        hud->advanceGameTimer(1.0f / 60.0f);
        hud->update(1.0f / 60.0f);
    }
    EXPECT_TRUE(hud->isTimeUp());
    EXPECT_EQ(timer->getFaceName(), "timerface_dusk");
    hud->resetGameTimer();
    for (float progress = 1.0f; progress >= 0.0f; progress -= 0.05f)
        timer->setProgress(progress);
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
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
    EXPECT_EQ(meter->getNormalSlots().size(), static_cast<size_t>(meter->getDataClass()->numStars));
    GenericScreen* screen = meter->getScreen();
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
    EXPECT_TRUE(app.theme->getMusic(meter->getDataClass()->music, key)) << "the frenzy's music";
    hud->update(0.1f);
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

TEST_P(HudScreensContent, TheRisingMultipliersEventBringsTheCrown)
{
    VornhelmHUDClass* hudClass = findDataItemAs<VornhelmHUDClass>("std");
    ASSERT_TRUE(hudClass);
    for (const std::string& name : {hudClass->scoreEventsOnScoreMult, hudClass->scoreEventsOnScoreMultReenable}) {
        auto* event = findDataItemAs<VornhelmScoringEventClass>(name);
        ASSERT_TRUE(event) << name;
        ASSERT_EQ(event->messages.size(), 1u) << name;
        EXPECT_EQ(event->messages[0].name, "show2xcrown") << name;
    }
    for (const std::string& name : {hudClass->scoreEventsOnScoreNormal, hudClass->scoreEventsOnScoreNormalUnenable})
        EXPECT_TRUE(findDataItemAs<VornhelmScoringEventClass>(name)) << name;
}

TEST_P(HudScreensContent, TheBubbleOfACompletedLevelBuilds)
{
    RefPtr<GenericScreen> bubble = new GenericScreen("config/screens/levelcompletebubble.xml", app.theme);
    auto* image = dynamic_cast<engine::Image*>(bubble->findComponent("bubbleImage"));
    ASSERT_TRUE(image && image->getSurface());
    EXPECT_TRUE(bubble->findTextItem("title"));
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

// The counting screens after a won level hold what the level's counts look
// up: the coin meter's bar image, its ends, the rank markers as rectangles
// with their lamps, the landing spot and the star; each has a button whose
// click reaches the count.
TEST_P(HudScreensContent, ThePostLevelScreensHoldWhatTheCountsLookUp)
{
    RefPtr<GenericScreen> time = new GenericScreen("config/screens/postleveltimecounter.xml", app.theme);
    EXPECT_TRUE(time->findTextItem("timestring"));
    EXPECT_TRUE(time->findGroup("stargrow"));
    RefPtr<GenericScreen> jackpot = new GenericScreen("config/screens/postleveljackpotcounter.xml", app.theme);
    EXPECT_TRUE(jackpot->findTextItem("jackpotstring"));
    EXPECT_TRUE(jackpot->findComponent("jackpotsplatattach"));
    RefPtr<GenericScreen> meter = new GenericScreen("config/screens/postlevelcoinmeter.xml", app.theme);
    auto* bar = dynamic_cast<engine::Image*>(meter->findComponent("countupbar"));
    ASSERT_TRUE(bar && bar->getSurface());
    EXPECT_EQ(meter->findComponent("barend")->getPosition().x - meter->findComponent("barstart")->getPosition().x,
              500.0f);
    for (const char* rank : {"copper", "silver", "gold"}) {
        EXPECT_TRUE(dynamic_cast<RectangleItem*>(meter->findComponent(rank))) << rank;
        EXPECT_TRUE(meter->findComponent(std::string("active") + rank)) << rank;
    }
    EXPECT_TRUE(meter->findComponent("coinland"));
    EXPECT_TRUE(meter->findGroup("stargrow"));
    for (GenericScreen* screen : {time.get(), jackpot.get(), meter.get()}) {
        screen->actionSignal.connect(this, &HudScreensContent::onAction);
        auto* button = dynamic_cast<ButtonBase*>(screen->findComponent(screen == meter.get() ? "goon" : "hurry"));
        ASSERT_TRUE(button);
        button->clicked(button);
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"hurry", "hurry", "goon"}));
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

INSTANTIATE_TEST_SUITE_P(Sources, HudScreensContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
