/*
 * Drives the sun-wheel clock through three states held in a state machine: elapsing, bonus
 * counting and resetting. update turns frame time into fixed steps of kStep, and each step lets
 * the current state run and then advances the face swing. The level writes elapsed and running.
 * The elapsing state compares elapsed with each segment's end time, timeAlpha times total, to end
 * and start segments, while the bonus and reset states take elapsed from the progress passed to
 * setProgress. init must run before any other call, since it builds the layout, wheel and
 * interpolators the rest uses.
 */
#include "source/game/hud/GameTimer.h"

#include "engine/ClipPane.h"
#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/Surface.h"
#include "resources/Theme.h"
#include "source/data/MessageMap.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"
#include "source/game/RequiredLayoutItems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kGameTimerLocation = "GameTimer.cpp";
constexpr float kPi = 3.14159265f;
// Frost opacity gained on each frozen step; with kStep about 1/90 s, 60 steps (about 0.67 s) take
// it from 0 to the 1 that update clamps at.
constexpr float kFreezeFadePerStep = 0.016666668f;

// The swing of the face: a small shiver, a swing back, an overshoot and a
// settle; the value is a fraction of a half turn.
struct SwingKey {
    float time;
    float value;
    // Keys default to ease 0.04 and speed 0 on both sides; only the key at 0.445 s overrides them.
    float inEase = 0.04f;
    float inSpeed = 0.0f;
    float outEase = 0.04f;
    float outSpeed = 0.0f;
};

// Times run from 0 to 1.4 s, matching kSwingTime, and the last value is 1.0, which swingStep
// multiplies by kPi, so the wheel ends half a turn round.
const SwingKey kSwingKeys[] = {
    {0.0f, 0.0f},       {0.08f, -0.016f}, {0.16f, 0.016f},  {0.24f, -0.016f},
    {0.32f, 0.016f},    {0.445f, -0.2f, 0.1f, 0.0f, 0.1f, 0.5f},
    {0.82f, 1.06f},     {0.945f, 0.91f},  {1.153f, 1.02f},  {1.278f, 0.972f},
    {1.4f, 1.0f},
};

} // namespace

GameTimer::GameTimer(GameTimerClass* timerClass) : VornhelmClassInstance<GameTimerClass>(timerClass)
{
    // valid records whether a class was given; the segment list is copied into the timer.
    valid = timerClass != nullptr;
    if (timerClass)
        segments.assign(timerClass->segments.begin(), timerClass->segments.end());
    indicator = new KeyInterpolator<float>;
}

GameTimer::~GameTimer()
{
    // Disconnects the same two messages init connects, and only while the app's message map is
    // reachable.
    if (MessageMap* map = appMessageMap()) {
        getMessageSignal("levelcoolingdown", *map).disconnect(this);
        getMessageSignal("thawtimer", *map).disconnect(this);
    }
}

const GameTimerClass::Segment* GameTimer::segmentAt(int index) const
{
    // Out-of-range indices give null, including currentSegment once the last segment has ended;
    // every caller checks for it.
    return index >= 0 && index < segmentCount() ? &segments[static_cast<std::size_t>(index)] : nullptr;
}

// --- init ------------------------------------------------------------------------------------

void GameTimer::init()
{
    const char* name = dataClass->name.c_str();
    // The face size below reads the first segment, so a class without segments stops here.
    if (segments.empty())
        engine::fatalErrorAt(kGameTimerLocation, __LINE__, "GAME TIMER %s HAS NO SEGMENTS", name);

    IVornhelmApp* app = getVornhelmApp();
    Theme* theme = app ? app->getTheme() : nullptr;
    layout = new GenericScreen(dataClass->layout, theme);
    clipPane = new engine::ClipPane("Game Timer Clip");

    // Layer 0 is the clip pane holding the layout's layer0 group, so that group is cut to
    // clipperBounds each update; layer1, when present, replaces layer 1 outside the clip.
    setLayerCount(2);
    replaceLayerItem(0, clipPane.get());
    if (engine::Container* group = layout->findGroup("layer0"))
        clipPane->addChild(group);
    if (engine::Container* group = layout->findGroup("layer1"))
        replaceLayerItem(1, group);

    using Items = RequiredLayoutItems;
    // Every required item must exist before timeText and freezeImage are read below; text items
    // are looked up as text items, the rest as components.
    for (const Items::Item& item : Items::of(Items::User::GameTimer)) {
        const bool found = item.kind == Items::Kind::TextItem ? layout->findTextItem(item.name) != nullptr
                                                              : layout->findComponent(item.name) != nullptr;
        if (!found)
            engine::fatalErrorAt(kGameTimerLocation, __LINE__, "GAME TIMER %s NEEDS \"%s\"", name, item.name);
    }
    timeText = layout->findTextItem(Items::kTimeText);
    freezeImage = layout->findComponent(Items::kFreezeImage);

    // The wheel holds two faces, one upright over one upside down.
    engine::Surface* face = theme ? theme->getSurface(segments.front().timerFace, true) : nullptr;
    // The first segment's face sets the size and the wheel is twice as tall; with no theme, face
    // or engine the wheel stays unbuilt and drawFace returns at once.
    faceWidth = face ? face->getWidth() : 0;
    faceHeight = face ? face->getHeight() : 0;
    engine::Engine* e = engine::getEngine();
    if (e && faceWidth > 0 && faceHeight > 0) {
        wheelSurface = e->createSurface(faceWidth, faceHeight * 2);
        if (wheelSurface) {
            // The wheel turns about its middle, where the two faces meet.
            wheelSurface->setPivot(static_cast<float>(faceWidth) * 0.5f, static_cast<float>(faceHeight));
            // Fully transparent, so a half not yet drawn shows nothing.
            wheelSurface->fill(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
            wheelContext = e->createDrawContext(wheelSurface.get());
        }
    }
    sunWheel = layout->findComponent("sunwheel");
    if (sunWheel && wheelSurface)
        sunWheel->setImage(wheelSurface.get());

    for (const SwingKey& key : kSwingKeys)
        swing.addKey(InterpolatorKey<float>(key.time, key.value, key.inEase, key.inSpeed, key.outEase, key.outSpeed));

    // The swing plays forward once over kSwingTime and then stops; setFace rewinds it whenever the
    // face changes.
    swingDriver.setDuration(kSwingTime);
    swingDriver.direction = 1;
    swingDriver.mode = TimeDriver::STOP;
    swingDriver.time = 0.0f;
    // Entering the elapsing state resets the segments, which draws the current face and starts a
    // swing. swingStep(10) then runs that swing past its 1.4 s end at once, leaving the face
    // upright and the wheel unturned.
    changeState(&timeElapsingState);
    reset(10.0f);
    swingStep(10.0f);
    running = false;

    if (MessageMap* map = appMessageMap()) {
        getMessageSignal("levelcoolingdown", *map).connect(this, &GameTimer::onLevelCoolingDown);
        getMessageSignal("thawtimer", *map).connect(this, &GameTimer::onThawMessage);
    }
}

// --- the level's calls -----------------------------------------------------------------------

void GameTimer::reset(float totalSeconds)
{
    total = totalSeconds;
    changeState(&timeElapsingState);
    running = false;
}

void GameTimer::addFreezeTime(float seconds)
{
    // The frost fades in again from zero only when no freeze time was left; adding time to a
    // running freeze keeps its opacity.
    if (freezeTime <= 0.0f)
        freezeOpacity = 0.0f;
    thawed = false;
    // Negative leftovers count as zero: with -0.005 s left, adding 5 gives 5, not 4.995.
    freezeTime = seconds + std::max(0.0f, freezeTime);
}

void GameTimer::thaw()
{
    // Runs once per freeze: not while freeze time remains, and not again once thawed;
    // addFreezeTime clears thawed for the next freeze.
    if (freezeTime > 0.0f || thawed)
        return;
    freezeOpacity = 0.0f;
    thawed = true;
    IVornhelmApp* app = getVornhelmApp();
    if (!app)
        return;
    app->playSound("timerfreezebreak", 1.0f, 1.0f);
    engine::Component* item = getLayerItem(1);
    engine::Vector2<float> at = item ? item->getPositionIn(nullptr) : engine::Vector2<float>();
    // The debris appears 30 units above layer 1's absolute position, or above the origin when that
    // layer is missing.
    at.y -= 30.0f;
    app->spawnEffectAt("icedebris", at);
}

void GameTimer::startBonusCount()
{
    changeState(&bonusCountingState);
}

void GameTimer::startResetting()
{
    changeState(&resettingState);
}

void GameTimer::setProgress(float progress)
{
    if (GameTimerState* state = getCurrentState())
        state->setProgress(progress);
}

bool GameTimer::isHurrying() const
{
    // Example: total 90, warningTime 10 and elapsed 81 leave 9 seconds, which counts as hurrying;
    // outside the elapsing state the result is false.
    return isElapsing() && total - elapsed < dataClass->warningTime;
}

void GameTimer::onLevelCoolingDown()
{
    running = false;
}

void GameTimer::onThawMessage()
{
    thaw();
}

// --- frame -----------------------------------------------------------------------------------

void GameTimer::update(float seconds)
{
    // The clip bounds are applied again every frame from the class's clipperBounds, as left, top,
    // right and bottom.
    const engine::Rect<int>& clip = dataClass->clipperBounds;
    if (clipPane)
        clipPane->setLocalBounds(static_cast<float>(clip.left), static_cast<float>(clip.top),
                                 static_cast<float>(clip.right), static_cast<float>(clip.bottom));

    // Fixed steps: a 0.025 s frame makes two steps of kStep and leaves about 0.0028 s for the next
    // frame; the strict comparison also keeps exactly one step's worth waiting.
    accumulator += seconds;
    while (accumulator > kStep) {
        // A finished timer runs no state steps, so timeUp is emitted only on the step that
        // finishes; the swing keeps playing.
        if (!finished)
            if (GameTimerState* state = getCurrentState())
                state->step();
        swingStep(kStep);
        accumulator -= kStep;
    }

    if (timeText) {
        IVornhelmApp* app = getVornhelmApp();
        // The text is unmasked only when the app's timer-text option is on and the state allows
        // it; the elapsing state allows it only while at least warningTime remains.
        if (app && app->isTimerTextOn() && timeTextAllowed)
            timeText->clearMaskFlags(engine::Component::FLAG_VISIBLE);
        else
            timeText->setMaskFlags(engine::Component::FLAG_VISIBLE);
        // Whole seconds rounded up: 12.3 s left shows 13.
        timeText->setTime(static_cast<int>(std::ceil(total - elapsed)), false);
    }
    if (freezeImage)
        freezeImage->setAlpha(std::clamp(freezeOpacity, 0.0f, 1.0f));
}

// --- segments ----------------------------------------------------------------------------------

void GameTimer::setComponentsShown(const std::set<std::string>& names, bool shown)
{
    if (!layout)
        return;
    for (const std::string& name : names) {
        if (shown)
            layout->showElement(name);
        else
            layout->hideElement(name);
    }
}

void GameTimer::showSegmentItems()
{
    // Hides every segment's rotating components and shows every segment's sun attachment;
    // endSegment masks each attachment again as its segment ends.
    for (const GameTimerClass::Segment& segment : segments) {
        setComponentsShown(segment.rotateComponents, false);
        if (layout)
            layout->showElement(segment.sunImgAttach);
    }
}

void GameTimer::resetSegments()
{
    elapsed = 0.0f;
    accumulator = 0.0f;
    finished = false;
    indicatorRotation = segments.empty() ? 0.0f : segments.front().rotationMark;
    // Setting this one above the warning time makes the warning second itself the first one sent:
    // warningTime 5 gives 6, and 4.99 s left rounds up to 5, which fires.
    lastCountedSecond = static_cast<int>(dataClass->warningTime + 1.0f);
    for (const GameTimerClass::Segment& segment : segments)
        setComponentsShown(segment.rotateComponents, false);
    currentSegment = 0;
    if (segments.empty()) {
        finished = true;
        return;
    }
    // The first segment only marks the start: it ends at once.
    endSegment();
    // With a single segment, ending it leaves currentSegment at 1, equal to the count, so the
    // timer finishes at once and the face comes from min(1, 0), the only segment.
    if (currentSegment < segmentCount())
        startSegment();
    else
        finished = true;
    applyIndicatorRotation();
    if (const GameTimerClass::Segment* segment = segmentAt(std::min(currentSegment, segmentCount() - 1)))
        setFace(segment->timerFace);
}

void GameTimer::endSegment()
{
    const GameTimerClass::Segment* segment = segmentAt(currentSegment);
    if (!segment)
        return;
    // The explode event fires at the attachment's absolute position, or at layer 0's when the
    // layout lacks the attachment.
    engine::Component* attach = layout ? layout->findComponent(segment->sunImgAttach) : nullptr;
    if (!segment->explodeEvent.empty())
        if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
            manager->fireEvents(segment->explodeEvent, attach ? attach->getPositionIn(nullptr) : sceneAnchor(), 0,
                                std::string());
    if (attach)
        attach->setMaskFlags(engine::Component::FLAG_VISIBLE);
    // The last segment keeps its rotating components shown after it ends.
    if (currentSegment + 1 < segmentCount())
        setComponentsShown(segment->rotateComponents, false);
    ++currentSegment;
}

void GameTimer::startSegment()
{
    const GameTimerClass::Segment* segment = segmentAt(currentSegment);
    if (!segment)
        return;
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    if (!segment->tooltip.empty() && manager)
        manager->showTooltipsAt(segment->tooltip, sceneAnchor());
    playSounds(segment->sounds);
    // The keys run from the current rotation, placed just before the current elapsed time, to the
    // segment's mark at its end time: with total 120 and timeAlpha 0.5 the mark is reached at
    // elapsed 60.
    setIndicatorKeys(elapsed - 0.0001f, segment->timeAlpha * total, segment->rotationMark);
    setComponentsShown(segment->rotateComponents, true);
    setFace(segment->timerFace);
    IVornhelmHud* hud = manager ? manager->getHud() : nullptr;
    // A segment without a midas state leaves the previous one active; a new one replaces the old,
    // which is switched off first.
    if (!segment->midasState.empty()) {
        if (hud && !midasState.empty())
            hud->setMidasStateActive(midasState, false);
        midasState = segment->midasState;
        if (hud)
            hud->setMidasStateActive(midasState, true);
    }
    if (!segment->midasEvent.empty() && hud)
        hud->queueEvent(segment->midasEvent);
}

void GameTimer::setIndicatorKeys(float fromTime, float toTime, float toMark)
{
    // Each call replaces the whole path with exactly two keys.
    indicator->clear();
    indicator->addKey(InterpolatorKey<float>(fromTime, indicatorRotation, 0.0f, 1.0f, 0.0f, 1.0f));
    indicator->addKey(InterpolatorKey<float>(toTime, toMark, 0.0f, 1.0f, 0.0f, 1.0f));
}

void GameTimer::applyIndicatorRotation()
{
    // With no keys the rotation stays as it is; after the last segment has ended, segmentAt gives
    // null and only indicatorRotation is updated.
    if (indicator->getKeyCount() > 0)
        indicatorRotation = indicator->valueAt(elapsed);
    const GameTimerClass::Segment* segment = segmentAt(currentSegment);
    if (!segment || !layout)
        return;
    for (const std::string& name : segment->rotateComponents)
        if (engine::Component* component = layout->findComponent(name))
            component->setRotation(indicatorRotation);
}

engine::Vector2<float> GameTimer::sceneAnchor()
{
    engine::Component* item = getLayerItem(0);
    return item ? item->getPositionIn(nullptr) : engine::Vector2<float>();
}

// --- the face swing ----------------------------------------------------------------------------

void GameTimer::setFace(const std::string& face)
{
    // An unchanged face neither redraws nor restarts the swing.
    if (face == faceName)
        return;
    faceName = face;
    // The new face goes upside down into the lower half while the upper half keeps the old one;
    // the swing restarts from 0 to turn the new face up.
    drawFace(face, true);
    swingDriver.time = 0.0f;
    swingDriver.direction = 1;
}

void GameTimer::drawFace(const std::string& face, bool flipped)
{
    if (!wheelContext)
        return;
    IVornhelmApp* app = getVornhelmApp();
    Theme* theme = app ? app->getTheme() : nullptr;
    engine::Surface* surface = theme ? theme->getSurface(face, true) : nullptr;
    if (!surface)
        return;
    wheelContext->pushState();
    if (flipped) {
        // Upside down in the lower half, so that half a turn brings it up.
        wheelContext->setOrigin(static_cast<float>(faceWidth), static_cast<float>(faceHeight * 2));
        wheelContext->getState().scale = {-1.0f, -1.0f};
    } else {
        wheelContext->setOrigin(0.0f, 0.0f);
        wheelContext->getState().scale = {1.0f, 1.0f};
    }
    const engine::Rect<int> area{0, 0, surface->getWidth(), surface->getHeight()};
    wheelContext->blit(surface, &area, 0.0f, 0.0f);
    wheelContext->popState();
}

void GameTimer::swingStep(float seconds)
{
    // An idle swing (direction 0) leaves the wheel's rotation alone.
    if (swingDriver.direction == 0)
        return;
    swingDriver.update(seconds);
    if (sunWheel)
        sunWheel->setRotation(swing.valueAt(swingDriver.time) * kPi);
    // At the end the face is redrawn upright in the upper half and the wheel is set back to the
    // value at 0 s, which is 0. The picture does not jump, because the lower face turned half a
    // turn looks the same as the upright upper one.
    if (swingDriver.direction == 0 || swingDriver.time >= swingDriver.duration) {
        swingDriver.time = 0.0f;
        swingDriver.direction = 0;
        drawFace(faceName, false);
        if (sunWheel)
            sunWheel->setRotation(swing.valueAt(0.0f) * kPi);
    }
}

// --- TimeElapsing ------------------------------------------------------------------------------

void GameTimer::TimeElapsingState::enter()
{
    GameTimer* timer = getOwner();
    // Hides the time text until a step finds warningTime or more left; resetSegments also zeroes
    // elapsed and the accumulator.
    timer->timeTextAllowed = false;
    timer->showSegmentItems();
    timer->resetSegments();
    timer->freezeOpacity = 0.0f;
    timer->elapsed = 0.0f;
}

void GameTimer::TimeElapsingState::step()
{
    GameTimer* timer = getOwner();
    // The clock holds while freeze time remains, and after it runs out until thaw() is called. The
    // frost fades in and freezeTime keeps falling below zero, which addFreezeTime then treats as
    // zero.
    if (timer->freezeTime > 0.0f || !timer->thawed) {
        timer->freezeOpacity += kFreezeFadePerStep;
        timer->freezeTime -= kStep;
        return;
    }
    if (!timer->running)
        return;
    timer->freezeOpacity = 0.0f;
    // Ends every segment whose end time, timeAlpha × total, elapsed has passed, so a large jump in
    // elapsed can end several segments in one step; ending the last one sets finished.
    while (!timer->finished) {
        const GameTimerClass::Segment* segment = timer->segmentAt(timer->currentSegment);
        if (!segment || !(segment->timeAlpha * timer->total < timer->elapsed))
            break;
        timer->endSegment();
        if (timer->currentSegment < timer->segmentCount())
            timer->startSegment();
        else
            timer->finished = true;
    }
    if (timer->finished) {
        timer->timeUp.emit();
        return;
    }
    timer->applyIndicatorRotation();
    const GameTimerClass& data = *timer->dataClass;
    const float remaining = timer->total - timer->elapsed;
    if (remaining >= data.warningTime) {
        timer->timeTextAllowed = true;
        return;
    }
    timer->timeTextAllowed = false;
    // One event per whole second: the rounded-up time left must drop below the last second sent.
    // After sending 5, 4.2 s left still gives 5 and nothing fires; 3.9 s gives 4.
    const int second = static_cast<int>(std::ceil(remaining));
    if (second >= timer->lastCountedSecond)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%i", second);
    engine::Component* attach = timer->layout ? timer->layout->findComponent("splatattach") : nullptr;
    // Without a "splatattach" component the event fires at the layout's own position.
    if (!attach)
        attach = timer->layout.get();
    const engine::Vector2<float> at = attach ? attach->getPositionIn(nullptr) : engine::Vector2<float>();
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->fireEvents(remaining <= data.superWarningTime ? data.superCountdownEvent : data.countdownEvent, at,
                            0, text);
    timer->lastCountedSecond = second;
}

// --- BonusCounting -----------------------------------------------------------------------------

void GameTimer::BonusCountingState::enter()
{
    GameTimer* timer = getOwner();
    timer->timeTextAllowed = false;
    // The next threshold is the first multiple of total × bonusStep above elapsed: total 100,
    // bonusStep 0.1 and elapsed 37 give a span of 10 and a threshold of 40. With a zero total or
    // span the old threshold stays.
    const float span = timer->total * timer->bonusStep;
    if (timer->total > 0.0f && span > 0.0f)
        timer->nextBonusThreshold =
            (std::trunc(timer->elapsed / timer->total / timer->bonusStep) + 1.0f) * span;
    previous = 0.0f;
    // Any freeze is dropped, and the ice breaks with its sound and debris if it was not yet
    // thawed.
    timer->freezeTime = 0.0f;
    timer->thaw();
    start = timer->elapsed;
    const GameTimerClass::Segment* last = timer->segments.empty() ? nullptr : &timer->segments.back();
    // The indicator runs from the current elapsed time to total and ends at the last segment's
    // mark.
    timer->setIndicatorKeys(timer->elapsed, timer->total,
                            last ? last->rotationMark : timer->indicatorRotation);
}

void GameTimer::BonusCountingState::setProgress(float progress)
{
    GameTimer* timer = getOwner();
    // Progress 0..1 maps elapsed from where counting began to total: start 37, total 100 and
    // progress 0.5 give 68.5.
    const float value = start + (timer->total - start) * progress;
    // Every threshold passed in this call is signalled, however long the step.
    const float span = timer->total * timer->bonusStep;
    // Continuing that example, thresholds 40, 50 and 60 each emit bonusReached and the next
    // becomes 70; a threshold equal to value waits for a later call.
    while (span > 0.0f && timer->nextBonusThreshold > previous && timer->nextBonusThreshold < value) {
        timer->nextBonusThreshold += span;
        timer->bonusReached.emit();
    }
    timer->elapsed = value;
    timer->applyIndicatorRotation();
    previous = value;
}

// --- Resetting ---------------------------------------------------------------------------------

void GameTimer::ResettingState::enter()
{
    GameTimer* timer = getOwner();
    timer->timeTextAllowed = false;
    timer->freezeTime = 0.0f;
    timer->thaw();
    // resetSegments snaps the indicator to the first mark, so the saved rotation is put back and
    // the turn starts where the hands are.
    const float rotation = timer->indicatorRotation;
    timer->resetSegments();
    timer->indicatorRotation = rotation;
    const float firstMark = timer->segments.empty() ? 0.0f : timer->segments.front().rotationMark;
    // The keys run from elapsed 0, which resetSegments has just set, to time 1, ending a full turn
    // past the first mark.
    timer->setIndicatorKeys(timer->elapsed, 1.0f, firstMark + 2.0f * kPi);
    timer->applyIndicatorRotation();
    lastValue = 0.0f;
    shown = false;
}

void GameTimer::ResettingState::setProgress(float progress)
{
    GameTimer* timer = getOwner();
    // elapsed falls from 1 to 0 as progress goes from 0 to 1, so progress 0 puts the indicator at
    // the time-1 key and progress 1 at the time-0 key.
    const float value = 1.0f - progress;
    timer->elapsed = value;
    timer->applyIndicatorRotation();
    // Runs once per reset, when value rises past 0.8 from 0.8 or below; lastValue starts at 0, so
    // a first call with progress under 0.2 triggers it at once. resetSegments here also replaces
    // the indicator keys with those of the first running segment.
    if (!shown && lastValue <= 0.8f && value > 0.8f) {
        shown = true;
        timer->showSegmentItems();
        timer->resetSegments();
    }
    lastValue = value;
}
