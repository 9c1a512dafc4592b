/*
 * Chains CoinFlip flights for one coin visual: the constructor starts a flight to the floor, and
 * update makes each later flight when the previous one lands, until the last one ends at
 * endPoint_. update spends time in fixed kStep slices, each passed to the current flight.
 * bouncesLeft_ counts the flights still to start, reaching 0 on the last flight and -1 once done
 * is emitted.
 */
#include "resources/CoinBounce.h"

#include "resources/IEffectHost.h"

#include <algorithm>

CoinBounce::CoinBounce(engine::Component* visual, int bounceCount, float speedFactor, const std::string& soundName,
                       int value, engine::Container* parent, float speed, const engine::Vector2<float>& startWorld,
                       const engine::Vector2<float>& endPoint, float lastEndScale)
    : visual_(visual), value_(value), parent_(parent), speed_(speed), bounceCount_(std::max(bounceCount, 1)),
      speedFactor_(speedFactor), soundName_(soundName), lastEndScale_(lastEndScale), endPoint_(endPoint)
{
    if (!parent_) {
        IEffectHost* host = getEffectHost();
        parent_ = host ? host->getSceneLayer("coins") : nullptr;
    }
    bouncesLeft_ = bounceCount_ - 1;
    const engine::Vector2<float> offset = worldOffsetOf(parent_);
    // step_ is the horizontal length of each hop in world terms; example: start x 100, end x 700,
    // parent offset 0 and 3 bounces give 200.
    step_ = (offset.x + endPoint_.x - startWorld.x) / static_cast<float>(bounceCount_);
    // The first hop lands on the bottom edge one step along; like every
    // target, in the parent's coordinates.
    const engine::Vector2<float> firstTarget(startWorld.x + step_ - offset.x, kFloor - offset.y);
    flight_ = new CoinFlip(visual_.get(), value_, parent_, speed_, startWorld, firstTarget, 1.0f);
    // The first flight keeps the given speed; only the later ones are scaled.
    speed_ *= speedFactor_;
}

CoinBounce::~CoinBounce()
{
    flight_ = nullptr;
    visual_ = nullptr;
}

bool CoinBounce::update(float seconds)
{
    accumulator_ += seconds;
    while (accumulator_ >= kStep) {
        accumulator_ -= kStep;
        if (!flight_->update(kStep))
            continue;
        if (bouncesLeft_ == 0) {
            bouncesLeft_ = -1;
            done.emit(value_);
            return true;
        }
        if (bouncesLeft_ < 0)
            return true;
        if (IEffectHost* host = getEffectHost())
            host->playSound(soundName_, 1.0f, 1.0f);
        const engine::Vector2<float> from = worldOffsetOf(visual_.get());
        engine::Vector2<float> next = from + engine::Vector2<float>(step_, 0.0f) - worldOffsetOf(parent_);
        --bouncesLeft_;
        // The last flight goes to endPoint_ and ends at lastEndScale_.
        if (bouncesLeft_ == 0)
            next = endPoint_;
        flight_ = nullptr;  // takes the visual out of the parent
        flight_ = new CoinFlip(visual_.get(), value_, parent_, speed_, from, next,
                               bouncesLeft_ == 0 ? lastEndScale_ : 1.0f);
    }
    return false;
}

void CoinBounce::redirect(const engine::Vector2<float>& worldPoint)
{
    // On the last flight the running flight is re-aimed; before it, the stored end point is moved,
    // in parent coordinates, for the last flight to use.
    if (bouncesLeft_ == 0)
        flight_->redirect(worldPoint);
    else
        endPoint_ = worldPoint - worldOffsetOf(parent_);
}
