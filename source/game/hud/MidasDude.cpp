/*
 * Drives the HUD character frame by frame: update counts idle time for sleeping, times out the
 * quote, advances the current visual and the state machine, and restarts the visual once it stops.
 * setStateActive turns the active named states into a chosen state by priority. chooseWhatToShow
 * takes queued events first, else that chosen state, and switches the machine between the in-event
 * and in-state states, whose enter methods pick a visual and a quote. Visual objects are made once
 * per definition and cached; their done signal reaches onVisualDone, which clears visualPlaying so
 * the states choose again. The quote methods work on the screen and bubble that init builds.
 */
#include "source/game/hud/MidasDude.h"

#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Surface.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/GameStringClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IGameLevel.h"
#include "source/tools/VornhelmDebugManager.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

namespace {

// A value drawn between the bounds of a range.
float drawFrom(const std::pair<float, float>& range)
{
    // rand() over kRandMax gives a fraction from 0 to 1 that is scaled into the range, e.g. {0.8,
    // 1.2} at half of kRandMax gives 1.0; equal bounds always give that bound.
    return range.first +
           static_cast<float>(engine::rand()) / static_cast<float>(engine::kRandMax) * (range.second - range.first);
}

void logLine(const char* format, const char* text)
{
    // Without an engine the line is dropped.
    if (engine::Engine* e = engine::getEngine())
        e->log(format, text);
}

} // namespace

MidasDude::MidasDude(MidasDudeClass* midasClass) : VornhelmClassInstance<MidasDudeClass>(midasClass)
{
    valid = midasClass != nullptr;
}

MidasDude::~MidasDude()
{
    // The mouse signals and each cached visual's done signal are cut before the object goes, so no
    // slot reaches it afterwards; cache entries can be null because visualFor also keeps failed
    // creations.
    disconnectFromMouse();
    for (auto& entry : visualCache)
        if (entry.second)
            entry.second->done.disconnect(this);
    if (currentVisual)
        currentVisual->stop();
    currentVisual = nullptr;
    visualCache.clear();
    // The screen is taken out of its parent only when it is attached to one.
    if (screen)
        if (engine::Container* parent = screen->getParent())
            parent->removeChild(screen.get());
}

// --- init and frame ------------------------------------------------------------------------------

void MidasDude::init()
{
    IVornhelmApp* app = getVornhelmApp();
    screen = new GenericScreen(dataClass->quoteLayout, app ? app->getTheme() : nullptr);
    // Every element listed for the visuals starts hidden.
    for (const std::string& element : dataClass->visualLayoutElements)
        screen->hideElement(element);
    if (auto* item = dynamic_cast<engine::Container*>(getSceneItem()))
        item->addChild(screen.get());

    if (engine::Engine* e = engine::getEngine()) {
        // Disconnecting first keeps a second init from connecting the slots twice;
        // listeningToMouse lets the destructor know to disconnect.
        disconnectFromMouse();
        e->leftDownSignal.connect(this, &MidasDude::onMouseButton);
        e->leftUpSignal.connect(this, &MidasDude::onMouseButton);
        e->rightDownSignal.connect(this, &MidasDude::onMouseButton);
        e->rightUpSignal.connect(this, &MidasDude::onMouseButton);
        e->wheelSignal.connect(this, &MidasDude::onMouseWheel);
        listeningToMouse = true;
    }

    prepareQuoteBubble();
    // An empty name only forces a fresh choice with no active states (so "__base") and resets the
    // idle time through wakeUp.
    setStateActive(std::string(), false);
    chooseWhatToShow();
}

void MidasDude::update(float seconds)
{
    // Idle time is counted first, so a sleep change is chosen before the state updates this frame.
    updateIdleTime(seconds);
    if (quoteDisplayCountdown > 0.0f) {
        quoteDisplayCountdown -= seconds;
        if (quoteDisplayCountdown <= 0.0f)
            hideQuote();
    }
    if (currentVisual)
        currentVisual->update(seconds);
    if (MidasDudeState* state = getCurrentState())
        state->update(seconds);
    // A stopped visual starts again (the pending one, else the last picked) unless it is an
    // event's message-sending visual that must stay on its last picture.
    if (!visualPlaying && !holdsEventVisual())
        startVisual(nullptr);
}

bool MidasDude::holdsEventVisual() const
{
    // An event's visual that sends a named message plays once per event:
    // replaying it while the event's quote is still up would send the
    // message again (the "tapchest" visual would tap the chest anew).
    const MidasDudeVisualClass* shown = currentVisual ? currentVisual->getDefinition() : nullptr;
    // All must hold: the machine is in the event state, no visual is pending, the shown visual has
    // a named message, and it is the one last picked.
    return getCurrentState() == &inEventState && !pendingVisual && shown && !shown->animEvent.empty() &&
           shown == lastPickedVisual.get();
}

void MidasDude::updateIdleTime(float seconds)
{
    // Asleep once idle time reaches sleepAfterTime, e.g. 30 s of sleepAfterTime and 30 s idle is
    // asleep.
    const bool wasAsleep = !(dataClass->sleepAfterTime > idleTime);
    bool playing = false;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        if (IVornhelmChapter* chapter = manager->getCurrentChapter())
            if (IGameLevel* level = chapter->getCurrentLevel())
                playing = level->isPlaying();
    // Idle time grows only while a level is playing; any other frame sets it back to 0, which
    // wakes him.
    idleTime = playing ? idleTime + seconds : 0.0f;
    const bool asleep = !(dataClass->sleepAfterTime > idleTime);
    // The sleep state is switched only on a change, not every frame.
    if (asleep != wasAsleep)
        setStateActive(kSleepState, asleep);
}

// --- states and events ----------------------------------------------------------------------------

void MidasDude::setStateActive(const std::string& name, bool active)
{
    // The set keeps each name once, so activating twice is the same as once.
    if (active)
        activeStates.insert(name);
    else
        activeStates.erase(name);
    // wakeUp calls back with "sleep", which does not wake again, so the recursion stops there.
    if (name != kSleepState)
        wakeUp();

    chosenState = nullptr;
    chosenStateName.clear();
    const std::vector<std::string>& priority = dataClass->midasStatePriority;
    // The priority list is read from its end, so later names win: with {"happy", "angry"} both
    // active, "angry" is chosen; active names without a state class are passed over.
    for (auto it = priority.rbegin(); it != priority.rend(); ++it) {
        if (activeStates.count(*it) == 0)
            continue;
        if (MidasDudeStateClass* state = findState(*it)) {
            chosenState = state;
            chosenStateName = *it;
            break;
        }
    }
    // Without a "__base" class chosenState stays null.
    if (!chosenState) {
        chosenState = findState(kBaseState);
        if (chosenState)
            chosenStateName = kBaseState;
    }
}

bool MidasDude::queueEvent(const std::string& name)
{
    // An empty name returns before waking him.
    if (name.empty())
        return false;
    // He wakes even when the event is not found or ignored.
    wakeUp();
    MidasDudeEventClass* event = findEvent(name);
    if (!event || event->ignore)
        return false;
    // An interrupting event drops the quote and every waiting event; interruptPending makes the
    // running state choose again even while its visual still plays.
    if (event->interrupt) {
        interruptPending = true;
        hideQuote();
        eventQueue.clear();
    }
    eventQueue.push_back({name, event});
    return true;
}

void MidasDude::reset()
{
    activeStates.clear();
    chosenState = findState(kBaseState);
    // The shown state and the machine stay as they are until the next choice. Idle time is kept,
    // so "sleep" comes back only when updateIdleTime next sees the sleep condition change.
    chosenStateName = chosenState ? kBaseState : "";
}

void MidasDude::wakeUp()
{
    setStateActive(kSleepState, false);
    idleTime = 0.0f;
}

bool MidasDude::chooseWhatToShow()
{
    if (!eventQueue.empty()) {
        // Taking an event settles any interrupt.
        interruptPending = false;
        currentEvent = eventQueue.front().event;
        currentEventName = eventQueue.front().name;
        eventQueue.pop_front();
        changeState(&inEventState);
        return true;
    }
    // From the event state this always changes state, even to the same chosen state, because the
    // machine is not in the in-state state.
    if (chosenState == shownState && getCurrentState() == &inState)
        return false;
    shownState = chosenState;
    shownStateName = chosenStateName;
    changeState(&inState);
    return true;
}

void MidasDude::changeState(MidasDudeState* state)
{
    if (VornhelmDebugManager* debug = getVornhelmDebugManager()) {
        if (state == &inEventState)
            debug->log("STATE midas: InEvent %s\n", currentEventName.c_str());
        else if (state == &inState)
            debug->log("STATE midas: InState %s\n", shownStateName.c_str());
    }
    machine.changeState(state);
}

MidasDude::MidasDudeState* MidasDude::getCurrentState() const
{
    return static_cast<MidasDudeState*>(machine.getCurrentState());
}

MidasDudeStateClass* MidasDude::findState(const std::string& name) const
{
    auto it = dataClass->states.find(name);
    return it == dataClass->states.end() ? nullptr : it->second.get();
}

MidasDudeEventClass* MidasDude::findEvent(const std::string& name) const
{
    // An event of the shown state overrides a class-wide event of the same name.
    if (shownState) {
        auto own = shownState->events.find(name);
        if (own != shownState->events.end())
            return own->second.get();
    }
    auto it = dataClass->events.find(name);
    return it == dataClass->events.end() ? nullptr : it->second.get();
}

// --- visuals --------------------------------------------------------------------------------------

MidasDudeVisualClass* MidasDude::pickVisual(const MidasDudeEventClass::Visuals& visuals)
{
    RefPtr<MidasDudeVisualClass> picked;
    // A single visual is taken as it is; otherwise up to five draws stop at the first that differs
    // from the last picked, and if all five match, the last draw is kept anyway.
    if (visuals.size() == 1) {
        picked = visuals.getItems().front().first;
    } else {
        for (int pick = 0; pick < 5; ++pick) {
            picked = visuals.pick();
            if (picked != lastPickedVisual)
                break;
        }
    }
    // Kept as the last picked even when null.
    lastPickedVisual = picked;
    return picked.get();
}

void MidasDude::startVisual(MidasDudeVisualClass* definition)
{
    RefPtr<MidasDudeVisualClass> wanted = definition;
    // A null definition falls back to the pending visual, then to the last picked one.
    if (!wanted)
        wanted = pendingVisual ? pendingVisual : lastPickedVisual;
    if (!wanted)
        return;
    pendingVisual = nullptr;
    // The current visual's own definition is only restarted, without stop and start.
    if (currentVisual && currentVisual->getDefinition() == wanted.get()) {
        visualPlaying = true;
        currentVisual->restart();
        return;
    }
    if (currentVisual)
        currentVisual->stop();
    currentVisual = visualFor(wanted.get());
    if (!currentVisual) {
        // A definition no visual can be made of shows nothing.
        visualPlaying = false;
        return;
    }
    // Disconnecting first keeps a cached visual that is started again from being connected twice.
    currentVisual->done.disconnect(this);
    currentVisual->done.connect(this, &MidasDude::onVisualDone);
    currentVisual->start();
    visualPlaying = true;
    currentVisual->restart();
}

MidasDudeVisual* MidasDude::visualFor(MidasDudeVisualClass* definition)
{
    // The cache is keyed by definition and also keeps null results, so a failed creation is not
    // tried again.
    auto it = visualCache.find(definition);
    if (it != visualCache.end())
        return it->second.get();
    RefPtr<MidasDudeVisual> visual = createMidasVisual(definition);
    if (visual)
        visual->setOwner(this);
    visualCache[definition] = visual;
    return visual.get();
}

void MidasDude::onVisualDone()
{
    visualPlaying = false;
    // switchWhenDone zeroes the switch countdown, so the in-state update picks a new pending
    // visual on its next frame.
    if (currentVisual && currentVisual->getDefinition() && currentVisual->getDefinition()->switchWhenDone)
        visualSwitchCountdown = 0.0f;
}

ScreenLayout* MidasDude::getMidasScreen()
{
    return screen.get();
}

// --- quotes ------------------------------------------------------------------------------------------

void MidasDude::prepareQuoteBubble()
{
    IVornhelmApp* app = getVornhelmApp();
    quoteBubble.prepare(*dataClass, app ? app->getTheme() : nullptr, screen.get());
    // The bubble starts hidden.
    hideQuote();
}

TextItem* MidasDude::quoteTextItem(const MidasDudeQuote& quote)
{
    if (!screen)
        return nullptr;
    // A quote's own text item wins; if its name is not found, the class's default one is used.
    if (!quote.textAttach.empty())
        if (TextItem* item = screen->findTextItem(quote.textAttach))
            return item;
    if (dataClass->layoutDefaultQuoteTextAttach.empty())
        return nullptr;
    return screen->findTextItem(dataClass->layoutDefaultQuoteTextAttach);
}

void MidasDude::showQuote(const MidasDudeQuote* quote, float seconds)
{
    if (!quote || !quotesEnabled)
        return;
    // A quote that cannot be shown (no text item, or no text) is skipped
    // rather than stopping the game in play.
    TextItem* item = quoteTextItem(*quote);
    GameStringClass* text = nullptr;
    {
        // The suppression lives only for the lookup, so a missing game string is reported by the
        // log line below instead of as a data error.
        DataErrorSuppression quiet;
        text = findGameString(quote->string);
    }
    if (!item || !text || text->text.empty()) {
        logLine("QUOTE \"%s\" NOT SHOWN\n", quote->string.c_str());
        return;
    }

    quoteDisplayCountdown = seconds;
    if (screen && !dataClass->layoutQuoteGroupName.empty())
        screen->showElement(dataClass->layoutQuoteGroupName);
    // The previous text item is emptied when the new quote uses another one, so its old text does
    // not stay on screen.
    if (quoteText && quoteText.get() != item)
        quoteText->setString(std::string());
    item->setString(text->text);
    quoteText = item;

    // When placing fails, the countdown is zeroed so update does not hide it again later.
    if (!quoteBubble.place(item)) {
        // Nothing to draw the bubble around (the text has no width).
        hideQuote();
        quoteDisplayCountdown = 0.0f;
        logLine("QUOTE \"%s\" NOT SHOWN\n", quote->string.c_str());
        return;
    }

    // Pitch and volume are drawn anew for each quote.
    const float pitch = drawFrom(quote->pitchRange);
    const float volume = drawFrom(quote->volumeRange);
    playSoundWithParams(quote->sound, volume, pitch);
    quoteShowing = true;
}

void MidasDude::hideQuote()
{
    if (screen && !dataClass->layoutQuoteGroupName.empty())
        screen->hideElement(dataClass->layoutQuoteGroupName);
    if (quoteText)
        quoteText->setString(std::string());
    // The default text item is emptied as well, whichever item the quote used.
    if (screen && !dataClass->layoutDefaultQuoteTextAttach.empty())
        if (TextItem* fallback = screen->findTextItem(dataClass->layoutDefaultQuoteTextAttach))
            fallback->setString(std::string());
    quoteShowing = false;
}

RefPtr<engine::Surface> MidasDude::composeQuoteBubble(TextItem* text, engine::Vector2<float>& offset)
{
    return quoteBubble.compose(text, offset);
}

// --- input -----------------------------------------------------------------------------------------

void MidasDude::onMouseButton(const engine::Vector2<int>&)
{
    // Any button press or release wakes him, wherever it is.
    wakeUp();
}

void MidasDude::onMouseWheel(const engine::Vector2<int>&, int)
{
    wakeUp();
}

void MidasDude::disconnectFromMouse()
{
    // The flag makes the disconnect happen only once.
    if (!listeningToMouse)
        return;
    listeningToMouse = false;
    if (engine::Engine* e = engine::getEngine()) {
        e->leftDownSignal.disconnect(this);
        e->leftUpSignal.disconnect(this);
        e->rightDownSignal.disconnect(this);
        e->rightUpSignal.disconnect(this);
        e->wheelSignal.disconnect(this);
    }
}

// --- the states -------------------------------------------------------------------------------------

void MidasDude::MidasDudeInStateState::enter()
{
    MidasDude* midas = owner;
    MidasDudeStateClass* state = midas->shownState;
    midas->startVisual(state ? midas->pickVisual(state->visuals) : nullptr);
    // The first quote comes after half a period: with a period of 20 s, after 10 s, then every 20
    // s.
    quoteCountdown = state ? state->quotePeriod * 0.5f : 0.0f;
    midas->visualSwitchCountdown = state ? state->animSwitchPeriod : 0.0f;
}

void MidasDude::MidasDudeInStateState::update(float seconds)
{
    MidasDude* midas = owner;
    // While a quote shows, nothing new is chosen, but the switch and quote timers still run.
    if (!midas->quoteShowing) {
        const MidasDudeVisual* visual = midas->currentVisual.get();
        const bool weak = visual && visual->getDefinition() && visual->getDefinition()->weak;
        // He chooses again when the visual has finished, an interrupt waits, or the visual is
        // weak; after a change the machine is in another state, so this update stops.
        if ((!midas->visualPlaying || midas->interruptPending || weak) && midas->chooseWhatToShow())
            return;
    }
    MidasDudeStateClass* state = midas->shownState;
    if (!state)
        return;
    midas->visualSwitchCountdown -= seconds;
    if (midas->visualSwitchCountdown <= 0.0f) {
        midas->visualSwitchCountdown = state->animSwitchPeriod;
        // The new visual is only made pending; update starts it when the current one finishes.
        midas->pendingVisual = midas->pickVisual(state->visuals);
    }
    quoteCountdown -= seconds;
    if (quoteCountdown <= 0.0f) {
        quoteCountdown = state->quotePeriod;
        RefPtr<MidasDudeQuote> quote = state->quotes.pick();
        // A null pick shows nothing, as showQuote ignores null.
        midas->showQuote(quote.get(), midas->dataClass->defaultQuoteTime);
    }
}

void MidasDude::MidasDudeInEventState::enter()
{
    MidasDude* midas = owner;
    MidasDudeEventClass* event = midas->currentEvent.get();
    // Without an event nothing is shown, and update moves on once no quote shows.
    if (!event)
        return;
    RefPtr<MidasDudeQuote> quote = event->quotes.pick();
    midas->showQuote(quote.get(), midas->dataClass->defaultQuoteTime);
    midas->startVisual(midas->pickVisual(event->visuals));
}

void MidasDude::MidasDudeInEventState::update(float)
{
    MidasDude* midas = owner;
    // The event lasts while its quote is up; afterwards a finished, interrupted or weak visual
    // always leads to a change of state.
    if (midas->quoteShowing)
        return;
    const MidasDudeVisual* visual = midas->currentVisual.get();
    const bool weak = visual && visual->getDefinition() && visual->getDefinition()->weak;
    if (!midas->visualPlaying || midas->interruptPending || weak)
        midas->chooseWhatToShow();
}
