/*
 * Moves one sparkle along the segments its processor hands out, one at a time. It waits out a
 * start delay, then accelerates after its own delay up to a maximum speed. Each tick walks the
 * elapsed time's distance, crossing as many segments as that covers. Halfway between two segments
 * it announces leaving one and entering the next. On each arrival it reports the reach, takes the
 * next segment and moves into that host's sparkle layer. With no next segment it detaches and
 * removes itself from the processor's live sparkles.
 */
#include "source/game/board/UnlockSparkle.h"

#include "engine/Container.h"
#include "engine/Random.h"
#include "resources/ParticleSystem.h"
#include "resources/ThemedImage.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/UnlockProcessor.h"
#include "source/tools/ISceneObject.h"

#include <cmath>

namespace {

float length(const engine::Vector2<float>& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

UnlockSparkle::UnlockSparkle(UnlockProcessor* owner, const std::string& imageName, const std::string& effectName,
                             float speed, float startDelay, const std::string& fireSound, float accel,
                             float accelDelay, float maxSpeed)
    : maxSpeed_(maxSpeed),
      accelDelay_(accelDelay),
      speed_(speed),
      startDelay_(startDelay),
      accel_(accel),
      owner_(owner),
      fireSound_(fireSound)
{
    // The mask flag set here is cleared in startRun. The item gets flag 1 when no effect or image
    // could be added.
    engine::Component* item = getSceneItem();
    item->setMaskFlags(1);
    auto* box = dynamic_cast<engine::Container*>(item);
    if (IVornhelmApp* app = getVornhelmApp()) {
        if (ParticleSystem* effect = app->spawnEffect(effectName, nullptr)) {
            effect->setPosition(getCenter());
            effect->setFlags(16);
            if (box)
                box->addChild(effect);
        }
    }
    if (!imageName.empty() && box)
        box->addChild(new ThemedImage(imageName));
    if (!box || box->getChildCount() == 0)
        item->setFlags(1);
}

UnlockSparkle::~UnlockSparkle() = default;

// Gives the origin for a null segment or one whose scene object has no world position.
engine::Vector2<float> UnlockSparkle::worldPositionOf(ICellPathSegment* segment)
{
    ISceneObject* object = segment ? segment->asSceneObject() : nullptr;
    auto* positioned = dynamic_cast<IScenePositioned*>(object);
    return positioned ? positioned->getWorldPosition() : engine::Vector2<float>();
}

// Moves the item into the next segment host's sparkle layer. It keeps its world position, or with
// reset goes to the layer's origin. Without a layer it stays detached with no container.
void UnlockSparkle::attach(bool reset)
{
    const engine::Vector2<float> position = getWorldPosition();
    engine::Component* item = getSceneItem();
    if (engine::Container* parent = item->getParent())
        parent->removeChild(item);
    container_ = nullptr;
    IPathHost* host = next_ ? next_->getHost() : nullptr;
    engine::Component* layer = host ? host->getSparkleImageLayer() : nullptr;
    auto* box = dynamic_cast<engine::Container*>(layer);
    if (!box)
        return;
    container_ = layer;
    box->addChild(item);
    if (reset)
        setPosition(engine::Vector2<float>(0.0f, 0.0f));
    else
        setWorldPosition(position);
}

void UnlockSparkle::announceEntry(ICellPathSegment* segment)
{
    IPathHost* host = segment ? segment->getHost() : nullptr;
    IGameCell* cell = host ? host->asGameCell() : nullptr;
    // Sparkles move at full speed through cells that advance the path meter and at kSkipFactor of
    // it elsewhere.
    speedFactor_ = cell && cell->advancesPathMeter() ? 1.0f : kSkipFactor;
    announcedEntry_ = segment;
    owner_->onSparkleEnteredSegment(segment, this);
}

void UnlockSparkle::announceExit(ICellPathSegment* segment)
{
    owner_->onSparkleExitedSegment(segment, this);
    announcedExit_ = segment;
}

void UnlockSparkle::catchUp()
{
    // Announces the crossing from current to next once per pair, so the midpoint test in tick and
    // the call in advance never repeat it.
    if (announcedExit_ != current_ || announcedEntry_ != next_) {
        announceExit(current_.get());
        announceEntry(next_.get());
    }
}

bool UnlockSparkle::advance()
{
    // Any crossing not yet announced is announced before the arrival, keeping the processor's
    // notices in exit, entry, reach and left-behind order.
    catchUp();
    owner_->onSparkleReachedSegment(next_.get(), this, true);
    const RefPtr<ICellPathSegment> previous = current_;
    current_ = next_;
    next_ = owner_->nextSegmentFor(this);
    attach(false);
    if (previous)
        owner_->onSparkleLeftBehind(previous.get(), this);
    // At the end of the path, the last segment is exited and left behind at once.
    if (!next_) {
        announceExit(current_.get());
        owner_->onSparkleLeftBehind(current_.get(), this);
        return false;
    }
    fromPos_ = worldPositionOf(current_.get());
    toPos_ = worldPositionOf(next_.get());
    return true;
}

void UnlockSparkle::startRun()
{
    // The first segment is both entered and reached at once, so the first segment fetched is the
    // start and the run heads toward the second.
    next_ = owner_->nextSegmentFor(this);
    attach(true);
    announceEntry(next_.get());
    advance();
    getSceneItem()->clearMaskFlags(1);
    running_ = true;
    if (!fireSound_.empty())
        if (IVornhelmApp* app = getVornhelmApp())
            app->playSound(fireSound_, 1.0f, 0.9f + engine::rand() / 32767.0f * 0.2f);
}

bool UnlockSparkle::finish()
{
    engine::Component* item = getSceneItem();
    if (engine::Container* parent = item->getParent())
        parent->removeChild(item);
    container_ = nullptr;
    owner_->removeLiveSparkle(this);
    return true;
}

bool UnlockSparkle::tick(float seconds)
{
    // The processor may drop its last reference while the run ends.
    const RefPtr<UnlockSparkle> keep = getRefCount() > 0 ? this : nullptr;
    startDelay_ -= seconds;
    if (startDelay_ > 0.0f)
        return false;
    if (!running_)
        startRun();
    // The speed is constant until accelDelay_ runs out, then it grows by accel_ per second, capped
    // at maxSpeed_.
    if (accelDelay_ > 0.0f)
        accelDelay_ -= seconds;
    else
        speed_ = std::min(speed_ + accel_ * seconds, maxSpeed_);
    engine::Vector2<float> position = getWorldPosition();
    // Very small ticks count toward the delays but do not move the sparkle.
    if (seconds <= 0.001f)
        return false;
    float remaining = seconds;
    // Time left over after reaching a segment carries into the next. At speed 100 with 0.1 s, a
    // segment 4 units away uses 0.04 s, leaving 0.06 s for 6 more units.
    for (;;) {
        const float stepSpeed = speedFactor_ * speed_;
        float distance = remaining * stepSpeed;
        engine::Vector2<float> v = next_ ? worldPositionOf(next_.get()) - getWorldPosition()
                                         : engine::Vector2<float>();
        const float len = length(v);
        if (distance > len) {
            distance = len;
            if (!advance())
                return finish();
        } else if (len > 0.0f) {
            v = v * (distance / len);
        }
        position = position + v;
        setWorldPosition(position);
        // The midpoint: the sparkle leaves one cell and enters the next.
        if (length(position - fromPos_) >= length(position - toPos_))
            catchUp();
        // A zero speed stops here before dividing by it.
        if (stepSpeed <= 0.0f)
            return false;
        remaining -= distance / stepSpeed;
        if (remaining <= 0.001f)
            return false;
    }
}
