/*
 * Builds and runs the game's heads-up display from its data class. init loads the layout screen,
 * hooks its actions, and hangs the timer, coin scale, commenting character, click-frenzy meter and
 * jackpot chest into layout groups or scene layers. beginLevel and endLevel switch the per-level
 * parts, and update ticks each part and counts the shown score toward the game's score. Most other
 * methods forward to one part and do nothing, or return zero, false or null, when that part is
 * absent. A raised score multiplier waits for a one-shot "show2xcrown" message before showing the
 * crown and grill.
 */
#include "source/game/hud/VornhelmHUD.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/DataAccess.h"
#include "source/data/GameTimerClass.h"
#include "source/data/MessageMap.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"
#include "engine/FatalError.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/game/hud/ClickFrenzyMeter.h"
#include "source/game/hud/CoinScale.h"
#include "source/game/hud/CoinScaleStack.h"
#include "source/game/hud/JackpotChest.h"
#include "source/game/hud/MidasDude.h"
#include "source/game/hud/GameTimer.h"
#include "source/tools/VornhelmScene.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"
#include "source/game/RequiredLayoutItems.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Connected only while the multiplier is above 1. onShowCrown disconnects it after the first
// message.
constexpr const char* kShowCrownMessage = "show2xcrown";
constexpr const char* kScoreMultTooltip = "scoremult";
constexpr const char* kTapChestEvent = "tapchest";
constexpr const char* kChestTappedMessage = "chesttapped";

engine::Container* sceneLayer(const char* name)
{
    VornhelmScene* scene = gameScene();
    return scene ? dynamic_cast<engine::Container*>(scene->findLayer(name)) : nullptr;
}

// The game score rounded up to the next multiple of 10.
int64_t scoreTarget(int score)
{
    // For example, 1234 has remainder 4 and gives 1240, while 1240 stays 1240. A negative score
    // like -1234 has remainder -4 and gives -1230.
    const int64_t value = score;
    const int64_t rest = value % 10;
    return rest > 0 ? value + (10 - rest) : value - rest;
}

} // namespace

VornhelmHUD::VornhelmHUD(VornhelmHUDClass* hudClass) : VornhelmClassInstance<VornhelmHUDClass>(hudClass)
{
    // valid only records whether a data class was given. The other methods still read dataClass.
    valid = hudClass != nullptr;
}

VornhelmHUD::~VornhelmHUD()
{
    // The destructor undoes what init and setScoreMultiplier registered, and takes underHud out of
    // the scene layer that otherwise keeps it.
    if (MessageMap* map = appMessageMap())
        getMessageSignal(kShowCrownMessage, *map).disconnect(this);
    if (menuButton)
        if (engine::Scene* scene = engine::getScene())
            scene->revokeInputAlways(menuButton.get());
    if (layout)
        layout->actionSignal.disconnect(this);
    if (underHud)
        if (engine::Container* parent = dynamic_cast<engine::Container*>(underHud->getParent()))
            parent->removeChild(underHud.get());
}

// --- init -----------------------------------------------------------------------------------

void VornhelmHUD::init()
{
    IVornhelmApp* app = getVornhelmApp();
    layout = new GenericScreen(dataClass->layoutFile, app ? app->getTheme() : nullptr);
    layout->setModal(true, false, false, false);

    menuButton = layout->findComponent("menuBtn");
    // The menu button is put on the scene's always-input list, and the destructor revokes it.
    if (menuButton)
        if (engine::Scene* scene = engine::getScene())
            scene->allowInputAlways(menuButton.get());

    layout->hideElement("returnstring");
    layout->showElement("showbuildingstring");

    layout->actionSignal.connect(this, &VornhelmHUD::onLayoutAction);
    if (auto* item = dynamic_cast<engine::Container*>(getSceneItem()))
        item->addChild(layout.get());

    // The text shows the game's score at once.
    scoreText = layout->findTextItem("scoreboardtext");
    // 1234 is never a multiple of 10, so the first countScore cannot return early and always
    // writes the text. The huge time step then jumps straight to the capped target.
    shownScore = 1234;
    countScore(10000.0f);

    goalText = layout->findTextItem("goalText");

    if (!dataClass->gameTimerClass.empty()) {
        // A timer exists only when the data class names one, and its two layers go into named
        // layout groups.
        gameTimer = instantiateClassRefAs<GameTimer>(dataClass->gameTimerClass);
        if (gameTimer) {
            gameTimer->init();
            attachTimerLayer(0, "suntimerlayer0");
            attachTimerLayer(1, "suntimerlayer1");
        }
    }

    coinScale = instantiateClassRefAs<CoinScale>(dataClass->coinScaleClass);
    if (coinScale)
        if (engine::Container* attach = layout->findGroup("scaleattach"))
            attach->addChild(coinScale->getSceneItem());

    layout->hideElement("goaltextgroup");

    // The commenting character stands where the layout's "midasanimattach"
    // is, in a scene layer of his own.
    midas = instantiateClassRefAs<MidasDude>("std");
    if (midas) {
        midas->init();
        engine::Container* attach = layout->findGroup("midasanimattach");
        // The attach group's screen position is used, and a missing group gives the origin. The
        // character goes into his own scene layer, not into that group.
        const engine::Vector2<float> at = attach ? attach->getPositionIn(nullptr) : engine::Vector2<float>();
        if (engine::Container* layer = sceneLayer("midas"))
            layer->addChild(midas->getSceneItem());
        midas->setPosition(at);
    }

    underHud = new engine::Container("Under HUD Container");
    if (engine::Container* layer = sceneLayer("underhud"))
        layer->addChild(underHud.get());

    // The stars' things lie under the HUD, where they were on screen.
    if (RefPtr<engine::Component> stars = layout->findComponent("starstuff")) {
        // The screen position is read before the component is re-parented. Re-applying it under
        // underHud keeps the component where it was on screen.
        const engine::Vector2<float> at = stars->getPositionIn(nullptr);
        if (auto* parent = dynamic_cast<engine::Container*>(stars->getParent()))
            parent->removeChild(stars.get());
        underHud->addChild(stars.get());
        stars->setPosition(at);
    }

    frenzyMeter = instantiateClassRefAs<ClickFrenzyMeter>("std");
    if (frenzyMeter) {
        frenzyMeter->init();
        engine::Container* attach = layout->findGroup(RequiredLayoutItems::kFrenzyMeterAttach);
        // The meter cannot run without its attach group in the layout.
        if (!attach)
            engine::fatalError("NO CLICK FRENZY ATTACH!");
        attach->addChild(frenzyMeter->getSceneItem());
    }

    // The chest of untimed games, invisible until a level wants it; a timed
    // game has none, so the layout's chest pictures are hidden for good.
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    if (engine::Component* chestGroup = layout->findComponent(RequiredLayoutItems::kJackpotGroup)) {
        if (!(manager && manager->isTimedGame())) {
            jackpotChest = new JackpotChest;
            jackpotChest->init(layout.get());
            // Like the score's first count, a ten-second step is run at once so the chest starts
            // at its hidden target.
            jackpotChest->setVisibilityTarget(0.0f);
            jackpotChest->update(10.0f);
        } else {
            setItemOpacity(chestGroup, 0.0f);
        }
    }

    crown = layout->findComponent(dataClass->scoreMultCrownAttach);
    grill = layout->findComponent(dataClass->scoreMultScoreboardGrillAttach);
    // Crown and grill stay invisible until a raised multiplier is followed by the show-crown
    // message.
    setItemOpacity(crown.get(), 0.0f);
    setItemOpacity(grill.get(), 0.0f);
}

// --- levels ----------------------------------------------------------------------------------

void VornhelmHUD::beginLevel(IGameLevel* level)
{
    if (!level)
        return;
    // endLevel detaches the HUD from the level again.
    level->attachHud(this);
    if (midas)
        midas->reset();
    if (layout) {
        if (level->asNormalLevel())
            layout->showElement("goaltextgroup");
        else
            layout->hideElement("goaltextgroup");
    }
    if (goalText)
        goalText->setNumber(getCoinGoal(), std::string());
    // The state name is kept so endLevel switches off the same state that was switched on here.
    levelStateName = level->getMidasIdleState();
    setMidasStateActive(levelStateName, true);
    // A fully opaque crown means the multiplier is showing, so its tooltip is shown again at each
    // level start.
    if (crown && crown->getAlpha() == 1.0f)
        if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
            manager->showTooltipsAt(kScoreMultTooltip, centreOf(crown.get()));
    // Clearing the flag lets the meter show its tooltip again in the new level.
    if (frenzyMeter)
        frenzyMeter->tooltipShown = false;
}

void VornhelmHUD::endLevel(IGameLevel* level)
{
    if (layout)
        layout->hideElement("goaltextgroup");
    setMidasStateActive(levelStateName, false);
    if (level)
        level->detachHud(this);
    if (frenzyMeter)
        frenzyMeter->tooltipShown = false;
}

// --- frame -------------------------------------------------------------------------------------

void VornhelmHUD::update(float seconds)
{
    if (jackpotChest)
        jackpotChest->update(seconds);
    if (gameTimer)
        gameTimer->update(seconds);
    // Here the meter ticks only while the running flag is set and play is not paused.
    // updateFrenzyMeter ticks it regardless.
    if (frenzyMeter && frenzyMeterRunning) {
        IVornhelmGameMgr* manager = getVornhelmGameMgr();
        if (!manager || !manager->isPlayPaused())
            frenzyMeter->update(seconds);
    }
    if (coinScale)
        coinScale->update(seconds);
    if (midas)
        midas->update(seconds);
    countScore(seconds);
}

void VornhelmHUD::countScore(float seconds)
{
    if (!scoreText)
        return;
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    // Without a game manager the count heads toward 0.
    const int64_t target = scoreTarget(manager ? manager->getScore() : 0);
    if (target == shownScore)
        return;
    // The speed factor grows by one for each full 2000 points of gap. A 4500-point gap gives 3, so
    // big gaps count faster.
    const int64_t steps = (target - shownScore) / 2000 + 1;
    if (shownScore > target) {
        // Counting only goes upward. A lower score is shown at once, held inside the int range.
        shownScore = static_cast<int>(std::max<int64_t>(target, INT32_MIN));
    } else {
        // The step is computed in double and truncated. For example, shown 1000, target 1500,
        // speed 100 and 0.5 s give steps 1 and next 1050.
        const double next = static_cast<double>(shownScore) +
                            static_cast<double>(steps) * dataClass->pointCountSpeed * static_cast<double>(seconds);
        // The value is capped at the target, itself capped at INT32_MAX, so the count never
        // overshoots.
        shownScore = static_cast<int>(std::min<double>(static_cast<double>(std::min<int64_t>(target, INT32_MAX)),
                                                       std::trunc(next)));
    }
    scoreText->setString(formatScore(shownScore));
}

std::string VornhelmHUD::formatScore(int score)
{
    if (score == 0)
        return "0";
    // The value is widened so that negating INT32_MIN does not overflow.
    int64_t value = score;
    std::string sign;
    if (value < 0) {
        sign = "-";
        value = -value;
    }
    // The groups of three from the lowest up.
    int groups[8];
    // Any int has at most three groups below the leading one, so eight slots are enough.
    int count = 0;
    // For example, 1002003 stores groups 3 then 2 and leaves 1.
    while (value >= 1000) {
        groups[count++] = static_cast<int>(value % 1000);
        value /= 1000;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
    std::string text = sign + buffer;
    while (count > 0) {
        // Groups are written highest first, zero-padded to three digits, so 1002003 becomes
        // "1,002,003".
        std::snprintf(buffer, sizeof buffer, ",%03d", groups[--count]);
        text += buffer;
    }
    return text;
}

void VornhelmHUD::showContinues(int continues)
{
    if (!layout)
        return;
    TextItem* text = layout->findTextItem("continues");
    if (!text)
        return;
    text->setNumber(continues, std::string());
    // The splat events fire at the centre of "midassplatattach", and only when the continues text
    // exists.
    fireEventsAt(dataClass->continueSplat, layout->findComponent("midassplatattach"));
}

// --- the score multiplier --------------------------------------------------------------------

void VornhelmHUD::setScoreMultiplier(float multiplier, bool switched)
{
    const bool wasRaised = scoreMultiplier > 1.0f;
    scoreMultiplier = multiplier;
    const bool raised = scoreMultiplier > 1.0f;
    // Only crossing 1.0 acts. A change from 2 to 3 just stores the new value.
    if (raised == wasRaised)
        return;
    MessageMap* map = appMessageMap();
    // Any pending connection is dropped before reconnecting, so at most one connection exists.
    if (map)
        getMessageSignal(kShowCrownMessage, *map).disconnect(this);
    engine::Component* attach = layout ? layout->findComponent(dataClass->scoreMultScoreEventAttach) : nullptr;
    // Without the attach component nothing visible changes, though the new value is stored.
    if (!attach)
        return;
    if (raised) {
        // The crown is not shown here. It waits for the show-crown message, which calls
        // onShowCrown.
        if (map)
            getMessageSignal(kShowCrownMessage, *map).connect(this, &VornhelmHUD::onShowCrown);
        VornhelmScene* scene = gameScene();
        // A positive distance from the "land" region picks the re-enable events, just as a switch
        // does.
        const bool awayFromBoard = scene && scene->getRegionDistance("land") > 0.0f;
        fireEventsAt(switched || awayFromBoard ? dataClass->scoreEventsOnScoreMultReenable
                                               : dataClass->scoreEventsOnScoreMult,
                     attach);
    } else {
        fireEventsAt(switched ? dataClass->scoreEventsOnScoreNormalUnenable : dataClass->scoreEventsOnScoreNormal,
                     attach);
        setItemOpacity(crown.get(), 0.0f);
        setItemOpacity(grill.get(), 0.0f);
        if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
            manager->closeTooltips(kScoreMultTooltip);
    }
}

void VornhelmHUD::onShowCrown()
{
    // The connection is one-shot, so later messages do nothing until the multiplier is raised
    // again.
    if (MessageMap* map = appMessageMap())
        getMessageSignal(kShowCrownMessage, *map).disconnect(this);
    if (crown) {
        setItemOpacity(crown.get(), 1.0f);
        if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
            manager->showTooltipsAt(kScoreMultTooltip, centreOf(crown.get()));
    }
    // The grill is shown even when no crown component exists.
    setItemOpacity(grill.get(), 1.0f);
}

// --- actions -----------------------------------------------------------------------------------

void VornhelmHUD::onLayoutAction(const std::string& action)
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    if (!manager)
        return;
    IVornhelmChapter* chapter = manager->getCurrentChapter();
    if (action == "skiplevel") {
        if (chapter)
            chapter->skip();
    } else if (action == "ingamemenu") {
        manager->requestPause();
    } else if (action == "toggleshowbuilding") {
        // Without a chapter or a level there is nothing to show or hide.
        IGameLevel* level = chapter ? chapter->getCurrentLevel() : nullptr;
        if (level)
            level->setBoardFadeTarget(level->getBoardFade() == 1.0f ? 0.0f : 1.0f);
    }
}

// --- the commenting character ---------------------------------------------------------------

void VornhelmHUD::playMidasEvent(const std::string& event)
{
    // While a normal level's unlock processors are busy, the event is dropped, not kept for later.
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        if (IVornhelmChapter* chapter = manager->getCurrentChapter())
            if (IGameLevel* level = chapter->getCurrentLevel())
                if (INormalGameLevel* normal = level->asNormalLevel())
                    if (!normal->areUnlockProcessorsIdle())
                        return;
    queueEvent(event);
}

void VornhelmHUD::queueEvent(const std::string& event)
{
    // The signal fires for every queued event, even without the character.
    midasEventQueued.emit(event);
    const bool taken = midas && midas->queueEvent(event);
    // The character taps the chest through his "tapchest" visual; without
    // him (or when he does not take the hint) the chest is tapped at once.
    if (!taken && event == kTapChestEvent)
        if (IVornhelmApp* app = getVornhelmApp())
            dispatchNamedMessage(kChestTappedMessage, app->getMessageMap());
}

void VornhelmHUD::setMidasStateActive(const std::string& state, bool active)
{
    if (midas)
        midas->setStateActive(state, active);
}

void VornhelmHUD::setQuotesEnabled(bool enabled)
{
    if (midas)
        midas->setQuotesEnabled(enabled);
}

// --- the coin scale ------------------------------------------------------------------------------

void VornhelmHUD::throwCoin(const std::string& coinType, int value, const engine::Vector2<float>& start,
                            float flightTime, const std::string& animation)
{
    if (coinScale)
        coinScale->throwCoin(coinType, value, start, flightTime, animation);
}

void VornhelmHUD::throwAcid(const std::string& flight, const engine::Vector2<float>& start)
{
    if (coinScale)
        coinScale->throwAcid(flight, start);
}

int VornhelmHUD::getCoinGoal()
{
    return coinScale ? static_cast<int>(coinScale->getCoinGoal()) : 0;
}

int VornhelmHUD::getExpectedCoins()
{
    return coinScale ? static_cast<int>(coinScale->getCoinsExpected()) : 0;
}

void VornhelmHUD::setCoinScaleDebug(bool on)
{
    if (coinScale)
        coinScale->setDebug(on);
}

CoinFlip* VornhelmHUD::flipTopScaleCoin(const engine::Vector2<float>& target, float spinSpeed)
{
    return coinScale ? coinScale->flipTopCoin(target, spinSpeed) : nullptr;
}

bool VornhelmHUD::isCoinScaleBusy()
{
    return coinScale && coinScale->isBusy();
}

void VornhelmHUD::rebuildCoinScale()
{
    if (!coinScale)
        return;
    coinScale->createStacks();
    coinScale->markChanged();
    coinScale->update(0.0f);
}

void VornhelmHUD::setCoinGoal(int goal)
{
    if (coinScale)
        coinScale->setGoal(static_cast<float>(goal));
}

int VornhelmHUD::getLyingCoins()
{
    return coinScale ? static_cast<int>(coinScale->getCoinsOnScale()) : 0;
}

float VornhelmHUD::getCoinValueOnScale()
{
    return coinScale ? coinScale->getCoinValueOnScale() : 0.0f;
}

bool VornhelmHUD::takeScaleCoin(std::string& type, engine::Vector2<float>& position, int& value)
{
    // The stack is the one pickStackToEmpty names. The result is false when there is no scale, no
    // stack, or no top coin to take.
    CoinScaleStack* stack = coinScale ? coinScale->getStack(coinScale->pickStackToEmpty()) : nullptr;
    return stack && stack->takeTopCoin(type, position, value);
}

void VornhelmHUD::setCoinAcidActive(bool active)
{
    if (coinScale)
        coinScale->setStacksAcidActive(active);
}

void VornhelmHUD::clearCoinAcid()
{
    if (coinScale)
        coinScale->clearAcid();
}

// --- the jackpot chest ----------------------------------------------------------------------------

void VornhelmHUD::setFrozen(bool frozen, bool withEffect, bool force)
{
    if (jackpotChest)
        jackpotChest->setFrozen(frozen, withEffect, force);
}

bool VornhelmHUD::canTapChest()
{
    // An enabled, idle chest with a current state is tappable. A frozen one is tappable only on
    // its last break.
    if (!jackpotChest || !jackpotChest->isEnabled() || !jackpotChest->getCurrentState() || !jackpotChest->isIdle())
        return false;
    return !jackpotChest->isFrozen() || jackpotChest->getBreaksLeft() == 1;
}

bool VornhelmHUD::setJackpots(int count, bool tapped)
{
    if (!jackpotChest)
        return false;
    // No jackpot counts once the expected coins reach the goal, or while the chest is disabled.
    if ((coinScale && getExpectedCoins() >= getCoinGoal()) || !jackpotChest->isEnabled())
        return false;
    if (jackpotChest->isFrozen()) {
        // A frozen chest loses ice instead of counting, and the result stays false.
        jackpotChest->chipIce();
        return false;
    }
    // A count of zero or below loses the chest. A true result means the call was handled.
    if (count <= 0) {
        jackpotChest->lose();
        return true;
    }
    TextItem* text = layout ? layout->findTextItem("jackpots") : nullptr;
    if (!text)
        return true;
    if (tapped)
        jackpotChest->markTapped();
    text->setNumber(count, std::string());
    // The splat appears at the "jackpotgroup" item when the layout has one, otherwise at the count
    // text.
    engine::Component* splatAt = layout->findTextItem("jackpotgroup");
    spawnEffectAtComponent(splatAt ? splatAt : text, dataClass->jackpotSplat);
    return true;
}

void VornhelmHUD::dropChestLockPop()
{
    if (jackpotChest)
        jackpotChest->dropLockPop();
}

void VornhelmHUD::popChestLock()
{
    if (jackpotChest)
        jackpotChest->popLock();
}

void VornhelmHUD::openChest()
{
    if (jackpotChest)
        jackpotChest->open();
}

bool VornhelmHUD::isChestOpen()
{
    return jackpotChest && jackpotChest->isOpen();
}

void VornhelmHUD::setJackpotChestEnabled(bool enabled)
{
    if (!jackpotChest)
        return;
    jackpotChest->setEnabled(enabled);
    // The chest is reset after every enable change.
    jackpotChest->reset();
}

// --- the level timer ---------------------------------------------------------------------------

void VornhelmHUD::attachTimerLayer(int index, const char* groupName)
{
    engine::Container* group = layout ? layout->findGroup(groupName) : nullptr;
    if (!group) {
        // The layer stays out of the scene: the layout shows no such part.
        if (engine::Engine* e = engine::getEngine())
            e->log("HUD HAS NO \"%s\": THAT PART OF THE TIMER IS NOT SHOWN\n", groupName);
        return;
    }
    if (engine::Component* item = gameTimer->getLayerItem(index))
        group->addChild(item);
}

void VornhelmHUD::addFreezeTime(float seconds)
{
    if (gameTimer)
        gameTimer->addFreezeTime(seconds);
}

void VornhelmHUD::setTimerRunning(bool running)
{
    if (gameTimer)
        gameTimer->running = running;
}

void VornhelmHUD::startGameTimer(float levelTime, float bonusStep)
{
    if (!gameTimer)
        return;
    GameTimer& timer = *gameTimer;
    timer.bonusStep = bonusStep;
    // The threshold comes from the old elapsed and total, before reset. For example, total 60,
    // step 0.25 and elapsed 20 give span 15, floor(1.33)+1 = 2, and a threshold of 30.
    const float span = timer.total * bonusStep;
    if (timer.total > 0.0f && span > 0.0f)
        timer.nextBonusThreshold = (std::floor(timer.elapsed / timer.total / bonusStep) + 1.0f) * span;
    timer.reset(levelTime);
}

void VornhelmHUD::breakTimerFreeze()
{
    if (gameTimer)
        gameTimer->thaw();
}

bool VornhelmHUD::isTimerHurrying()
{
    return gameTimer && gameTimer->isHurrying();
}

float VornhelmHUD::advanceGameTimer(float seconds)
{
    if (!gameTimer)
        return 0.0f;
    GameTimer& timer = *gameTimer;
    // Time passes only while running, with no ice left and thawed, and stops at total. The result
    // is the fraction from 0 to 1.
    if (timer.running && timer.freezeTime <= 0.0f && timer.thawed)
        timer.elapsed = std::min(timer.total, timer.elapsed + seconds);
    return timer.total > 0.0f ? timer.elapsed / timer.total : 0.0f;
}

bool VornhelmHUD::isTimeUp()
{
    // A timer whose total is 0 is up from the start.
    return gameTimer && gameTimer->elapsed >= gameTimer->total;
}

void VornhelmHUD::resetGameTimer()
{
    if (gameTimer)
        gameTimer->startResetting();
}

std::string VornhelmHUD::describeTimer()
{
    if (!gameTimer)
        return "no timer";
    const GameTimer& timer = *gameTimer;
    std::string freeze = "thawed";
    // Ice time is rounded up, so 0.2 s reads "1 s of ice left".
    if (timer.freezeTime > 0.0f)
        freeze = "frozen, " + std::to_string(static_cast<int>(std::ceil(timer.freezeTime))) + " s of ice left";
    else if (!timer.thawed)
        freeze = "frozen until thawed";
    return "sun at " + std::to_string(static_cast<int>(timer.elapsed)) + " of " +
           std::to_string(static_cast<int>(timer.total)) + " s, " + (timer.running ? "running" : "stopped") + ", " +
           freeze;
}

float VornhelmHUD::getTimerTimeLeft()
{
    return gameTimer ? gameTimer->total - gameTimer->elapsed : 0.0f;
}

sigslot::signal0* VornhelmHUD::getTimerBonusSignal()
{
    // Null means there is no timer, so callers must check before connecting.
    return gameTimer ? &gameTimer->bonusReached : nullptr;
}

void VornhelmHUD::startTimerBonusCount()
{
    if (gameTimer)
        gameTimer->startBonusCount();
}

void VornhelmHUD::setTimerProgress(float progress)
{
    if (gameTimer)
        gameTimer->setProgress(progress);
}

// --- the click-frenzy meter ---------------------------------------------------------------------

void VornhelmHUD::addStar(float scale, float distance, const engine::Vector2<float>& start)
{
    if (frenzyMeter)
        frenzyMeter->addStar(scale, distance, start);
}

void VornhelmHUD::takeStar(const engine::Vector2<float>& start)
{
    if (frenzyMeter)
        frenzyMeter->takeStar(start);
}

void VornhelmHUD::fireFrenzyClickEvent(IGameCell* cell)
{
    if (frenzyMeter)
        frenzyMeter->fireFrenzyClickEvent(cell);
}

int VornhelmHUD::getFilledStars()
{
    // -1 means there is no meter, which is distinct from zero filled stars.
    return frenzyMeter ? frenzyMeter->getFilledCount() : -1;
}

void VornhelmHUD::setBoardIdle(bool idle)
{
    if (frenzyMeter)
        frenzyMeter->setBoardIdle(idle);
}

void VornhelmHUD::updateFrenzyMeter(float seconds)
{
    if (frenzyMeter)
        frenzyMeter->update(seconds);
}

sigslot::signal0* VornhelmHUD::getFrenzyStartedSignal()
{
    return frenzyMeter ? &frenzyMeter->frenzyStarted : nullptr;
}

sigslot::signal0* VornhelmHUD::getFrenzyEndedSignal()
{
    return frenzyMeter ? &frenzyMeter->frenzyEnded : nullptr;
}

void VornhelmHUD::setFrenzyLevelInPlay(bool inPlay)
{
    if (frenzyMeter)
        frenzyMeter->setLevelInPlay(inPlay);
}

void VornhelmHUD::onFrenzyClick()
{
    if (frenzyMeter)
        frenzyMeter->onFrenzyClick();
}

void VornhelmHUD::setFrenzyFastModeCountdown(float seconds)
{
    if (frenzyMeter)
        frenzyMeter->fastModeCountdown = seconds;
}

// --- helpers ---------------------------------------------------------------------------------------

engine::Vector2<float> VornhelmHUD::centreOf(engine::Component* component)
{
    if (!component)
        return {};
    const auto& bounds = component->getBounds();
    // Only non-empty bounds give a centre. Otherwise the component's screen position stands in.
    if (bounds.right > bounds.left && bounds.bottom > bounds.top)
        return {(bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f};
    return component->getPositionIn(nullptr);
}

void VornhelmHUD::setItemOpacity(engine::Component* item, float opacity)
{
    if (item)
        item->setAlpha(opacity);
}

void VornhelmHUD::fireEventsAt(const std::string& names, engine::Component* at)
{
    // An empty name list fires nothing. The whole list goes to the manager as one string.
    if (names.empty())
        return;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->fireEvents(names, centreOf(at), 0, std::string());
}
