// The game manager's tooltip queue over small frame layouts: tooltips off,
// one shown at a time in turn, a focus that is not ready yet, the coin goal
// reached, closing by name, a tooltip dismissed before it showed and a
// focus that goes while tooltips still name it; on a
// scene with the manager's states: the pause a shown tooltip holds, the queue
// waiting while the camera is away from the land, and a tooltip ending under
// the quit dialog.
#include "source/data/CellClass.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/PotClass.h"
#include "source/data/VornhelmAppClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmSceneLayerClass.h"
#include "source/data/VornhelmTooltipBackgroundSetClass.h"
#include "source/data/VornhelmTooltipClass.h"
#include "source/game/VornhelmToolTip.h"
#include "source/game/board/CNormalPot.h"
#include "source/game/board/ITooltipFocus.h"
#include "source/game/gamestates/GameStates.h"
#include "source/game/gamestates/PauseState.h"
#include "source/game/gamestates/QuitConfirmState.h"
#include "source/game/hud/CoinScale.h"
#include "source/game/users/VornhelmUserData.h"
#include "source/tools/VornhelmScene.h"
#include "tests/source/game/GameMgrTestFixture.h"
#include "tests/support/game/TestCell.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

class ReadyFocus : public ITooltipFocus {
public:
    void setTooltip(IVornhelmTooltip* tooltip) override { held = tooltip; }
    void onTooltipShown(IVornhelmTooltip*) override {}
    void clearTooltip(IVornhelmTooltip* tooltip) override
    {
        if (held.get() == tooltip)
            held.reset();
    }
    engine::Vector2<float>& getTooltipPosition(engine::Vector2<float>& out) override
    {
        out = {300.0f, 200.0f};
        return out;
    }
    bool acceptsTooltip(IVornhelmTooltip*) override { return ready; }

    RefPtr<IVornhelmTooltip> held;
    bool ready = false;
};

class GameMgrTooltips : public testsupport::GameMgrTest {
protected:
    GameMgrTooltips()
    {
        dir.write("frame.xml", "<screen><group name='clientareaattach' x='10' y='10'/></screen>");
        dir.write("content.xml", "<screen/>");
        for (std::string* layout : {&frames->upperLeftLayout, &frames->upperRightLayout, &frames->lowerLeftLayout,
                                    &frames->lowerRightLayout})
            *layout = "frame.xml";
        addItem("frames", frames.get());
        appClass->screenDimensions = {800, 600};
        addItem("std", appClass.get());
        for (const char* name : {"first", "second", "third"}) {
            RefPtr<VornhelmTooltipClass> tip = new VornhelmTooltipClass;
            tip->name = name;
            tip->backgroundLayoutSet = "frames";
            tip->contentLayout = "content.xml";
            tip->fadeTime = 0.1f;
            tip->markSeen = {name};
            addItem(name, tip.get());
        }
        make();
    }
    std::string shownName() const
    {
        return manager->shownTooltip ? manager->shownTooltip->dataClass->name : std::string();
    }
    // The shown tooltip is closed with its "ok" and the queue moves on.
    void closeShown()
    {
        manager->shownTooltip->onButton("ok");
        manager->updateTooltips(0.0f);
    }

    RefPtr<VornhelmTooltipBackgroundSetClass> frames = new VornhelmTooltipBackgroundSetClass;
    RefPtr<VornhelmAppClass> appClass = new VornhelmAppClass;
};

TEST_F(GameMgrTooltips, WithTooltipsOffNothingIsQueued)
{
    managerClass->tooltipsAllowed = false;
    EXPECT_FALSE(manager->showTooltipsAt("first/ul", {10.0f, 10.0f}));
    EXPECT_TRUE(manager->tooltipQueue.empty());
}

TEST_F(GameMgrTooltips, QueuedTooltipsShowOneAfterTheOther)
{
    EXPECT_TRUE(manager->showTooltipsAt("first/ul,second/lr", {10.0f, 10.0f}));
    EXPECT_EQ(manager->tooltipQueue.size(), 2u);
    manager->updateTooltips(0.0f);
    EXPECT_EQ(shownName(), "first");
    EXPECT_TRUE(manager->shownTooltip->isShown());
    EXPECT_EQ(manager->tooltipQueue.size(), 1u);
    manager->updateTooltips(1.0f);
    EXPECT_EQ(shownName(), "first");
    closeShown();
    EXPECT_EQ(shownName(), "second");
    closeShown();
    EXPECT_EQ(shownName(), "");
    EXPECT_TRUE(manager->tooltipQueue.empty());
}

TEST_F(GameMgrTooltips, AFocusNotReadyLetsALaterTooltipShowFirst)
{
    ReadyFocus focus;
    EXPECT_TRUE(manager->showTooltipsFor("first", &focus));
    EXPECT_EQ(focus.held.get(), manager->tooltipQueue.front().get());
    manager->showTooltipsAt("second", {10.0f, 10.0f});
    manager->updateTooltips(0.0f);
    EXPECT_EQ(shownName(), "second");
    focus.ready = true;
    closeShown();
    EXPECT_EQ(shownName(), "first");
    EXPECT_EQ(manager->shownTooltip->getAnchor(), engine::Vector2<float>(300.0f, 200.0f));
}

TEST_F(GameMgrTooltips, OnceTheCoinGoalIsReachedQueuedTooltipsGo)
{
    hud->coinGoal = 10;
    hud->expectedCoins = 9;
    EXPECT_TRUE(manager->showTooltipsAt("first", {10.0f, 10.0f}));
    hud->expectedCoins = 10;
    EXPECT_FALSE(manager->showTooltipsAt("second", {10.0f, 10.0f}));
    manager->updateTooltips(0.0f);
    EXPECT_EQ(shownName(), "");
    EXPECT_TRUE(manager->tooltipQueue.empty());
}

TEST_F(GameMgrTooltips, ClosingByNameDismissesTheShownAndTheQueuedOnes)
{
    manager->showTooltipsAt("first,second/ur,third", {10.0f, 10.0f});
    manager->updateTooltips(0.0f);
    manager->closeTooltips("Second/ll");
    manager->closeTooltips("first");
    EXPECT_TRUE(manager->shownTooltip->isClosing());
    manager->updateTooltips(0.0f);
    EXPECT_EQ(shownName(), "third");
    EXPECT_TRUE(manager->tooltipQueue.empty());

    manager->showTooltipsAt("first", {10.0f, 10.0f});
    manager->dismissAllTooltips();
    manager->updateTooltips(0.0f);
    EXPECT_EQ(shownName(), "");
    EXPECT_TRUE(manager->tooltipQueue.empty());
}

TEST_F(GameMgrTooltips, ATooltipThePlayerHasSeenIsNotQueuedAndAShownOneIsMarkedSeen)
{
    VornhelmUserDataFactory factory;
    RefPtr<VornhelmUserData> player = new VornhelmUserData(nullptr, &factory);
    player->addSeenTooltip("first");
    app.userData = player.get();
    EXPECT_FALSE(manager->showTooltipsAt("First", {10.0f, 10.0f}));
    EXPECT_TRUE(manager->showTooltipsAt("first,second", {10.0f, 10.0f}));
    ASSERT_EQ(manager->tooltipQueue.size(), 1u);
    manager->updateTooltips(0.0f);
    EXPECT_EQ(shownName(), "second");
    EXPECT_EQ(player->getSeenTooltips().count("second"), 1u);
    app.userData = nullptr;
}

// A focus keeps one tooltip: a trigger of two keys for one focus leaves the
// first tooltip pointing at it while the focus holds the second. The real
// focus objects (a cell, a pot, the coin scale) go while the first waits in
// the queue or shows; every tooltip that names the going focus is dismissed,
// so nothing reaches back into it afterwards (under ASan the old queue read
// a freed focus here).
TEST_F(GameMgrTooltips, RegressionAQueuedTooltipNeverPointsAtAReleasedFocus)
{
    dir.write("scale.xml", "<screen><group name='tray' x='0' y='0'/><group name='bottom' x='0' y='200'/></screen>");
    RefPtr<CellClass> cellClass = new CellClass;
    cellClass->name = "normal";
    RefPtr<CoinScaleClass> scaleClass = new CoinScaleClass;
    scaleClass->name = "scale";
    scaleClass->layout = "scale.xml";
    scaleClass->trayGroup = "tray";
    scaleClass->trayLowerBound = "bottom";
    scaleClass->stacks.emplace_back();
    scaleClass->stacks.back().layoutAttach = "tray";

    struct Focus {
        RefPtr<engine::Object> object;
        ITooltipFocus* focus;
    };
    struct Kind {
        const char* name;
        std::function<Focus()> make;
    };
    const Kind kinds[] = {
        {"cell",
         [&] {
             RefPtr<testsupport::TestCell> cell = new testsupport::TestCell(cellClass.get());
             return Focus{cell, cell.get()};
         }},
        {"pot",
         [] {
             RefPtr<CNormalPot> pot = new CNormalPot(PotClass());
             return Focus{pot, pot.get()};
         }},
        {"coin scale",
         [&] {
             RefPtr<CoinScale> scale = new CoinScale(scaleClass.get());
             return Focus{scale, scale.get()};
         }},
    };
    for (const Kind& kind : kinds) {
        for (const bool shownFirst : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (shownFirst ? ", the first tooltip shown" : ", both queued"));
            Focus made = kind.make();
            ASSERT_TRUE(manager->showTooltipsFor("first,second", made.focus));
            ASSERT_EQ(manager->tooltipQueue.size(), 2u);
            if (shownFirst) {
                manager->updateTooltips(0.0f);
                ASSERT_EQ(shownName(), "first");
            }
            made = Focus{};  // the focus goes
            manager->updateTooltips(0.0f);
            if (manager->shownTooltip)
                closeShown();
            EXPECT_EQ(shownName(), "");
            EXPECT_TRUE(manager->tooltipQueue.empty());
        }
    }
}

// The same queue under the manager's own states, on a scene with the land,
// the sky and the tooltip layer, the manager playing.
class GameMgrTooltipsInPlay : public GameMgrTooltips {
protected:
    GameMgrTooltipsInPlay()
    {
        dir.write("quit.xml", "<screen/>");
        managerClass->inGameQuitConfirmDialog = "quit.xml";
        // The layers the manager fills.
        for (const char* layer : {"underfx", "splats", "fx", "hud", "main", "map", "journal", "tooltip"}) {
            sceneClass->addLayer(layer, new VornhelmSceneLayerClass, false);
            sceneClass->appendLayerOrder(layer);
        }
        sceneClass->addRegion("land", {0.0f, 0.0f});
        sceneClass->addRegion("sky", {0.0f, -600.0f});
        sceneClass->setDefaultRegion("land");
        scene = new VornhelmScene(sceneClass.get());
        scene->jumpToRegion("land");
        app.scene = scene.get();
        app.pushResult = true;
        registerGameStates();
        make();
        manager->changeState(manager->playState.get());
    }
    ~GameMgrTooltipsInPlay() override
    {
        manager = nullptr;
        VornhelmGameMgr::setStatesMaker(nullptr);
        app.scene = nullptr;
    }
    std::string stateName() const { return manager->getCurrentState()->name(); }
    const std::set<const void*>& pauseHolders() const
    {
        return dynamic_cast<gamestates::PauseState&>(*manager->pauseState).getHolders();
    }
    void closeShownInFrame()
    {
        manager->shownTooltip->onButton("ok");
        manager->update(0.0f);
    }

    RefPtr<VornhelmSceneClass> sceneClass = new VornhelmSceneClass;
    RefPtr<VornhelmScene> scene;
};

TEST_F(GameMgrTooltipsInPlay, AShownTooltipHoldsThePauseUntilItIsClosed)
{
    manager->showTooltipsAt("first", {10.0f, 10.0f});
    manager->update(0.0f);
    EXPECT_EQ(stateName(), "Pause");
    EXPECT_EQ(pauseHolders(), (std::set<const void*>{manager->shownTooltip.get()}));
    EXPECT_TRUE(manager->shownTooltip->getSceneItem()->isDescendantOf(scene->getLayer("tooltip")));
    manager->update(1.0f);
    EXPECT_EQ(stateName(), "Pause");
    closeShownInFrame();
    EXPECT_EQ(stateName(), "Play");
}

TEST_F(GameMgrTooltipsInPlay, TheNextTooltipShowsInTheSameFrameAndThePauseStaysBetweenThem)
{
    manager->showTooltipsAt("first,second", {10.0f, 10.0f});
    manager->update(0.0f);
    closeShownInFrame();
    EXPECT_EQ(shownName(), "second");
    EXPECT_EQ(stateName(), "Pause");
    EXPECT_EQ(pauseHolders(), (std::set<const void*>{manager->shownTooltip.get()}));
    closeShownInFrame();
    EXPECT_EQ(stateName(), "Play");
}

TEST_F(GameMgrTooltipsInPlay, WhileTheCameraIsAwayFromTheLandTheQueueWaits)
{
    manager->showTooltipsAt("first", {10.0f, 10.0f});
    scene->jumpToRegion("sky");
    manager->updateTooltips(0.0f);
    EXPECT_EQ(shownName(), "");
    scene->slideToRegion(1.0f, "land");
    manager->updateTooltips(0.0f);
    EXPECT_EQ(shownName(), "");
    scene->finishRegionTransition();
    manager->updateTooltips(0.0f);
    EXPECT_EQ(shownName(), "first");
}

// A tooltip that ran out while the quit dialog stood over its pause used to
// enter the pause a second time, over the dialog, and the game never came
// back from the dialog. The next tooltip waits for the dialog to go.
TEST_F(GameMgrTooltipsInPlay, RegressionATooltipEndingUnderTheQuitDialogLeavesThePauseBelowIt)
{
    manager->showTooltipsAt("first,second", {10.0f, 10.0f});
    manager->update(0.0f);
    manager->requestQuit();
    ASSERT_EQ(stateName(), "QuitConfirm");
    closeShownInFrame();
    EXPECT_EQ(stateName(), "QuitConfirm");
    EXPECT_EQ(shownName(), "");
    EXPECT_TRUE(pauseHolders().empty());

    dynamic_cast<gamestates::QuitConfirmState&>(*manager->quitConfirmState).onDone();  // "no"
    EXPECT_EQ(stateName(), "Pause");
    manager->update(0.0f);
    EXPECT_EQ(shownName(), "second");
    EXPECT_EQ(stateName(), "Pause");
    closeShownInFrame();
    EXPECT_EQ(stateName(), "Play");
}

} // namespace
