/*
 * Implements the click-frenzy meter. init builds the screen from the class layout, checks the
 * required items, fills the button and bar trios, creates one normal slot per numStars with the
 * saved stars seated, and enters NotReady. Each update scales time in fast mode, keeps the meter
 * tooltip in step with pauses, either packs busy slots or sets the full flag and score multiplier,
 * ticks every slot, and then ticks the state. Screen actions and frenzy clicks are passed to the
 * current state.
 */
#include "source/game/hud/ClickFrenzyMeter.h"

#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/Scene.h"
#include "resources/CoinFlip.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/board/PLMTierInstance.h"
#include "source/game/board/PathLengthMeter.h"
#include "source/game/board/IGameCell.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"
#include "source/game/hud/CFMActiveState.h"
#include "source/game/hud/CFMIntroState.h"
#include "source/game/hud/CFMNotReadyState.h"
#include "source/game/hud/CFMReadyState.h"
#include "source/tools/ILayeredSceneObject.h"
#include "ui/GenericScreen.h"
#include "source/tools/MouseCursorMgr.h"
#include "ui/TextItem.h"
#include "source/game/RequiredLayoutItems.h"

#include <cstdio>

namespace {


} // namespace

ClickFrenzyMeter::ClickFrenzyMeter(ClickFrenzyMeterClass* meterClass)
    : VornhelmClassInstance<ClickFrenzyMeterClass>(meterClass),
      notReadyState(new CFMNotReadyState),
      readyState(new CFMReadyState),
      introState(new CFMIntroState),
      activeState(new CFMActiveState)
{
    valid = meterClass != nullptr;
}

ClickFrenzyMeter::~ClickFrenzyMeter()
{
    // requestFrenzyCursor returns at once if no request is out, so this is harmless when no frenzy
    // ran.
    requestFrenzyCursor(false);
    releaseSlots();
    // The trios drop their component references before the screen is detached.
    buttons = {};
    bars = {};
    if (screen) {
        screen->actionSignal.disconnect(this);
        if (engine::Scene* scene = engine::getScene())
            scene->revokeInputAlways(screen.get());
        if (engine::Container* parent = screen->getParent())
            parent->removeChild(screen.get());
    }
    screen = nullptr;
}

void ClickFrenzyMeter::releaseSlots()
{
    for (StarSlot& slot : normalSlots)
        slot.release();
    for (StarSlot& slot : overflowSlots)
        slot.release();
    normalSlots.clear();
    overflowSlots.clear();
}

// --- init ----------------------------------------------------------------------------------------

void ClickFrenzyMeter::init()
{
    // A repeated init tears down the old screen and slots as the destructor does; the trios and
    // slots are then rebuilt below.
    if (screen) {
        releaseSlots();
        screen->actionSignal.disconnect(this);
        if (engine::Scene* scene = engine::getScene())
            scene->revokeInputAlways(screen.get());
        if (engine::Container* parent = screen->getParent())
            parent->removeChild(screen.get());
    }
    IVornhelmApp* app = getVornhelmApp();
    screen = new GenericScreen(dataClass->layout, app ? app->getTheme() : nullptr);
    // Always taking input, on no input stack: a screen takes clicks only
    // while it counts as modal, so it is made modal in the "always" way.
    screen->setModal(true, false, true, false);
    // The screen is attached only when the meter's scene item is a container.
    if (auto* item = dynamic_cast<engine::Container*>(getSceneItem()))
        item->addChild(screen.get());
    screen->actionSignal.connect(this, &ClickFrenzyMeter::forwardAction);

    using Items = RequiredLayoutItems;
    // Only fixed-name items are checked here; the numbered star slot groups are required in the
    // slot loop below.
    for (const Items::Item& item : Items::of(Items::User::FrenzyMeter)) {
        if (item.naming != Items::Naming::Fixed)
            continue;
        if (item.kind == Items::Kind::Group)
            requireGroup(item.name);
        else
            requireItem(item.name);
    }
    // The trios are looked up without a check, so a missing item leaves a null entry that
    // selectLook skips.
    for (size_t i = 0; i < 3; ++i) {
        bars[i] = screen->findComponent(Items::kFrenzyBars[i]);
        buttons[i] = screen->findComponent(Items::kFrenzyButtons[i]);
    }

    // A negative count is a broken class: it would make no slots but read
    // as full from the start.
    if (dataClass->numStars < 1)
        engine::fatalError("CLICK FRENZY METER NEEDS A POSITIVE \"numstars\"");

    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    // Without a manager, no stars are seated.
    const int saved = manager ? manager->getSavedStars() : 0;
    normalSlots.reserve(static_cast<size_t>(dataClass->numStars));
    for (int i = 0; i < dataClass->numStars; ++i) {
        // Decimal numbers: the eleventh slot is "starslot10".
        normalSlots.emplace_back(this, requireGroup(Items::kStarSlot + std::to_string(i)), false);
        // A saved count above numStars seats every slot; the rest are not kept.
        if (i < saved)
            normalSlots.back().sit();
    }
    // Entering NotReady shows the normal slots with the dim looks.
    changeState(notReadyState.get());
}

engine::Component* ClickFrenzyMeter::requireItem(const std::string& name)
{
    engine::Component* item = screen->findComponent(name);
    if (!item)
        engine::fatalError("CLICK FRENZY METER NEEDS \"%s\"", name.c_str());
    return item;
}

engine::Container* ClickFrenzyMeter::requireGroup(const std::string& name)
{
    engine::Container* group = screen->findGroup(name);
    if (!group)
        engine::fatalError("CLICK FRENZY METER NEEDS \"%s\"", name.c_str());
    return group;
}

// --- frame ----------------------------------------------------------------------------------------

void ClickFrenzyMeter::update(float seconds)
{
    // Every slot and the state get the scaled time, so a 0.016 s frame counts as 0.16 s.
    if (fastMode)
        seconds *= 10.0f;

    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    // While play is paused, the tooltip is marked as not shown, so tryShowTooltip runs again on
    // the first unpaused frame.
    const bool overlay = manager && manager->isPlayPaused();
    if (tooltipShown && overlay)
        tooltipShown = false;
    if (!tooltipShown && !overlay)
        tryShowTooltip();

    // The full flag is updated only when no slot, normal or overflow, is busy, so a star in flight
    // cannot switch the multiplier.
    if (isAnySlotBusy())
        compactSlots();
    else
        setFull(getFilledCount() >= dataClass->numStars);

    for (size_t i = 0; i < normalSlots.size(); ++i)
        normalSlots[i].update(seconds);
    for (size_t i = 0; i < overflowSlots.size(); ++i)
        overflowSlots[i].update(seconds);

    if (ClickFrenzyMeterState* state = getCurrentState())
        state->update(seconds);
}

void ClickFrenzyMeter::setFull(bool isFull)
{
    full = isFull;
    // Example: 5 of 5 stars gives factor 2, the text "2x" and the scoremult group shown; fewer
    // stars give 1 and hide the group.
    const int factor = full ? 2 : 1;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->setScoreMultiplier(static_cast<float>(factor), kMultiplierSource, false);
    if (!screen)
        return;
    if (TextItem* text = screen->findTextItem("scoremult")) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%dx", factor);
        text->setString(buffer);
    }
    if (full)
        screen->showElement("scoremultgroup");
    else
        screen->hideElement("scoremultgroup");
}

void ClickFrenzyMeter::tryShowTooltip()
{
    // The tooltip shows only in Ready, with a level in play, an idle board, a current level and no
    // busy normal slot. It shows at most once until tooltipShown is cleared.
    if (tooltipShown || getCurrentState() != readyState.get() || !levelInPlay || !boardIdle)
        return;
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    if (!manager || !manager->currentLevel() || isAnyNormalSlotBusy())
        return;
    manager->showTooltipsAt(kMeterTooltip, itemPosition("tooltipfocus"));
    tooltipShown = true;
}

// --- stars and acid ---------------------------------------------------------------------------------

void ClickFrenzyMeter::addStar(float scale, float distance, const engine::Vector2<float>& start)
{
    // Normal slots take stars front to back. Only when every one is filled does a star go to an
    // overflow slot, reusing one with no star in flight before a new one is added.
    for (StarSlot& slot : normalSlots)
        if (!slot.isFilled()) {
            slot.launchStar(start, scale, distance);
            return;
        }
    for (StarSlot& slot : overflowSlots)
        if (!slot.getStarFlight()) {
            slot.launchStar(start, scale, distance);
            return;
        }
    engine::Container* group = screen ? screen->findGroup("overflowstars") : nullptr;
    // With no overflowstars group, the extra star is dropped.
    if (!group)
        return;
    overflowSlots.emplace_back(this, group, true);
    overflowSlots.back().launchStar(start, scale, distance);
}

void ClickFrenzyMeter::takeStar(const engine::Vector2<float>& start)
{
    // The search runs from the back so acid hits the last filled star. Slots already targeted are
    // skipped, so two globs hit two different stars, and with no such star no glob is sent.
    for (size_t i = normalSlots.size(); i-- > 0;) {
        StarSlot& slot = normalSlots[i];
        if (slot.isFilled() && !slot.getAcidFlight()) {
            slot.launchAcid(start);
            return;
        }
    }
}

void ClickFrenzyMeter::compactSlots()
{
    const size_t none = normalSlots.size();
    // empty is the lowest unfilled index seen so far; none means no gap has been found yet.
    size_t empty = none;
    for (size_t i = 0; i < normalSlots.size(); ++i) {
        if (!normalSlots[i].isFilled()) {
            if (empty == none)
                empty = i;
        } else if (empty != none) {
            // Example: [X,_,X,X] moves slot 2 to 1 (empty becomes 2), then slot 3 to 2, giving
            // [X,X,X,_].
            normalSlots[i].moveStarTo(normalSlots[empty]);
            empty = i;
        }
    }
    bool overflowBusy = false;
    for (const StarSlot& slot : overflowSlots)
        overflowBusy = overflowBusy || slot.isBusy();
    // Overflow stars move down only when some overflow slot is busy and a normal slot is free;
    // after the loop, empty is the first free slot.
    if (!overflowBusy || empty == none)
        return;
    size_t next = 0;
    for (size_t i = empty; i < normalSlots.size(); ++i) {
        // Filled overflow slots, in order, fill the free normal slots from the first gap on; it
        // stops when either list runs out.
        while (next < overflowSlots.size() && !overflowSlots[next].isFilled())
            ++next;
        if (next == overflowSlots.size())
            return;
        overflowSlots[next++].moveStarTo(normalSlots[i]);
    }
}

void ClickFrenzyMeter::fireFrenzyClickEvent(IGameCell* cell)
{
    if (!cell)
        return;
    // The meter counts as full on the path-length meter's last tier once rank+1 reaches
    // rankCount-1. Example: with 4 ranks, rank 2 gives 3>=3 and counts as full, while rank 1 does
    // not.
    bool meterFull = false;
    if (INormalGameLevel* level = currentNormalLevel())
        if (PathLengthMeter* meter = level->getPathLengthMeter()) {
            const int last = meter->getTierCount() - 1;
            PLMTierInstance* tier = meter->getCurrentTier();
            // The lit ranks count as the tier's fill.
            meterFull = tier && last >= 0 && meter->getCurrentTierIndex() == last &&
                        tier->getRank() + 1 >= tier->getRankCount() - 1;
        }
    ILayeredSceneObject* object = cell->asLayeredSceneObject();
    // With no layered scene object, the event fires at the zero position.
    fireEvents(meterFull ? dataClass->onCellClickScoreEventMeterFull : dataClass->onCellClickScoreEvent,
               object ? object->getWorldPosition() : engine::Vector2<float>());
}

// --- looks ----------------------------------------------------------------------------------------

void ClickFrenzyMeter::selectLook(int look, const std::array<RefPtr<engine::Component>, 3>& trio)
{
    for (int i = 0; i < 3; ++i) {
        engine::Component* item = trio[static_cast<size_t>(i)].get();
        if (!item)
            continue;
        // Only the look's item has the visible mask flag cleared and takes input; the other two
        // get the flag set.
        if (i == look)
            item->clearMaskFlags(engine::Component::FLAG_VISIBLE);
        else
            item->setMaskFlags(engine::Component::FLAG_VISIBLE);
        item->setInteractive(i == look);
    }
}

void ClickFrenzyMeter::selectLooks(int look)
{
    selectLook(look, buttons);
    selectLook(look, bars);
}

// Only the buttons change, so the bars keep the Ready look while a click waits for an idle board.
void ClickFrenzyMeter::selectButtonLook(int look)
{
    selectLook(look, buttons);
}

void ClickFrenzyMeter::setFrenzyLook(bool on)
{
    for (StarSlot& slot : normalSlots)
        slot.setFrenzyLook(on);
}

void ClickFrenzyMeter::showSlotGroups(bool frenzy)
{
    if (!screen)
        return;
    if (frenzy) {
        screen->hideElement("normalslots");
        screen->showElement("frenzyslots");
    } else {
        screen->showElement("normalslots");
        screen->hideElement("frenzyslots");
    }
}

void ClickFrenzyMeter::fireEvents(const std::string& names, const engine::Vector2<float>& at)
{
    // An empty event list fires nothing.
    if (names.empty())
        return;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->fireEvents(names, at, 0, std::string());
}

engine::Vector2<float> ClickFrenzyMeter::itemPosition(const std::string& name) const
{
    return screen ? worldOffsetOf(screen->findComponent(name)) : engine::Vector2<float>();
}

// --- states and the level's calls ----------------------------------------------------------------------

void ClickFrenzyMeter::changeState(ClickFrenzyMeterState* state)
{
    machine.changeState(state);
}

ClickFrenzyMeter::ClickFrenzyMeterState* ClickFrenzyMeter::getCurrentState() const
{
    // changeState accepts only meter states and the machine is private, so the downcast holds.
    return static_cast<ClickFrenzyMeterState*>(machine.getCurrentState());
}

void ClickFrenzyMeter::forwardAction(const std::string& action)
{
    if (ClickFrenzyMeterState* state = getCurrentState())
        state->onAction(action);
}

void ClickFrenzyMeter::onFrenzyClick()
{
    if (ClickFrenzyMeterState* state = getCurrentState())
        state->onFrenzyClick();
}

void ClickFrenzyMeter::requestFrenzyCursor(bool on)
{
    // A repeated request with the same value is ignored, so the cursor manager sees each change
    // only once.
    if (cursorRequested == on)
        return;
    cursorRequested = on;
    if (IVornhelmApp* app = getVornhelmApp())
        if (MouseCursorMgr* cursors = app->getMouseCursorMgr())
            cursors->requestCursor(this, on, kCursorState);
}

void ClickFrenzyMeter::setLevelInPlay(bool inPlay)
{
    // An unchanged value returns early; each real change gets a tooltip try.
    if (levelInPlay == inPlay)
        return;
    levelInPlay = inPlay;
    tryShowTooltip();
}

void ClickFrenzyMeter::setBoardIdle(bool idle)
{
    // As with setLevelInPlay, only a real change tries the tooltip.
    if (boardIdle == idle)
        return;
    boardIdle = idle;
    tryShowTooltip();
}

int ClickFrenzyMeter::getFilledCount() const
{
    int filled = 0;
    for (const StarSlot& slot : normalSlots)
        if (slot.isFilled())
            ++filled;
    return filled;
}

bool ClickFrenzyMeter::isAnyNormalSlotBusy() const
{
    for (const StarSlot& slot : normalSlots)
        if (slot.isBusy())
            return true;
    return false;
}

bool ClickFrenzyMeter::isAnySlotBusy() const
{
    if (isAnyNormalSlotBusy())
        return true;
    for (const StarSlot& slot : overflowSlots)
        if (slot.isBusy())
            return true;
    return false;
}

INormalGameLevel* ClickFrenzyMeter::currentNormalLevel()
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    IGameLevel* level = manager ? manager->currentLevel() : nullptr;
    return level ? level->asNormalLevel() : nullptr;
}

bool ClickFrenzyMeter::canBeReady() const
{
    // Example: minStarsToActivate 3, three filled slots and a normal level in play make the meter
    // ready; a level that is not normal never does.
    return levelInPlay && getFilledCount() >= dataClass->minStarsToActivate && currentNormalLevel();
}
