/*
 * Drives a scoring event's items. trigger works out the event's position and points, builds one
 * delayed item per class entry, and at once fires those whose delay is already spent. An event
 * with items left holds a reference on itself, joins a static list and connects to the engine's
 * update signal. Each update then ticks the items and drops finished splats and effects, and the
 * event stops running once nothing is left. Points are credited once: at trigger for instant
 * points, by the landing callback of the first splat spawned, or otherwise by the destructor.
 */
#include "source/game/VornhelmScoringEvent.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/Rect.h"
#include "engine/UpdateContext.h"
#include "resources/ParticleSystem.h"
#include "resources/Splat.h"
#include "source/data/MessageMap.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"

#include <algorithm>

namespace {

using ItemDesc = VornhelmScoringEventClass::ItemDesc;

// The events running on the engine's update (main thread only).
std::vector<VornhelmScoringEvent*>& runningEvents()
{
    // A function-local static built on first use; it holds raw pointers only, and each listed
    // event keeps itself alive by its own reference.
    static std::vector<VornhelmScoringEvent*> events;
    return events;
}

} // namespace

// --- the items -----------------------------------------------------------------------------------

bool VornhelmScoringEvent::DelaySubItem::tick(float seconds)
{
    // Counts down by the frame's time and fires on the tick where the delay reaches zero or less;
    // e.g. delay 0.5 with 0.2-second ticks gives 0.3, then 0.1, then -0.1, and fires on the third
    // tick.
    delay_ -= seconds;
    if (delay_ > 0.0f)
        return false;
    fire();
    return true;
}

namespace {

// An item made from one entry of the class, which it reads when it fires.
template <class Desc>
class EntryItem : public VornhelmScoringEvent::DelaySubItem {
public:
    // The entry is kept by reference, not copied; only its delay is passed to the base.
    EntryItem(VornhelmScoringEvent* event, const Desc& desc) : DelaySubItem(event, desc.delay), desc_(desc) {}

protected:
    const Desc& desc_;  // the class's, which outlives the event
};

} // namespace

class VornhelmScoringEvent::FX : public EntryItem<ItemDesc> {
public:
    using EntryItem::EntryItem;
    void fire() override
    {
        IVornhelmApp* app = getVornhelmApp();
        // With no app or no spawned effect the item still counts as fired, with nothing kept.
        RefPtr<engine::Component> effect = app ? app->spawnEffect(desc_.name, nullptr) : nullptr;
        if (!effect)
            return;
        // Placed at the event's position, already jittered and offset at trigger, plus this
        // entry's offset.
        effect->setPosition(event_->position_ + desc_.offset);
        event_->keepPending(event_->pendingEffects_, effect.get(), desc_.killEvent);
    }
};

class VornhelmScoringEvent::Sound : public EntryItem<ItemDesc> {
public:
    using EntryItem::EntryItem;
    void fire() override
    {
        if (IVornhelmApp* app = getVornhelmApp())
            app->playSound(desc_.name, 1.0f, 1.0f);
    }
};

class VornhelmScoringEvent::SplatItem : public EntryItem<ItemDesc> {
public:
    using EntryItem::EntryItem;
    void fire() override
    {
        IVornhelmGameMgr* manager = getVornhelmGameMgr();
        if (!manager)
            return;
        // The first splat carries the event's points and credits them when
        // it lands; later ones only show them.
        const bool credits = !event_->scoreCredited_;
        // If this spawn fails, scoreCredited_ stays false, so the next splat item to fire carries
        // the points instead.
        RefPtr<Splat> splat = manager->spawnSplat(desc_.name, event_->position_ + desc_.offset,
                                                  credits ? &VornhelmScoringEvent::creditLanding : nullptr,
                                                  event_->text_, event_->points_);
        if (!splat)
            return;
        if (credits)
            event_->scoreCredited_ = true;
        // A positive override replaces both total and remaining life, so the splat starts over
        // with the new length; zero or less keeps the splat's own.
        if (desc_.overrideLifetime > 0.0f) {
            splat->totalLife = desc_.overrideLifetime;
            splat->remainingLife = desc_.overrideLifetime;
        }
        // Kept until isFinished, so a live splat keeps the event running.
        event_->keepPending(event_->pendingSplats_, splat.get(), desc_.killEvent);
    }
};

class VornhelmScoringEvent::SubScoringEvent : public EntryItem<ItemDesc> {
public:
    using EntryItem::EntryItem;
    // The offset is where the sub-events happen: events at fixed points of
    // the screen rely on it.
    void fire() override
    {
        // Unlike the other items, sub-events are fired at the entry's offset alone, not relative
        // to the event's position, with no points and no text.
        if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
            manager->fireEvents(desc_.name, desc_.offset, 0, "");
    }
};

class VornhelmScoringEvent::MessageItem : public EntryItem<ItemDesc> {
public:
    using EntryItem::EntryItem;
    void fire() override
    {
        if (IVornhelmApp* app = getVornhelmApp())
            dispatchNamedMessage(desc_.name, app->getMessageMap());
    }
};

class VornhelmScoringEvent::Coin : public EntryItem<VornhelmScoringEventClass::CoinDesc> {
public:
    using EntryItem::EntryItem;
    void fire() override
    {
        IVornhelmGameMgr* manager = getVornhelmGameMgr();
        IVornhelmHud* hud = manager ? manager->getHud() : nullptr;
        if (!hud)
            return;
        // A fresh random offset within randOffsRadius is added for each coin item.
        const engine::Vector2<float> at = event_->position_ + desc_.offs + engine::randomVector(desc_.randOffsRadius);
        hud->throwCoin(desc_.anim, desc_.value, at, desc_.startScale, desc_.coinFx);
    }
};

class VornhelmScoringEvent::Star : public EntryItem<VornhelmScoringEventClass::StarDesc> {
public:
    using EntryItem::EntryItem;
    void fire() override
    {
        IVornhelmGameMgr* manager = getVornhelmGameMgr();
        IVornhelmHud* hud = manager ? manager->getHud() : nullptr;
        if (!hud)
            return;
        const engine::Vector2<float> at = event_->position_ + desc_.offs + engine::randomVector(desc_.randOffsRadius);
        hud->addStar(desc_.startScale, desc_.velocity, at);
    }
};

// --- the event -----------------------------------------------------------------------------------

VornhelmScoringEvent::VornhelmScoringEvent(VornhelmScoringEventClass* eventClass)
    : VornhelmClassInstance<VornhelmScoringEventClass>(eventClass)
{
}

VornhelmScoringEvent::~VornhelmScoringEvent()
{
    // Points not yet credited by instant scoring or a landed splat are added when the event is
    // destroyed.
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    if (manager && !scoreCredited_)
        manager->addScore(points_);
}

void VornhelmScoringEvent::keepPending(std::vector<RefPtr<engine::Component>>& pending, engine::Component* object,
                                       const std::string& killEvent)
{
    // The pending list holds a reference, keeping the object alive until it is dropped as
    // finished; a kill event is stored only when named.
    pending.push_back(object);
    if (!killEvent.empty())
        killEvents_[object] = killEvent;
}

void VornhelmScoringEvent::creditLanding(int points)
{
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->addScore(points);
}

void VornhelmScoringEvent::trigger(const engine::Vector2<float>& position, int points, const std::string& text,
                                   float multiplier)
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    if (!manager)
        return;
    // The jitter is an integer point in randOffsetBounds, converted to float and added along with
    // the class offset.
    const engine::Vector2<int> jitter = engine::randomPointInRect(dataClass->randOffsetBounds);
    position_ = position + dataClass->offset +
                engine::Vector2<float>(static_cast<float>(jitter.x), static_cast<float>(jitter.y));
    // Multipliers below 1 count as 1, and non-positive points take the class's points; the product
    // is truncated, e.g. class points 33 with multiplier 1.5 gives 49.
    const float factor = std::max(multiplier, 1.0f);
    points_ = static_cast<int>(factor * static_cast<float>(points > 0 ? points : dataClass->points));
    // With instant points the score is credited here, and the flag stops splats and the destructor
    // from crediting again.
    scoreCredited_ = dataClass->instantPoints;
    text_ = text;
    if (dataClass->instantPoints)
        manager->addScore(points_);
    // Items are made in this order: fx, sounds, splats, sub-events, messages, coins, stars. That
    // is also the firing order among items due in the same tick.
    for (const ItemDesc& desc : dataClass->fx)
        items_.push_back(new FX(this, desc));
    for (const ItemDesc& desc : dataClass->sounds)
        items_.push_back(new Sound(this, desc));
    for (const ItemDesc& desc : dataClass->splats)
        items_.push_back(new SplatItem(this, desc));
    for (const ItemDesc& desc : dataClass->subEvents)
        items_.push_back(new SubScoringEvent(this, desc));
    for (const ItemDesc& desc : dataClass->messages)
        items_.push_back(new MessageItem(this, desc));
    for (const VornhelmScoringEventClass::CoinDesc& desc : dataClass->coins)
        items_.push_back(new Coin(this, desc));
    for (const VornhelmScoringEventClass::StarDesc& desc : dataClass->stars)
        items_.push_back(new Star(this, desc));
    // A zero-second tick fires every item whose delay is zero or less right away.
    tickItems(0.0f);
    // With nothing left to wait for, or already on the update, no self-reference is taken, so the
    // caller's references decide the event's life.
    if (items_.empty() || running_)
        return;
    running_ = true;
    // Balanced by the release in stopRunning.
    addRef();
    runningEvents().push_back(this);
    if (engine::Engine* engine = engine::getEngine())
        engine->updateSignal.connect(this, &VornhelmScoringEvent::update);
}

void VornhelmScoringEvent::stopRunning()
{
    running_ = false;
    std::erase(runningEvents(), this);
    if (engine::Engine* engine = engine::getEngine())
        engine->updateSignal.disconnect(this);
    // Comes last because it may drop the final reference and destroy the event.
    release();
}

void VornhelmScoringEvent::endAllRunning()
{
    // Iterates a copy because stopRunning erases from the static list; keep holds each event past
    // its release. Clearing first means items never fire and pending splats and effects are let
    // go, not ended.
    const std::vector<VornhelmScoringEvent*> running = runningEvents();
    for (VornhelmScoringEvent* event : running) {
        const RefPtr<VornhelmScoringEvent> keep = event;
        event->items_.clear();
        event->pendingSplats_.clear();
        event->pendingEffects_.clear();
        event->killEvents_.clear();
        event->stopRunning();
    }
}

void VornhelmScoringEvent::tickItems(float seconds)
{
    // Iterating a copy lets fired items be erased from items_ and keeps each item referenced while
    // it fires.
    const std::vector<RefPtr<DelaySubItem>> items = items_;
    for (const RefPtr<DelaySubItem>& item : items)
        if (item->tick(seconds))
            std::erase(items_, item);
}

void VornhelmScoringEvent::update(engine::UpdateContext* context)
{
    // Holds the event because stopRunning may release its last reference inside this call.
    const RefPtr<VornhelmScoringEvent> keep = this;
    tickItems(context ? context->timeStep : 0.0f);
    auto finished = [](const RefPtr<engine::Component>& object) { return object->isFinished(); };
    std::erase_if(pendingSplats_, finished);
    std::erase_if(pendingEffects_, finished);
    // The event stops only when no items remain, nothing is pending, and it is still marked
    // running.
    if (!items_.empty() || !pendingSplats_.empty() || !pendingEffects_.empty() || !running_)
        return;
    stopRunning();
}

void VornhelmScoringEvent::finishPending()
{
    // The copies keep every object referenced while kill events fire; both lists are emptied
    // afterwards.
    const std::vector<RefPtr<engine::Component>> splats = pendingSplats_;
    const std::vector<RefPtr<engine::Component>> effects = pendingEffects_;
    for (const RefPtr<engine::Component>& splat : splats)
        finishPendingObject(splat.get());
    for (const RefPtr<engine::Component>& effect : effects)
        finishPendingObject(effect.get());
    pendingSplats_.clear();
    pendingEffects_.clear();
}

void VornhelmScoringEvent::finishPendingObject(engine::Component* object)
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    if (!manager)
        return;
    const auto kill = killEvents_.find(object);
    // A kill event fires at the object's world position only while the object still has a parent
    // and a named event is stored for it.
    if (object->getParent() && kill != killEvents_.end() && !kill->second.empty())
        manager->fireEvents(kill->second, object->getWorldPosition(), 0, "");
    // A splat is ended by pushing its remaining life below zero; other components are stopped.
    if (auto* splat = dynamic_cast<Splat*>(object))
        splat->remainingLife = -1.0f;
    else
        object->stop();
}
