/*
 * Runs one level of play. The constructor pushes a private dataset, keeps the usable spawners and
 * every limiter, and enters the init state. startLevel then builds the screen and board, adds the
 * endpoint limiter and enters the intro state. update drives the music delay, the board fade, the
 * time-cell pass and the current state each frame. Most questions asked of the level go to the
 * current state object, with fixed answers when there is none. Cells, pots and coins report
 * through registries the level keeps; the destructor detaches the cells before clearing those
 * registries and popping the dataset.
 */
#include "source/game/gamelevel/GameLevel.h"

#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/Random.h"
#include "engine/StringUtil.h"
#include "resources/CoinFlip.h"
#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSetStack.h"
#include "source/data/MessageMap.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/game/FadingLevels.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/board/Direction.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IDynamicPathHost.h"
#include "source/game/board/IEnergyCell.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IKrakenCell.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/IPot.h"
#include "source/game/board/PathID.h"
#include "source/game/gamelevel/AutoCellLimiter.h"
#include "source/game/gamelevel/CellClassLookup.h"
#include "source/game/gamelevel/GameLevelStates.h"
#include "source/game/gamelevel/LevelBoardMaker.h"
#include "source/tools/VornhelmScene.h"
#include "ui/FadeOutTransition.h"
#include "ui/FadeTransition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

engine::Component* backgroundLayer()
{
    // Any missing step (app, scene or layer) yields null, and every caller checks for it.
    IVornhelmApp* app = getVornhelmApp();
    VornhelmScene* scene = app ? app->getScene() : nullptr;
    return scene ? scene->findLayer("background") : nullptr;
}

} // namespace

GameLevel::GameLevel(GameLevelClass* levelClass)
    : VornhelmClassInstance<GameLevelClass>(levelClass),
      initState(std::make_unique<LevelInitState>()),
      introState(std::make_unique<LevelIntroState>()),
      playState(std::make_unique<LevelPlayState>()),
      clickFrenzyState(std::make_unique<LevelClickFrenzyState>()),
      clickFrenzyCooldownState(std::make_unique<LevelClickFrenzyCooldownState>()),
      coolDownState(std::make_unique<LevelCoolDownState>()),
      timeCountState(std::make_unique<LevelTimeCountState>()),
      jackpotCountState(std::make_unique<LevelJackpotCountState>()),
      countMoneyState(std::make_unique<LevelCountMoneyState>()),
      doneState(std::make_unique<LevelDoneState>()),
      selfDestructState(std::make_unique<SelfDestructState>()),
      stateMachine(this)
{
    privateDataSet = new DataSet(kPrivateDataSetName, true);
    // Items added through addPrivateDataItem are found by lookups only while this set stays on the
    // stack, and the destructor removes it.
    getDataSetStack().push(privateDataSet.get(), "");
    // The jackpot count starts at the class's target and falls by one per accepted chest tap.
    jackpotCount = dataClass->jackpotTarget;
    for (const RefPtr<AutoCellSpawnerClass>& spawnerClass : dataClass->autoSpawners) {
        RefPtr<AutoCellSpawner> spawner = new AutoCellSpawner(spawnerClass.get());
        // A spawner is kept only if it has check classes and "min" above 0 or equalized classes,
        // so update never sees one that could not act.
        if (!spawner->isUsable())
            continue;
        spawner->setLevel(this);
        spawners.push_back(spawner);
    }
    // Limiters are kept whatever their lists.
    for (const RefPtr<AutoCellLimiterClass>& limiterClass : dataClass->cellLimiters) {
        RefPtr<AutoCellLimiter> limiter = new AutoCellLimiter(limiterClass.get());
        limiter->setLevel(this);
        limiters.push_back(limiter);
    }
    changeState(initState.get());
    // Marking now makes the first takeTimeSinceMark measure from construction.
    timeMark = elapsed;
    if (engine::Engine* engine = engine::getEngine())
        startTime = engine->getTicks();
    // Stays null when the dataset chain has no "timecell" class.
    timeCellClass = findCellClassQuietly("timecell");
}

GameLevel::~GameLevel()
{
    FadingLevels::remove(this);
    if (engine::Component* background = backgroundLayer())
        background->clearExcludeRect();
    removeFromScene();
    // Cells outlive the level in processors, effects and flights: they drop
    // their level before the registries and the board go, so that none of
    // them reports back to a level being taken apart.
    for (IGameCell* cell : GameCellSet(allCells))
        cell->forgetLevel();
    // The state machine leaves its state here, before the objects below are released and the
    // registries cleared.
    stateMachine.changeState(nullptr);
    playTipScreen = nullptr;
    levelScreen = nullptr;
    defaultLimiter = nullptr;
    specialPool = nullptr;
    board = nullptr;
    timeCells.clear();
    allCells.clear();
    pathCells.clear();
    energyCells.clear();
    krakens.clear();
    energyCellsByRank.clear();
    cellsByClass.clear();
    pendingCells.clear();
    frenzyRewardedCells.clear();
    announcedCells.clear();
    fadedComponents.clear();
    // The private set leaves the stack with the level: what the level put
    // there (a lost chest's "timecell") must not reach the next level.
    getDataSetStack().remove(privateDataSet.get());
    privateDataSet = nullptr;
}

// --- states ------------------------------------------------------------------------------------

GameLevel::LevelState* GameLevel::getCurrentState() const
{
    // The cast treats whatever the machine holds as a LevelState; changeState passes only
    // LevelState objects.
    return static_cast<LevelState*>(stateMachine.getCurrentState());
}

void GameLevel::changeState(LevelState* state)
{
    // Leaving to no state is not logged.
    if (state)
        if (engine::Engine* engine = engine::getEngine())
            engine->log("STATE level %s: %s\n", getLevelName().c_str(), state->getName());
    stateMachine.changeState(state);
}

std::string GameLevel::getLevelName() const
{
    return dataClass ? dataClass->levelName : std::string();
}

bool GameLevel::isFinished()
{
    LevelState* state = getCurrentState();
    // With no state the level counts as finished, play over and pausable, with cell activity
    // allowed.
    return state ? state->isFinished() : true;
}

bool GameLevel::isPlayOver()
{
    LevelState* state = getCurrentState();
    return state ? state->isPlayOver() : true;
}

bool GameLevel::allowsPause()
{
    LevelState* state = getCurrentState();
    return state ? state->allowsPause() : true;
}

bool GameLevel::isClickFrenzy()
{
    LevelState* state = getCurrentState();
    return state ? state->isClickFrenzy() : false;
}

bool GameLevel::isPlaying()
{
    // A click frenzy answers false even when the state says it is playing.
    if (isClickFrenzy())
        return false;
    LevelState* state = getCurrentState();
    return state ? state->isPlaying() : false;
}

bool GameLevel::allowsCellActivity()
{
    LevelState* state = getCurrentState();
    return state ? state->allowsCellActivity() : true;
}

void GameLevel::onFrenzyStarted()
{
    changeState(clickFrenzyState.get());
}

void GameLevel::onFrenzyEnded()
{
    changeState(clickFrenzyCooldownState.get());
}

void GameLevel::notifyGameState()
{
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->notifyLevelState();
}

// --- start --------------------------------------------------------------------------------------

void GameLevel::onHostGone()
{
    host = nullptr;
}

void GameLevel::setHost(ILevelHost* levelHost)
{
    // The old host's gone signal is disconnected first, so that host going later cannot clear the
    // new one.
    if (host)
        if (sigslot::signal0* gone = host->getHostGoneSignal())
            gone->disconnect(this);
    host = levelHost;
    if (host)
        if (sigslot::signal0* gone = host->getHostGoneSignal())
            gone->connect(this, &GameLevel::onHostGone);
}

void GameLevel::startLevel(ILevelHost* levelHost)
{
    setHost(levelHost);
    IVornhelmApp* app = getVornhelmApp();
    levelScreen = new GenericScreen(dataClass->levelLayoutFile, app ? app->getTheme() : nullptr);
    // A board made earlier is kept, but the pool lists are set again at each start.
    if (!board)
        board = LevelBoardMaker::make(*dataClass);
    board->setLevelPoolLists(dataClass->cellSpawningPools, dataClass->pathIdPools);
    LevelBoardMaker::hangLayers(*board, *levelScreen);
    if (auto* own = dynamic_cast<engine::Container*>(getSceneItem()))
        own->addChild(levelScreen.get());
    board->setBacking(levelScreen->findComponent("boardbacking", false));
    // The board starts fully transparent; update moves it toward fadeTarget.
    setBoardFade(0.0f);

    // The endpoints' limiter comes after the class's own limiters.
    defaultLimiter = new AutoCellLimiter(dataClass->desiredEndpoints, "normal");
    // This limiter has "max" = desiredEndpoints and converts to "normal". It has no check classes
    // until addCheckClass gives it some.
    defaultLimiter->setLevel(this);
    limiters.push_back(defaultLimiter);

    specialPool = getSpawningPool(dataClass->specialSpawningPool);
    // When timed the countdown holds seconds; otherwise it holds a path count stored as a float,
    // e.g. 12 paths becomes 12.0.
    specialCountdown = dataClass->specialSpawnPoolIsTimed ? dataClass->specialSpawnPoolInterval
                                                          : static_cast<float>(dataClass->specialSpawnPoolNumPaths);

    pathMeter = instantiateClassRefAs<PathLengthMeter>(dataClass->pathLengthMeterClass);
    if (pathMeter)
        if (engine::Container* attach = levelScreen->findGroup("midasmeterattach", false))
            if (engine::Component* item = pathMeter->getSceneItem())
                attach->addChild(item);

    // The flag is set only for the span of board->init.
    limitingSuspended = true;
    board->init(this);
    limitingSuspended = false;

    if (!dataClass->levelPlayTip.empty()) {
        playTipScreen = new GenericScreen(dataClass->levelPlayTip, app ? app->getTheme() : nullptr);
        playTipScreen->setTransitions(new FadeTransition(0.5f), new FadeOutTransition(0.5f));
    }
    musicName = dataClass->music;
    musicDelay = dataClass->musicDelay;
    for (const auto& [className, turns] : dataClass->cellCooldownTurns)
        if (CellClass* cellClass = findCellClassQuietly(className)) {
            cooldownLengths[cellClass] = turns;
            if (engine::Engine* engine = engine::getEngine())
                engine->log("%s cooldown: %d\n", className.c_str(), turns);
        }
    showScreenItem("frenzybacking", false, 0.0f);
    showScreenItem("normalbacking", true, 1.0f);
    changeState(introState.get());
}

// --- HUD ----------------------------------------------------------------------------------------

void GameLevel::attachHud(IVornhelmHud* attached)
{
    hud = attached;
    if (IVornhelmApp* app = getVornhelmApp())
        getMessageSignal("chesttapped", app->getMessageMap()).connect(this, &GameLevel::onChestTapped);
    if (!hud)
        return;
    hud->setJackpotChestEnabled(dataClass->useJackpotChest);
    hud->showJackpotCount(jackpotCount, false);
    if (sigslot::signal0* started = hud->getFrenzyStartedSignal())
        started->connect(this, &GameLevel::onFrenzyStarted);
    if (sigslot::signal0* ended = hud->getFrenzyEndedSignal())
        ended->connect(this, &GameLevel::onFrenzyEnded);
    if (hud->hasGameTimer())
        hud->startGameTimer(dataClass->levelTime, dataClass->bonusTimeBonusStarPct);
    // A negative coin goal reaches the HUD as 0.
    hud->setCoinGoal(std::max(0, dataClass->coinsToComplete));
}

void GameLevel::detachHud(IVornhelmHud* detached)
{
    if (IVornhelmApp* app = getVornhelmApp())
        getMessageSignal("chesttapped", app->getMessageMap()).disconnect(this);
    // Only the attached HUD's frenzy signals are dropped; another HUD passed in only loses the
    // chest connection.
    if (detached && detached == hud) {
        if (sigslot::signal0* started = hud->getFrenzyStartedSignal())
            started->disconnect(this);
        if (sigslot::signal0* ended = hud->getFrenzyEndedSignal())
            ended->disconnect(this);
        hud = nullptr;
    }
}

void GameLevel::onChestTapped()
{
    IVornhelmHud* current = hud;
    // Taps count only while the expected coins are below the goal.
    if (!current || current->getExpectedCoins() >= current->getCoinGoal())
        return;
    // The HUD decides whether the tap takes; the count falls only when it returns true.
    if (current->showJackpotCount(jackpotCount - 1, true))
        --jackpotCount;
}

IVornhelmHud* GameLevel::getGameHud() const
{
    if (hud)
        return hud;
    // Without an attached HUD the game manager's HUD is used.
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    return manager ? manager->getHud() : nullptr;
}

bool GameLevel::isTimed()
{
    IVornhelmHud* current = getGameHud();
    return dataClass->isTimed() && current && current->hasGameTimer();
}

// --- frame --------------------------------------------------------------------------------------

void GameLevel::update(float dt)
{
    elapsed += dt;
    // The delay counts down once. Music starts on the frame it first drops below 0, and a delay
    // already below 0 starts none here.
    if (musicDelay >= 0.0f) {
        musicDelay -= dt;
        if (musicDelay < 0.0f)
            if (IVornhelmApp* app = getVornhelmApp())
                app->setMusic(musicName);
    }
    if (boardFade != fadeTarget) {
        // No fade time is an instant fade (and no 0/0 on a frame of no time).
        const float fadeTime = dataClass->fadeTime;
        // With a fade time of 0.5 and dt 0.1 the step is 0.2, so 0 to 1 takes five frames. The min
        // stops the last step on the target exactly, which ends the fade.
        const float step = fadeTime > 0.0f ? std::fabs(dt / fadeTime) : 1.0f;
        const float distance = fadeTarget - boardFade;
        setBoardFade(boardFade + std::copysign(std::min(step, std::fabs(distance)), distance));
    }
    if (timeCellPassRequested && !timeCells.empty())
        runTimeCellPass();
    if (LevelState* state = getCurrentState())
        state->update(dt);
    // While the bounds are empty they are retried each frame. Re-setting the same fade then
    // applies an exclude rect built from the new bounds.
    if (boardBounds.isEmpty() && isCameraOnLand()) {
        computeBoardBounds();
        setBoardFade(boardFade);
    }
}

void GameLevel::runTimeCellPass()
{
    GameCellSet taken;
    // The swap empties timeCells so that busy cells can be put back for a later pass.
    taken.swap(timeCells);
    for (IGameCell* cell : taken) {
        if (!cell->isIdle()) {
            timeCells.insert(cell);
            continue;
        }
        // The extra count keeps the cell alive while its pot contents are replaced.
        RefPtr<IGameCell> keep = cell;
        IPathHost* pathHost = cell->asPathHost();
        ICellPathSegment* segment = pathHost ? pathHost->getActiveSegment() : nullptr;
        // A cell with no active segment gets the "default" path for its replacement.
        const PathID id = segment ? segment->getPathID() : PathID("invalid");
        IPotContents* contents = cell->asPotContents();
        IPot* pot = contents ? contents->getPot() : nullptr;
        IHostPot* hostPot = pot ? pot->asHostPot() : nullptr;
        // A cell outside a host pot leaves the set without any replacement.
        if (!hostPot)
            continue;
        IGameCell* made = spawnCell("bonuscell", "normal", isValidPathID(id) ? id.text() : "default");
        IPotContents* replacement = made ? made->asPotContents() : nullptr;
        // When the bonus cell cannot be made, the pot is simply emptied.
        if (replacement)
            hostPot->switchContentsNow(replacement);
        else
            pot->popContents();
    }
}

void GameLevel::setBoardFade(float fade)
{
    boardFade = fade;
    if (board)
        board->setAlpha(fade);
    if (engine::Component* group = findScreenItem("boardfadegroup"))
        group->setAlpha(fade);
    if (engine::Component* background = backgroundLayer()) {
        // The exclude rect is set once on reaching full fade and cleared once on dropping below
        // it; boundsApplied stops repeats each frame.
        if (fade >= 1.0f && !boundsApplied) {
            background->setExcludeRect(engine::Rect<int>(static_cast<int>(boardBounds.left),
                                                         static_cast<int>(boardBounds.top),
                                                         static_cast<int>(boardBounds.right),
                                                         static_cast<int>(boardBounds.bottom)));
            boundsApplied = true;
        } else if (fade < 1.0f && boundsApplied) {
            background->clearExcludeRect();
            boundsApplied = false;
        }
    }
    boardFadeChanged.emit(this, fade);
    // The sun wheel turns back with the board as it fades out at the end (the
    // coin count) and as the level goes; the chapter has let the level go
    // from the HUD by then.
    if ((fadingOut || getCurrentState() == selfDestructState.get()) && isTimed())
        if (IVornhelmHud* current = getGameHud())
            current->setTimerProgress(fade);
    // The building follows the fade, and fading out ends when the fade reaches 0.
    if (fadingOut) {
        if (host)
            host->setBuildingDarkness(fade, false, true);
        if (fade <= 0.0f)
            fadingOut = false;
    }
    // The loop runs over a copy, so the list can change while the components are faded.
    for (const RefPtr<engine::Component>& component : std::vector<RefPtr<engine::Component>>(fadedComponents))
        component->setAlpha(fade);
}

GameLevel::Bounds GameLevel::computeBoardBounds()
{
    // Without a "subtractbounds" group the bounds stay empty, and update retries the next frame.
    engine::Container* group = levelScreen ? levelScreen->findGroup("subtractbounds", false) : nullptr;
    engine::Component* cells = findScreenItem("boardcells");
    Bounds bounds;
    if (group) {
        const engine::Rect<float>& area = group->getBounds();
        const engine::Vector2<float> offset = cells ? cells->getPositionIn(nullptr) : engine::Vector2<float>();
        // Group bounds of (0,0,100,50) with the board cells at (20,30) give (20,30,120,80).
        bounds = {area.left + offset.x, area.top + offset.y, area.right + offset.x, area.bottom + offset.y};
    }
    boardBounds = bounds;
    return bounds;
}

void GameLevel::resetBoardBounds()
{
    // Emptying the bounds makes update compute them again once the camera is on land.
    boardBounds = Bounds();
    boundsApplied = false;
    if (engine::Component* background = backgroundLayer())
        background->clearExcludeRect();
}

void GameLevel::addFadedComponent(engine::Component* component)
{
    if (!component)
        return;
    // A component is listed once, and it takes the current fade at once, even when it is already
    // listed.
    if (std::find(fadedComponents.begin(), fadedComponents.end(), component) == fadedComponents.end())
        fadedComponents.push_back(component);
    component->setAlpha(boardFade);
}

void GameLevel::removeFadedComponent(engine::Component* component)
{
    std::erase(fadedComponents, component);
}

void GameLevel::dropPendingMusic()
{
    // The music name is dropped only outside play and once the delay has already run out.
    if (getCurrentState() != playState.get() && musicDelay < 0.0f)
        musicName.clear();
}

// --- mouse --------------------------------------------------------------------------------------

bool GameLevel::isCameraOnLand() const
{
    IVornhelmApp* app = getVornhelmApp();
    VornhelmScene* scene = app ? app->getScene() : nullptr;
    return scene && scene->getRegionDistance("land") <= 0.0f;
}

void GameLevel::onMouseDown(const engine::Vector2<int>& point, int button)
{
    // Mouse input reaches the state only while the camera is on land.
    if (!isCameraOnLand())
        return;
    if (LevelState* state = getCurrentState())
        state->onMouseDown(point, button);
}

void GameLevel::onMouseMove(const engine::Vector2<int>& point)
{
    if (!isCameraOnLand())
        return;
    if (LevelState* state = getCurrentState())
        state->onMouseMove(point);
}

void GameLevel::onMouseWheel(const engine::Vector2<int>& point, int delta)
{
    if (!isCameraOnLand())
        return;
    if (LevelState* state = getCurrentState())
        state->onMouseWheel(point, delta);
}

// --- screen -------------------------------------------------------------------------------------

engine::Component* GameLevel::findScreenItem(const std::string& name) const
{
    if (!levelScreen)
        return nullptr;
    // A component of that name wins over a group of the same name.
    if (engine::Component* item = levelScreen->findComponent(name, false))
        return item;
    return levelScreen->findGroup(name, false);
}

void GameLevel::showScreenItem(const std::string& name, bool visible, float alpha)
{
    engine::Component* item = findScreenItem(name);
    if (!item)
        return;
    // Setting the FLAG_VISIBLE mask hides the item and clearing it shows it, and interaction
    // follows visibility.
    if (visible)
        item->clearMaskFlags(engine::Component::FLAG_VISIBLE);
    else
        item->setMaskFlags(engine::Component::FLAG_VISIBLE);
    item->setInteractive(visible);
    item->setAlpha(alpha);
}

engine::Component* GameLevel::getFrenzyBacking()
{
    return findScreenItem("frenzybacking");
}

engine::Component* GameLevel::getNormalBacking()
{
    return findScreenItem("normalbacking");
}

void GameLevel::growStar()
{
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->startStarGrow(levelScreen ? levelScreen->findGroup("stargrow", false) : nullptr, false, 1.0f);
}

// --- answers ------------------------------------------------------------------------------------

std::string GameLevel::getBuildingTierName()
{
    return dataClass->buildingTierName;
}

std::string GameLevel::getPostLevelLayout()
{
    return dataClass->successPostLevelLayout;
}

bool GameLevel::isBoardQuiet()
{
    IVornhelmHud* current = hud;
    // The board counts as quiet only below the coin goal (or without a HUD), with nothing pending,
    // fully faded in and with no busy objects.
    const bool belowGoal = !current || current->getLyingCoins() < current->getCoinGoal();
    return belowGoal && boardQuiet && pendingCells.empty() && boardFade >= 1.0f && busyObjects.empty();
}

void GameLevel::setBusyObject(const void* object, bool busy)
{
    // Objects are held as a set: marking busy twice and idle once leaves the object idle.
    if (busy)
        busyObjects.insert(object);
    else
        busyObjects.erase(object);
}

std::string GameLevel::getStatsLine()
{
    std::map<int, int> counts = coinCounts;
    // Coin values 1 to 3 are always present, added as 0 when missing. For example, {1:4, 3:1}
    // gives counted 5, the counts 4 0 1 and the shares 80, 0 and 20 percent.
    for (int value : {1, 2, 3})
        counts.emplace(value, 0);
    int counted = 0;
    for (const auto& [value, count] : counts)
        counted += count;
    // The HUD's goal is used when a HUD is attached, else the class's.
    const int goal = hud ? hud->getCoinGoal() : dataClass->coinsToComplete;
    std::string line;
    char buffer[64];
    auto add = [&](const char* format, auto number) {
        std::snprintf(buffer, sizeof buffer, format, number);
        line += buffer;
    };
    add("%d\t", goal);
    add("%d\t", counted);
    for (const auto& [value, count] : counts)
        add("%d\t", count);
    // With nothing counted every share is 0.
    for (const auto& [value, count] : counts)
        add("%f\t", counted > 0 ? 100.0 * count / counted : 0.0);
    return line;
}

void GameLevel::getBuildingFunding(std::string& tierName, std::string& rankName, std::string& worldPointName,
                                   int& worldPoints)
{
    tierName = dataClass->buildingTierName;
    rankName = buildingFunding.rankName;
    worldPointName = buildingFunding.worldPointName;
    worldPoints = buildingFunding.worldPoints;
}

void GameLevel::getProhibitedTooltips(std::vector<std::string>& out)
{
    out.assign(dataClass->prohibitedTooltips.begin(), dataClass->prohibitedTooltips.end());
}

float GameLevel::takeTimeSinceMark()
{
    const float since = elapsed - timeMark;
    // Each call returns the seconds since the previous call and starts a new span.
    timeMark = elapsed;
    return since;
}

// --- board --------------------------------------------------------------------------------------

engine::Vector2<float> GameLevel::getMiddlePotPosition()
{
    return board ? board->getMiddlePotPosition() : engine::Vector2<float>();
}

ITooltipFocus* GameLevel::getMiddlePot()
{
    return board ? board->getMiddlePotObject() : nullptr;
}

void GameLevel::refreshBoardCells()
{
    if (board)
        board->refreshCells();
}

bool GameLevel::addPrivateDataItem(const std::string& key, IBaseDataItem* item)
{
    return privateDataSet->addItem(key, item);
}

CellSpawningPool* GameLevel::getSpawningPool(const std::string& name)
{
    CellSpawningPool* pool = board ? board->getSpawningPool(name) : nullptr;
    // A missing pool is fatal, and the pool found is tied to this level.
    if (!pool)
        engine::fatalError("Could not find Spawning Pool Instance \"%s\"!!", name.c_str());
    pool->setLevel(this);
    return pool;
}

CellSpawningPool* GameLevel::getOrCreateSpawningPool(const std::string& name, const std::string& poolClass)
{
    CellSpawningPool* pool = board ? board->getOrCreateSpawningPool(name, poolClass) : nullptr;
    if (!pool)
        engine::fatalError("Could not create Spawning Pool Instance \"%s\" of class\"%s\"!!", name.c_str(),
                           poolClass.c_str());
    pool->setLevel(this);
    return pool;
}

void GameLevel::collectSpawningPools(std::vector<CellSpawningPool*>& out)
{
    if (!board)
        return;
    for (const auto& [name, pool] : board->getSpawningPools())
        if (pool)
            out.push_back(pool.get());
}

int GameLevel::pickRandomPots(int count, std::vector<IPot*>& out, PotPredicate predicate, void* argument)
{
    if (!board)
        return 0;
    std::vector<IPot*> passing;
    // Pots failing the predicate are skipped, and a null predicate passes every pot.
    for (Gameboard::PotIterator it = board->potsBegin(); !it.atEnd(); ++it)
        if (IPot* pot = *it; pot && (!predicate || predicate(pot, argument)))
            passing.push_back(pot);
    int picked = 0;
    // Draws without repeats: asking for 5 pots when only 3 pass yields 3, and the return value
    // says how many.
    for (; picked < count && !passing.empty(); ++picked) {
        const std::size_t at = static_cast<std::size_t>(engine::rand()) % passing.size();
        out.push_back(passing[at]);
        passing.erase(passing.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return picked;
}

void GameLevel::registerSpawnPot(IPot* pot)
{
    if (!pot)
        return;
    auto file = [&](const std::string& tag) {
        std::vector<IPot*>& pots = spawnTagMap[tag];
        if (std::find(pots.begin(), pots.end(), pot) == pots.end())
            pots.push_back(pot);
    };
    // Every pot is filed under "__any" and under each of its tags, at most once per list.
    file("__any");
    for (const std::string& tag : pot->getSpawnTags())
        file(tag);
}

void GameLevel::onPotRemoved(IPot* pot)
{
    // A removed pot is dropped from every tag list.
    for (auto& [tag, pots] : spawnTagMap)
        std::erase(pots, pot);
}

Direction& GameLevel::getDefaultDirection(Direction& out)
{
    return out = Direction::down;
}

// --- cells --------------------------------------------------------------------------------------

void GameLevel::releaseAllCells()
{
    // Both broadcasts run over a copy of allCells, so a cell may leave the set while it is told.
    for (IGameCell* cell : GameCellSet(allCells))
        cell->setHeld(false);
}

void GameLevel::notifyAllCells()
{
    for (IGameCell* cell : GameCellSet(allCells))
        cell->onLevelBroadcast();
}

bool GameLevel::removeKraken(IGameCell* cell)
{
    return krakens.erase(cell) > 0;
}

void GameLevel::throwCoin(const std::string& coinType, int value, const engine::Vector2<float>& start)
{
    // The first kraken that wants a coin takes it and the HUD throws nothing; otherwise the HUD
    // throws the coin.
    for (IGameCell* cell : GameCellSet(krakens)) {
        IKrakenCell* kraken = cell ? cell->asKrakenCell() : nullptr;
        if (!kraken)
            engine::fatalError("Internal Kraken Set broken! NULL Kraken inserted!");
        if (kraken->wantsCoin()) {
            // The theme holds a coin type as its spinning animation, the
            // same the coin scale's flights show.
            RefPtr<engine::Container> coin = new engine::Container("Kraken Coin: " + coinType);
            CoinFlip::addSpinningCoin(coin.get(), coinType);
            coin->setPosition(start);
            kraken->suckCoin(coin.get());
            return;
        }
    }
    if (IVornhelmHud* current = getGameHud())
        current->throwCoin(coinType, value, start, 1.0f, "");
}

void GameLevel::addClassCount(const std::string& cellClass)
{
    // Names without a cell class are not counted.
    if (CellClass* found = findCellClassQuietly(cellClass))
        ++classCounts[found];
}

void GameLevel::removeClassCount(const std::string& cellClass)
{
    CellClass* found = findCellClassQuietly(cellClass);
    const auto it = found ? classCounts.find(found) : classCounts.end();
    // A count never falls below 0, and classes never counted stay absent.
    if (it != classCounts.end() && it->second > 0)
        --it->second;
}

// --- path-length meter --------------------------------------------------------------------------

void GameLevel::advancePathMeter()
{
    // Without a path-length meter, this and the meter calls below do nothing.
    if (pathMeter)
        pathMeter->advance();
}

void GameLevel::playPathMeterSound()
{
    if (pathMeter)
        pathMeter->replayDing();
}

void GameLevel::addPathMeterWatch(const void* object)
{
    if (pathMeter)
        pathMeter->addSinger(object);
}

void GameLevel::removePathMeterWatch(const void* object)
{
    if (pathMeter)
        pathMeter->removeSinger(object);
}
