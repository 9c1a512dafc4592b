/*
 * Drives one bonus-level thingy from construction to its end. The constructor builds the item's
 * visuals, effects and sound from the definition, and fixes its spin and lifetime. The sequence
 * then places the thingy with placeAtStart or sends it off with startFlight, and calls update each
 * frame to move it along its path or flight, scale and spin it, and report when it is done.
 * hitTest only sets clicked_; the swap to the changetoonclick definition happens in the next
 * update through the sequence's spawn. Every landing, whether from the flight's signal or at once,
 * goes through onLanded.
 */
#include "source/game/bonuslevel/BonusLevelThingy.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/Random.h"
#include "engine/Rect.h"
#include "resources/AnimatedImage.h"
#include "resources/Theme.h"
#include "resources/ThemedImage.h"
#include "source/data/BonusLevelThingyClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/bonuslevel/BonusLevelThingySequence.h"
#include "source/game/board/IdentityTag.h"
#include "source/game/IBonusGameLevel.h"
#include "source/game/users/VornhelmUserData.h"

#include <cmath>

namespace {

float drawFrom(const BonusLevelThingyClass::Range& range)
{
    // Drawn anew on each call, so every thingy gets its own spin and start offsets.
    return engine::randomFloat(range.first, range.second);
}

void spawnEffects(const std::set<std::string>& names, engine::Component* into)
{
    IVornhelmApp* app = getVornhelmApp();
    auto* layer = dynamic_cast<engine::Container*>(into);
    if (!app || !layer)
        return;
    for (const std::string& name : names)
        app->spawnEffect(name, layer);
}

} // namespace

BonusLevelThingy::BonusLevelThingy(BonusLevelThingyClass* definition, BonusLevelThingySequence* sequence, Path* path)
    : definition_(definition),
      sequence_(sequence),
      path_(path),
      tooltipCountdown_(definition->tooltipDelay),
      identityTag_(nextIdentityTag())
{
    // Under effects are spawned into the item before the image and animation are added, and over
    // effects after them.
    engine::Component* item = getSceneItem();
    item->setName("BonusLevelThingy: " + definition_->name);
    spawnEffects(definition_->underFx, item);
    auto* own = dynamic_cast<engine::Container*>(item);
    if (own && !definition_->img.empty())
        own->addChild(RefPtr<ThemedImage>(new ThemedImage(definition_->img)).get());
    IVornhelmApp* app = getVornhelmApp();
    if (own && !definition_->animation.empty()) {
        if (Theme* theme = app ? app->getTheme() : nullptr) {
            // A missing theme or animation is left out; a found one loops forward and is flagged
            // for updates.
            if (RefPtr<AnimatedImage> animation = theme->getAnimation(definition_->animation)) {
                animation->mode = AnimatedImage::MODE_LOOP;
                animation->setDirection(1);
                animation->setFlags(engine::Component::FLAG_NEEDS_UPDATE);
                animation->start();
                own->addChild(animation.get());
            }
        }
    }
    spawnEffects(definition_->overFx, item);
    if (app && !definition_->sound.empty())
        app->playSound(definition_->sound, 1.0f, 1.0f);

    spinSpeed_ = drawFrom(definition_->rotSpeed);
    if (!definition_->parabolic)
        item->setFlags(engine::Component::FLAG_INTERACTIVE);
    item->setInteractive(!definition_->parabolic);
    item->setRotation(definition_->rotDegrees);

    const VornhelmUserData* user = app ? app->getUserData() : nullptr;
    // The player's bonus lifetime adds to the definition's; a sum of 0 or below becomes
    // kFallbackLifetime, which also keeps update's age_ / lifetime_ from dividing by zero.
    lifetime_ = (user ? user->getBonusThingyLifetime() : 0.0f) + definition_->lifetime;
    if (lifetime_ <= 0.0f)
        lifetime_ = kFallbackLifetime;
}

BonusLevelThingy::~BonusLevelThingy()
{
    // Cut so a flight that outlives the thingy cannot call onLanded on it.
    if (flight_)
        flight_->landed.disconnect(this);
}

engine::Vector2<float> BonusLevelThingy::inSequence(engine::Component* component) const
{
    // Both offsets are measured up to the camera, so the scene layer they
    // stand in drops out.
    if (!component)
        return {};
    engine::Component* own = sequence_ ? sequence_->getSceneItem() : nullptr;
    return worldOffsetOf(component) - worldOffsetOf(own);
}

void BonusLevelThingy::placeAtStart(engine::Component* start)
{
    // Example: start component at (100, 50), offsets 5 and -5, and the path's point at 0 is (10,
    // 0). The item shows at (105, 45) and startPosition_ is (95, 45), so update's pointAt(0) +
    // startPosition_ is the same spot.
    startPosition_ = inSequence(start);
    startPosition_.x += drawFrom(definition_->startOffsX);
    startPosition_.y += drawFrom(definition_->startOffsY);
    engine::Vector2<float> at = startPosition_;
    if (path_)
        startPosition_ -= path_->pointAt(0.0f);
    // The thingy shows where it starts before its first update (and stays
    // there without a path or flight).
    getSceneItem()->setPosition(at);
}

void BonusLevelThingy::startFlight(engine::Component* pot)
{
    const engine::Vector2<float> target = inSequence(pot);
    const float dx = target.x - startPosition_.x;
    if (dx == 0.0f) {
        // Right above the pot the flight would take 0 / 0 seconds: the
        // collectable lands at once.
        onLanded(0);
        return;
    }
    // Speed scales with the horizontal gap: multiplier 1.5 and dx -200 give 300, with fabs keeping
    // a pot to the left positive.
    const float speed = std::fabs(drawFrom(definition_->flipVelocityMult) * dx);
    // The flight runs in the sequence's item, where the thingy is shown: it
    // takes the start measured up to the camera and the target in the item.
    auto* own = sequence_ ? dynamic_cast<engine::Container*>(sequence_->getSceneItem()) : nullptr;
    flight_ = new CoinFlip(getSceneItem(), 0, own, speed, startPosition_ + worldOffsetOf(own), target, 1.0f);
    flight_->landed.connect(this, &BonusLevelThingy::onLanded);
}

void BonusLevelThingy::onLanded(int)
{
    if (finished_)
        return;
    finished_ = true;
    IBonusGameLevel* level = sequence_ ? sequence_->getLevel() : nullptr;
    if (level)
        spawnEffectAtComponent(getSceneItem(),
                               definition_->nasty ? level->getNastyPotEffectName() : level->getPotEffectName());
    if (sequence_) {
        // The count changes before the text is refreshed, so the text shows the new value.
        sequence_->onCollectableLanded(definition_->nasty);
        sequence_->refreshClickedText();
    }
}

void BonusLevelThingy::setComponentScale(float progress)
{
    // Linear between the range's ends, times scale, then per axis: range (1, 2), progress 0.5 and
    // scale 2 give 3, so scaleX 1 and scaleY 0.5 make (3, 1.5); progress past 1 is not clamped
    // here.
    const float s =
        (definition_->scaleRange.first + (definition_->scaleRange.second - definition_->scaleRange.first) * progress) *
        definition_->scale;
    getSceneItem()->setScale(s * definition_->scaleX, s * definition_->scaleY);
}

bool BonusLevelThingy::update(float dt)
{
    engine::Component* item = getSceneItem();
    // The tooltip shows once, on the frame the countdown crosses zero; a delay of 0 or less never
    // shows it.
    if (tooltipCountdown_ > 0.0f) {
        tooltipCountdown_ -= dt;
        if (tooltipCountdown_ <= 0.0f && !definition_->tooltip.empty()) {
            if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
                manager->showTooltipsAt(definition_->tooltip, worldOffsetOf(item));
        }
    }
    item->setRotation(item->getRotation() + spinSpeed_ * dt);
    age_ += dt;
    const float progress = age_ / lifetime_;

    if (path_) {
        // Only the position's progress is clamped, so the item rests at the path's end.
        item->setPosition(path_->pointAt(std::min(progress, 1.0f)) + startPosition_);
        setComponentScale(progress);
    } else if (flight_) {
        // Held: the landing may finish the thingy while the flight runs.
        RefPtr<CoinFlip> flight = flight_;
        flight->update(dt);
        const float duration = flight->getDuration();
        setComponentScale(duration > 0.0f ? flight->getElapsed() / duration : 1.0f);
    }

    // Only a clicked thingy with a replacement changes; other clicked ones keep moving until their
    // lifetime ends.
    if (clicked_ && !definition_->changeToOnClick.empty() && sequence_) {
        IBonusGameLevel* level = sequence_->getLevel();
        if (level)
            level->fireEventsAt(worldOffsetOf(item));
        BonusLevelThingyClass* next = sequence_->findDefinition(definition_->changeToOnClick);
        if (next) {
            // The replacement starts at this item with the secondary flag and other-hit count set
            // by onMouseButton, which pick its score events.
            sequence_->spawn(next, item, nullptr, secondary_, otherHits_);
            if (next->incItemCount) {
                if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
                    manager->updateStats({"bonusitemsclicked"}, 1.0f);
            }
        }
        item->setFlags(engine::Component::FLAG_DELETE_PENDING);
        return true;
    }
    // Ends on landing or once age_ reaches lifetime_, even while a flight is still running.
    return finished_ || progress >= 1.0f;
}

bool BonusLevelThingy::hitTest(const engine::Vector2<float>& point)
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    if (manager && manager->isPlayPaused())
        return false;
    engine::Component* item = getSceneItem();
    // Where the thingy shows on screen, as the mouse sees it.
    const engine::Vector2<float> position = item->getWorldPosition();
    engine::Rect<int> box = definition_->clickBounds;
    // A clickBounds of zero or negative area falls back to the component's bounds, made relative
    // to its position.
    if ((box.right - box.left) * (box.bottom - box.top) <= 0) {
        // The component's own box around its position.
        item->updateBounds();
        const engine::Rect<float>& bounds = item->getBounds();
        const engine::Vector2<float>& own = item->getPosition();
        const int ox = static_cast<int>(own.x);
        const int oy = static_cast<int>(own.y);
        box = engine::Rect<int>(static_cast<int>(bounds.left) - ox, static_cast<int>(bounds.top) - oy,
                                static_cast<int>(bounds.right) - ox, static_cast<int>(bounds.bottom) - oy);
    }
    // Position minus point: the rectangle is read mirrored about the thingy.
    const float dx = position.x - point.x;
    const float dy = position.y - point.y;
    // A hit lies within clickRadius or strictly inside the box; once set, clicked_ stays set.
    if (std::sqrt(dx * dx + dy * dy) <= definition_->clickRadius ||
        (static_cast<float>(box.left) < dx && dx < static_cast<float>(box.right) && static_cast<float>(box.top) < dy &&
         dy < static_cast<float>(box.bottom)))
        clicked_ = true;
    // Nasty thingies and those with no replacement are still marked clicked, but never count as
    // hits for the sequence.
    return clicked_ && !definition_->changeToOnClick.empty() && !definition_->nasty;
}
