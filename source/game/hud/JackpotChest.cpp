/*
 * Runs the HUD's bonus chest through a state machine of idle, opening, open, disabling, disabled
 * and resetting states; each update does the frost and tooltip work before the current state's
 * update. The chest's group fades toward visibilityTarget, or toward zero while not enabled, at
 * one unit of opacity per second. A freeze needs a count of breaks before it ends. Losing the
 * chest makes it jump and fall away while the running level's time cells are handed to a bonus
 * cell. init must run before update or the operations, which use the looked-up components without
 * null checks.
 */
#include "source/game/hud/JackpotChest.h"

#include "engine/Component.h"
#include "engine/FatalError.h"
#include "resources/AnimatedImage.h"
#include "resources/AnimationData.h"
#include "engine/Random.h"
#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"
#include "source/game/hud/JackpotChestStates.h"
#include "ui/GenericScreen.h"
#include "source/game/RequiredLayoutItems.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kTooltip = "bonuschesttooltip";

// Null whenever the manager, its current chapter or that chapter's level is missing.
IGameLevel* runningLevel()
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    IVornhelmChapter* chapter = manager ? manager->getCurrentChapter() : nullptr;
    return chapter ? chapter->getCurrentLevel() : nullptr;
}

engine::Vector2<float> absolutePosition(const engine::Component* item)
{
    return item ? item->getPositionIn(nullptr) : engine::Vector2<float>();
}

} // namespace

JackpotChest::JackpotChest()
    : idleState(std::make_unique<IdleState>()),
      openingState(std::make_unique<OpeningState>()),
      openState(std::make_unique<OpenState>()),
      disablingState(std::make_unique<DisablingState>()),
      disabledState(std::make_unique<DisabledState>()),
      resettingState(std::make_unique<ResettingState>()),
      stateMachine(this)
{
}

JackpotChest::~JackpotChest() = default;

// --- init and frame ------------------------------------------------------------------------------

void JackpotChest::init(GenericScreen* layout)
{
    using Items = RequiredLayoutItems;
    // The freeze, the lock pop and the states use these without asking.
    for (const Items::Item& item : Items::of(Items::User::JackpotChest)) {
        engine::Component* found = layout ? layout->findComponent(item.name) : nullptr;
        // Animation items must also be AnimatedImage instances; a component of another kind counts
        // as missing.
        if (item.kind == Items::Kind::Animation && !dynamic_cast<AnimatedImage*>(found))
            found = nullptr;
        if (!found)
            engine::fatalError("JACKPOT CHEST NEEDS \"%s\"", item.name);
    }
    group = layout->findComponent(Items::kJackpotGroup);
    // chestglow is optional; update checks it before use.
    glow = layout->findComponent("chestglow");
    lock = layout->findComponent(Items::kChestLock);
    animation = dynamic_cast<AnimatedImage*>(layout->findComponent(Items::kChestAnim));
    freezeOverlay = layout->findComponent(Items::kChestFreeze);

    freezeOpacityTarget = 0.0f;
    frozen = false;
    breaksLeft = 0;
    tapped = false;
    enabled = false;
    tooltipShown = false;
    freezeOverlay->setAlpha(0.0f);
    // The group's starting place, restored when the disabled state is left after the fall.
    homePosition = group->getPosition();
    // The owner is set before the first state is entered.
    stateMachine.setOwner(this);
    changeState(idleState.get());
}

void JackpotChest::update(float seconds)
{
    // The frost rises 1.5 per second up to freezeOpacityTarget, about 0.67 s from 0 to 1; with a
    // target of 0 the clamp drops it to 0 at once.
    freezeOverlay->setAlpha(std::clamp(freezeOverlay->getAlpha() + 1.5f * seconds, 0.0f, freezeOpacityTarget));
    offerTooltip();
    if (JackpotChestState* state = getCurrentState())
        state->update(seconds);

    // The group's opacity moves toward the target by at most the frame's seconds and never past
    // it: 0.4 heading for 1 over a 0.016 s frame becomes 0.416.
    const float target = enabled ? visibilityTarget : 0.0f;
    const float opacity = group->getAlpha();
    if (opacity != target) {
        const float difference = target - opacity;
        const float step = std::min(seconds, std::fabs(difference));
        group->setAlpha(std::clamp(opacity + (difference > 0.0f ? step : -step), 0.0f, 1.0f));
    }
    if (glow)
        glow->setAlpha(animation->getSequenceFrame() != 0 ? 1.0f : 0.0f);
}

void JackpotChest::offerTooltip()
{
    // The tooltip is offered once after init: after a tap, while enabled and fully shown, over a
    // fully faded-in board. When showTooltipsAt refuses, it is tried again next frame.
    if (!tapped || tooltipShown || !enabled || group->getAlpha() != 1.0f)
        return;
    IGameLevel* level = runningLevel();
    if (!level || level->getBoardFade() != 1.0f)
        return;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        if (manager->showTooltipsAt(kTooltip, absolutePosition(group.get())))
            tooltipShown = true;
}

// --- states ---------------------------------------------------------------------------------------

JackpotChest::JackpotChestState* JackpotChest::getCurrentState() const
{
    return static_cast<JackpotChestState*>(stateMachine.getCurrentState());
}

void JackpotChest::changeState(JackpotChestState* state)
{
    stateMachine.changeState(state);
}

bool JackpotChest::isIdle() const
{
    JackpotChestState* state = getCurrentState();
    // These queries are false when no state is current.
    return state && state->isIdle();
}

bool JackpotChest::isOpen() const
{
    JackpotChestState* state = getCurrentState();
    return state && state->isOpen();
}

bool JackpotChest::isLost() const
{
    JackpotChestState* state = getCurrentState();
    return state && state->isLost();
}

// --- operations --------------------------------------------------------------------------------------

void JackpotChest::reset()
{
    // A frozen chest is unfrozen at once, without sound or debris, before resetting.
    if (frozen)
        setFrozen(false, false, true);
    changeState(resettingState.get());
}

void JackpotChest::open()
{
    changeState(openingState.get());
}

void JackpotChest::popLock()
{
    // The lock pops only once until dropLockPop clears the flag; the scoring event is kept so it
    // can be finished there.
    if (lockPopped)
        return;
    lock->setAlpha(0.0f);
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        lockPopEvent = manager->fireEvents("chestlockpop", absolutePosition(lock.get()), 0, std::string());
    lockPopped = true;
}

void JackpotChest::dropLockPop()
{
    // Moving the event out leaves the member empty, so a second call finishes nothing; clearing
    // visibilityTarget fades the chest out.
    if (RefPtr<VornhelmScoringEvent> event = std::move(lockPopEvent))
        event->finishPending();
    lockPopped = false;
    visibilityTarget = 0.0f;
}

void JackpotChest::lose()
{
    // The HUD event is queued on every call, but a chest already lost is not sent through
    // disabling again.
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        if (IVornhelmHud* hud = manager->getHud())
            hud->queueEvent("losechest");
    if (!isLost())
        changeState(disablingState.get());
}

void JackpotChest::setFrozen(bool freeze, bool withEffect, bool force)
{
    if (freeze) {
        // A freeze on a frozen chest adds a break, while a new freeze needs two and restarts the
        // frost from clear. Freezing twice gives 3 breaks, so three unforced unfreezes end it.
        if (frozen) {
            ++breaksLeft;
        } else {
            freezeOpacityTarget = 1.0f;
            frozen = true;
            breaksLeft = 2;
            freezeOverlay->setAlpha(0.0f);
        }
        return;
    }
    if (!frozen)
        return;
    --breaksLeft;
    // force ends the freeze at once whatever breaks remain; without it the count must fall below
    // 1.
    if (breaksLeft < 1 || force)
        endFreeze(withEffect);
}

void JackpotChest::chipIce()
{
    // Works like an unforced unfreeze, but the ending always plays the sound and debris.
    if (!frozen)
        return;
    --breaksLeft;
    if (breaksLeft <= 0)
        endFreeze(true);
}

void JackpotChest::endFreeze(bool withEffect)
{
    freezeOpacityTarget = 0.0f;
    frozen = false;
    breaksLeft = 0;
    // Cleared at once rather than faded; update's clamp would hold it at the new target of 0
    // anyway.
    freezeOverlay->setAlpha(0.0f);
    if (!withEffect)
        return;
    playSound("timerfreezebreak");
    if (IVornhelmApp* app = getVornhelmApp())
        app->spawnEffectAt("icedebris", absolutePosition(lock.get()));
}

void JackpotChest::substituteTimeCells()
{
    CellClass* bonusCell = nullptr;
    {
        // Errors from a missing "bonuscell" are suppressed only while this scope lives, which
        // covers just the lookup.
        DataErrorSuppression quiet;
        bonusCell = findDataItemAs<CellClass>("bonuscell");
    }
    IGameLevel* level = runningLevel();
    INormalGameLevel* normal = level ? level->asNormalLevel() : nullptr;
    if (!normal)
        return;
    // Only normal levels take part. Without a bonus cell the time-cell pass is still requested,
    // and only the private "timecell" entry is skipped.
    if (bonusCell)
        normal->addPrivateDataItem(dataItemKey<CellClass>("timecell"), bonusCell);
    normal->requestTimeCellPass();
}

// --- the states' work ------------------------------------------------------------------------------

void JackpotChest::OpeningState::enter()
{
    JackpotChest* chest = getOwner();
    // Opening forces any freeze off with its effect before the lock pops and the animation starts.
    chest->setFrozen(false, true, true);
    chest->popLock();
    chest->animation->start();
}

void JackpotChest::OpeningState::update(float)
{
    JackpotChest* chest = getOwner();
    // The chest counts as open once the opening animation stops.
    if (chest->animation->isStopped())
        chest->changeState(chest->openState.get());
}

void JackpotChest::DisablingState::enter()
{
    JackpotChest* chest = getOwner();
    chest->substituteTimeCells();
    verticalSpeed = kJumpSpeed;
    // engine::rand() divided by 32767 gives a horizontal speed of about -50..50 for values in
    // 0..32767; the vertical speed starts at kJumpSpeed and gravity changes it each frame.
    horizontalSpeed = static_cast<float>(engine::rand()) / 32767.0f * 100.0f - 50.0f;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->fireEvents("lostbonuschest", absolutePosition(chest->group.get()), 0, std::string());
}

void JackpotChest::DisablingState::update(float seconds)
{
    JackpotChest* chest = getOwner();
    // The fall ends once the group's absolute y reaches kFallEndY; each frame the speed is updated
    // before the position.
    if (absolutePosition(chest->group.get()).y >= kFallEndY) {
        chest->changeState(chest->disabledState.get());
        return;
    }
    verticalSpeed += kGravity * seconds;
    const engine::Vector2<float> at = chest->group->getPosition();
    chest->group->setPosition(engine::Vector2<float>(at.x + horizontalSpeed * seconds, at.y + verticalSpeed * seconds));
}

void JackpotChest::DisabledState::enter()
{
    JackpotChest* chest = getOwner();
    // Clearing enabled makes update fade the group toward 0; the time cells are substituted again
    // here after disabling's call.
    chest->enabled = false;
    chest->substituteTimeCells();
}

void JackpotChest::DisabledState::update(float)
{
    JackpotChest* chest = getOwner();
    AnimatedImage* animation = chest->animation.get();
    // Each frame the animation is held at sequence 0, frame 0, whenever it has any sequences.
    if (AnimationData* data = animation->getAnimationData())
        if (data->getSequenceCount() > 0)
            animation->setSequence(0, 0);
    chest->visibilityTarget = 0.0f;
}

void JackpotChest::DisabledState::exit()
{
    JackpotChest* chest = getOwner();
    // The group goes back home fully transparent, so the next state starts from there.
    chest->group->setPosition(chest->homePosition);
    chest->group->setAlpha(0.0f);
}

void JackpotChest::ResettingState::enter()
{
    JackpotChest* chest = getOwner();
    if (chest->frozen)
        chest->setFrozen(false, false, true);
    chest->group->setAlpha(0.0f);
    // The group starts transparent and fades toward 1, which update does only while enabled.
    chest->visibilityTarget = 1.0f;
    chest->lock->setAlpha(1.0f);
    chest->animation->reset();
}

void JackpotChest::ResettingState::update(float)
{
    JackpotChest* chest = getOwner();
    // Idle follows once the animation is no longer playing and the group is fully shown.
    if (!chest->animation->isPlaying() && chest->group->getAlpha() >= 1.0f)
        chest->changeState(chest->idleState.get());
}
