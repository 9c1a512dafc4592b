/*
 * The bonus level's own logic: the constructor makes one instance of each state and the state
 * machine, startLevel builds the screen from the level class's layout and enters the intro state,
 * and update runs each frame to advance play time, the delayed music start, the fade and the
 * current state. The isFinished and isPlayOver queries forward to the current state. The fade
 * value is shared: setFade pushes it to the level's scene item, to the boardFadeChanged signal and
 * to every registered faded component. selfDestruct keeps the level alive through selfReference
 * and the engine's update signal until the fade reaches zero, and endFadeNow then lets it go.
 */
#include "source/game/bonuslevel/BonusLevel.h"

#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Surface.h"
#include "engine/UpdateContext.h"
#include "resources/CoinFlip.h"
#include "resources/ThemedImage.h"
#include "source/game/FadingLevels.h"
#include "source/game/ILevelHost.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/bonuslevel/BonusLevelStates.h"
#include "source/game/bonuslevel/BonusLevelThingySequence.h"
#include "source/tools/VornhelmScene.h"
#include "source/tools/MouseCursorMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

BonusLevel::BonusLevel(BonusLevelClass* levelClass)
    : VornhelmClassInstance<BonusLevelClass>(levelClass),
      introState(std::make_unique<LevelIntroState>()),
      fadeInState(std::make_unique<LevelFadeInState>()),
      readySetGoState(std::make_unique<BonusLevelReadySetGoState>()),
      playingState(std::make_unique<BonusLevelPlayingState>()),
      statusState(std::make_unique<BonusLevelStatusState>()),
      fadeOutState(std::make_unique<LevelFadeOutState>()),
      doneState(std::make_unique<BonusLevelDoneState>()),
      selfDestructState(std::make_unique<SelfDestructState>()),
      stateMachine(this)
{
    // Without an engine, startTime keeps its default of 0.
    if (engine::Engine* engine = engine::getEngine())
        startTime = engine->getTicks();
}

BonusLevel::~BonusLevel()
{
    // The fading list and the engine signal are left first, so neither can call into a level that
    // is half destroyed.
    FadingLevels::remove(this);
    if (engine::Engine* engine = engine::getEngine())
        engine->updateSignal.disconnect(this);
    setHost(nullptr);
    setBuildingDarken(false);
    if (hud)
        detachHud(hud);
    // This runs the current state's exit while the level's members are still intact. The states
    // themselves are destroyed later, with the members.
    stateMachine.changeState(nullptr);
    sequence = nullptr;
    fadedComponents.clear();
    removeFromScene();
    screen = nullptr;
}

// --- states ------------------------------------------------------------------------------------

BonusLevel::BonusLevelState* BonusLevel::getCurrentState() const
{
    return static_cast<BonusLevelState*>(stateMachine.getCurrentState());
}

void BonusLevel::changeState(BonusLevelState* state)
{
    // Only non-null states are logged, so the destructor's changeState(nullptr) is silent.
    if (state)
        if (engine::Engine* engine = engine::getEngine())
            engine->log("STATE bonuslevel %s: %s\n", getLevelName().c_str(), state->getName());
    stateMachine.changeState(state);
}

bool BonusLevel::isFinished()
{
    BonusLevelState* state = getCurrentState();
    // With no state (before startLevel, or after the destructor cleared it), the level counts as
    // finished and its play as over.
    return state ? state->isFinished() : true;
}

bool BonusLevel::isPlayOver()
{
    BonusLevelState* state = getCurrentState();
    return state ? state->isPlayOver() : true;
}

void BonusLevel::notifyState()
{
    // This is the skip path. The base state's onSkip does nothing, so only states that override it
    // react.
    if (BonusLevelState* state = getCurrentState())
        state->onSkip();
}

void BonusLevel::notifyGameState()
{
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->notifyLevelState();
}

// The float clickedResult is set when play ends. For example, with 30 thingies needed, 28 clicked
// fails and 30 succeeds.
bool BonusLevel::isSucceeded()
{
    // A round that had no sequence to play is lost whatever it needed.
    return !sequenceMissing && static_cast<float>(dataClass->thingiesNeeded) <= clickedResult;
}

// --- host and HUD ---------------------------------------------------------------------------------

void BonusLevel::setHost(ILevelHost* levelHost)
{
    // The old host's gone signal is disconnected before the new one is connected, so only the
    // current host can clear the pointer. Passing null just disconnects.
    if (host)
        if (sigslot::signal0* gone = host->getHostGoneSignal())
            gone->disconnect(this);
    host = levelHost;
    if (host)
        if (sigslot::signal0* gone = host->getHostGoneSignal())
            gone->connect(this, &BonusLevel::onHostGone);
}

IVornhelmHud* BonusLevel::getHud() const
{
    // A HUD attached explicitly takes precedence over the game manager's HUD.
    if (hud)
        return hud;
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    return manager ? manager->getHud() : nullptr;
}

void BonusLevel::attachHud(IVornhelmHud* attached)
{
    // The cursor request is keyed by this level, and detachHud withdraws it.
    hud = attached;
    if (IVornhelmApp* app = getVornhelmApp())
        if (MouseCursorMgr* cursors = app->getMouseCursorMgr())
            cursors->requestCursor(this, true, kCursorState);
    if (hud)
        hud->setJackpotChestEnabled(false);
}

void BonusLevel::detachHud(IVornhelmHud* detached)
{
    if (IVornhelmApp* app = getVornhelmApp())
        if (MouseCursorMgr* cursors = app->getMouseCursorMgr())
            cursors->requestCursor(this, false, kCursorState);
    // Detaching null or the current HUD clears it. Detaching any other HUD leaves hud as it is,
    // but the cursor request is withdrawn either way.
    if (!detached || detached == hud)
        hud = nullptr;
}

// --- start ------------------------------------------------------------------------------------------

void BonusLevel::startLevel(ILevelHost* levelHost)
{
    setHost(levelHost);
    IVornhelmApp* app = getVornhelmApp();
    // On a restart, the previous screen is unhooked from its parent before the RefPtr assignment
    // releases it.
    if (screen)
        if (engine::Container* parent = screen->getParent())
            parent->removeChild(screen.get());
    screen = new GenericScreen(dataClass->levelLayoutFile, app ? app->getTheme() : nullptr);
    if (auto* own = dynamic_cast<engine::Container*>(getSceneItem()))
        own->addChild(screen.get());

    // The result and message items start hidden. The status state later shows the congratulations
    // or fail item.
    for (const std::string* hidden : {&dataClass->congratsAttach, &dataClass->failAttach, &dataClass->readyAttach,
                                      &dataClass->setAttach, &dataClass->goAttach})
        showScreenItem(*hidden, false);
    for (const std::string* shown : {&dataClass->thingiesLeftImageAttach, &dataClass->titleTextAttach1,
                                     &dataClass->titleTextAttach2, &dataClass->clickedTextAttach})
        showScreenItem(*shown, true);
    // The count group stays hidden until the playing state shows it.
    showScreenItem(dataClass->thingiesLeftGroup, false);

    if (TextItem* title = screen->findTextItem(dataClass->titleTextAttach1, false))
        title->setString(dataClass->titleText1);
    if (TextItem* title = screen->findTextItem(dataClass->titleTextAttach2, false))
        title->setString(dataClass->titleText2);

    // Worked example: for a 64x32 surface the pivot becomes (64, 16).
    if (engine::Container* group = screen->findGroup(dataClass->thingiesLeftImageAttach, false)) {
        RefPtr<ThemedImage> image = new ThemedImage(dataClass->thingyImg);
        // A private copy, pivoted on the middle of its right edge, so the
        // image sits left of the count whatever the theme's pivot.
        if (engine::Surface* shared = image->getSurface()) {
            RefPtr<engine::Surface> copy = shared->clone();
            // If clone returns null, the image keeps the shared surface and its pivot.
            if (copy) {
                copy->setPivot(static_cast<float>(copy->getWidth()), copy->getHeight() * 0.5f);
                image->setSurface(copy.get());
            }
        }
        group->addChild(image.get());
    }

    // This may be null; showThingiesLeft checks for that before writing the count.
    thingiesLeftText = screen->findTextItem(dataClass->thingiesLeftTextItem, false);

    // A bonus level is never timed.
    if (IVornhelmHud* current = getHud())
        current->setTimerRunning(false);

    // update counts this delay down, and the playing state raises it to at least kMusicSoon.
    musicDelay = dataClass->musicDelay;
    fade = 0.0f;
    setFade(0.0f);
    // The fade target is still 0 here, so the board stays invisible until the fade-in state raises
    // the target.
    changeState(introState.get());
}

// --- frame ------------------------------------------------------------------------------------------

void BonusLevel::update(float dt)
{
    playTime += dt;
    // The music starts once, on the frame the delay drops below zero. dropPendingMusic's value of
    // 0.001 makes that the next frame.
    if (musicDelay > 0.0f) {
        musicDelay -= dt;
        if (musicDelay < 0.0f)
            if (IVornhelmApp* app = getVornhelmApp())
                app->setMusic(musicName);
    }
    if (fade != fadeTarget)
        stepFade(dt);
    if (BonusLevelState* state = getCurrentState())
        state->update(dt);
}

void BonusLevel::stepFade(float dt)
{
    // No fade time is an instant fade (and no 0/0 on a frame of no time).
    const float fadeTime = dataClass->fadeTime;
    // Worked example: with fadetime 0.5 and a 0.1 s frame, the step is 0.2, so a fade from 0 to 1
    // takes five frames.
    const float step = fadeTime > 0.0f ? std::fabs(dt / fadeTime) : 1.0f;
    const float distance = fadeTarget - fade;
    // copysign gives the direction and min keeps the step from overshooting. For example, fade
    // 0.9, target 1 and step 0.2 give exactly 1.0.
    setFade(fade + std::copysign(std::min(step, std::fabs(distance)), distance));
}

void BonusLevel::setFade(float value)
{
    fade = value;
    if (engine::Component* own = getSceneItem())
        own->setAlpha(value);
    // The signal is emitted before the faded components are updated.
    boardFadeChanged.emit(this, value);
    for (auto it = fadedComponents.begin(); it != fadedComponents.end();) {
        engine::Component* component = it->get();
        if (component->getRefCount() <= 1) {
            // Nobody shows it any more: it goes with the next scene update.
            component->setFlags(engine::Component::FLAG_DELETE_PENDING);
            // erase returns the next element, so the loop continues without skipping one.
            it = fadedComponents.erase(it);
            continue;
        }
        component->setAlpha(value);
        ++it;
    }
}

void BonusLevel::addFadedComponent(engine::Component* component)
{
    if (!component)
        return;
    // Duplicates are not checked, so a component added twice is held twice. std::erase in
    // removeFadedComponent drops every copy. The setFade call applies the current alpha at once.
    fadedComponents.push_back(component);
    setFade(fade);
}

void BonusLevel::removeFadedComponent(engine::Component* component)
{
    std::erase(fadedComponents, component);
}

void BonusLevel::setBusyObject(const void* object, bool busy)
{
    // Because this is a set, marking an object busy twice needs only one release. The board is
    // quiet once the set is empty.
    if (busy)
        busyObjects.insert(object);
    else
        busyObjects.erase(object);
}

// --- results ----------------------------------------------------------------------------------------

std::string BonusLevel::getStatsLine()
{
    if (!sequence)
        return "0\t0";
    char line[32];
    // Two ints of at most 11 characters each, plus a tab and the terminator, fit in 32 bytes.
    std::snprintf(line, sizeof line, "%d\t%d", sequence->getClickedCount(), sequence->getTotalCount());
    sequence = nullptr;
    return line;
}

void BonusLevel::getBuildingFunding(std::string& tierName, std::string& /*rankName*/,
                                    std::string& /*worldPointName*/, int& /*worldPoints*/)
{
    tierName = dataClass->buildingTierName;
}

// --- IBonusGameLevel --------------------------------------------------------------------------------

void BonusLevel::fireEventsAt(const engine::Vector2<float>& point)
{
    fireAt(dataClass->clickScoreEvent, point);
}

bool BonusLevel::isInPlayArea(const engine::Vector2<float>& point)
{
    const engine::Rect<int>& area = dataClass->clickBounds;
    // The sizes are computed in 64 bits so that extreme bounds cannot overflow. A zero width or
    // height means no bounds are set, and every point counts. An inverted rectangle gives a
    // negative product and then contains no point.
    const int64_t width = static_cast<int64_t>(area.right) - area.left;
    const int64_t height = static_cast<int64_t>(area.bottom) - area.top;
    if (width * height == 0)
        return true;
    // Out-of-range coordinates are outside every rectangle.
    if (!(std::fabs(point.x) < 2.0e9f) || !(std::fabs(point.y) < 2.0e9f))
        return false;
    // The cast truncates toward zero.
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    // The rectangle is half-open: right and bottom are excluded.
    return area.left <= x && x < area.right && area.top <= y && y < area.bottom;
}

// --- helpers ------------------------------------------------------------------------------------------

engine::Component* BonusLevel::findScreenItem(const std::string& name) const
{
    if (!screen || name.empty())
        return nullptr;
    // A component of that name is preferred; a group is the fallback.
    if (engine::Component* item = screen->findComponent(name, false))
        return item;
    return screen->findGroup(name, false);
}

void BonusLevel::showScreenItem(const std::string& name, bool visible)
{
    engine::Component* item = findScreenItem(name);
    if (!item)
        return;
    // FLAG_VISIBLE is a mask bit: setting it hides the item and clearing it shows it. Input
    // follows visibility, so hidden items take no clicks.
    if (visible)
        item->clearMaskFlags(engine::Component::FLAG_VISIBLE);
    else
        item->setMaskFlags(engine::Component::FLAG_VISIBLE);
    item->setInteractive(visible);
}

engine::Vector2<float> BonusLevel::screenPoint(float x, float y) const
{
    // With no screen, absolutePosition(null) is (0, 0) and the point is just (x, y).
    return absolutePosition(screen.get()) + engine::Vector2<float>(x, y);
}

engine::Vector2<float> BonusLevel::absolutePosition(const engine::Component* component)
{
    return worldOffsetOf(component);
}

void BonusLevel::fireAt(const std::string& names, const engine::Vector2<float>& point)
{
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->fireEvents(names, point, 0, std::string());
}

void BonusLevel::setBuildingDarken(bool on)
{
    IVornhelmApp* app = getVornhelmApp();
    if (VornhelmScene* scene = app ? app->getScene() : nullptr)
        scene->setDarken(on, kDarkenLayer);
}

// --- self-destruction ---------------------------------------------------------------------------------

void BonusLevel::selfDestruct()
{
    // A second call while already self-destructing does nothing, so the level is never added or
    // connected twice.
    if (getCurrentState() == selfDestructState.get())
        return;
    // The level now holds itself. Only endFadeNow releases this reference.
    selfReference = this;
    FadingLevels::add(this);
    // From here, frames arrive through the engine's update signal via onSelfDestructUpdate.
    if (engine::Engine* e = engine::getEngine())
        e->updateSignal.connect(this, &BonusLevel::onSelfDestructUpdate);
    changeState(selfDestructState.get());
}

void BonusLevel::endFadeNow()
{
    // This is also the path that cuts a fade short. It unhooks first, then releases the reference
    // last.
    FadingLevels::remove(this);
    if (engine::Engine* e = engine::getEngine())
        e->updateSignal.disconnect(this);
    // The last reference may go here: nothing of the level is touched after.
    RefPtr<BonusLevel> released = std::move(selfReference);
}

void BonusLevel::onSelfDestructUpdate(engine::UpdateContext* context)
{
    // A null context counts as a frame of zero time.
    onSelfDestructFrame(context ? context->timeStep : 0.0f);
}

void BonusLevel::onSelfDestructFrame(float dt)
{
    // Held for the frame: the state's update may let go of the level.
    RefPtr<BonusLevel> keep = this;
    // The target is pinned at 0 and the fade is stepped straight down, clamped at 0. For example,
    // with fadetime 0.5 and a 0.1 s frame, 1.0 reaches 0 in five frames, after which the state
    // releases the level.
    fadeTarget = 0.0f;
    if (fade > 0.0f) {
        const float fadeTime = dataClass->fadeTime;
        const float step = fadeTime > 0.0f ? std::fabs(dt / fadeTime) : 1.0f;
        setFade(std::max(0.0f, fade - step));
    }
    if (BonusLevelState* state = getCurrentState())
        state->update(dt);
}
