/*
 * Moves one coin visual along a parabola. setUp turns the start into the parent's coordinates,
 * adds the visual to that parent and picks the x and y velocities that reach target_ in duration_
 * under kGravity. update then steps position, velocity and scale, lands exactly on target_ on the
 * last step and moves any trailing effect to the "fx" layer before emitting landed. redirect sets
 * drift_, which update adds to both position and target so the coin bends towards a new point
 * without a jump. The destructor takes the visual out of whatever parent holds it.
 */
#include "resources/CoinFlip.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/Random.h"
#include "resources/AnimatedImage.h"
#include "resources/IEffectHost.h"
#include "resources/ParticleSystem.h"
#include "resources/Theme.h"

#include <algorithm>
#include <cmath>

namespace {

engine::Container* sceneLayer(const char* name)
{
    IEffectHost* host = getEffectHost();
    return host ? host->getSceneLayer(name) : nullptr;
}


} // namespace

engine::Vector2<float> worldOffsetOf(const engine::Component* component)
{
    return component ? component->getPositionIn(nullptr) : engine::Vector2<float>();
}

CoinFlip::CoinFlip(const std::string& animationName, const std::string& effectName, int value,
                   engine::Container* parent, float speed, const engine::Vector2<float>& startWorld,
                   const engine::Vector2<float>& target, float startScale)
{
    engine::Engine* engine = engine::getEngine();
    // A value out of range only prints a warning; the flight still goes ahead.
    if ((value < 0 || value > 3) && engine)
        engine->debugPrint("WARNING VALUE OUTSIDE OF EXPECTED RANGE! %s: %d\n", animationName.c_str(), value);
    RefPtr<engine::Container> visual = new engine::Container("CoinFlip: " + animationName + "/" + effectName);
    IEffectHost* host = getEffectHost();
    if (host && !effectName.empty())
        effect_ = host->spawnEffect(effectName, visual.get());
    if (!animationName.empty())
        addSpinningCoin(visual.get(), animationName);
    setUp(visual.get(), value, parent, speed, startWorld, target, 1.0f, startScale);
}

AnimatedImage* CoinFlip::addSpinningCoin(engine::Container* container, const std::string& animationName)
{
    IEffectHost* host = getEffectHost();
    Theme* theme = host ? host->getTheme() : nullptr;
    if (!theme)
        engine::fatalError("NO THEME FOR THE COIN ANIMATION \"%s\"", animationName.c_str());
    RefPtr<AnimatedImage> animation = theme->getAnimation(animationName);
    animation->mode = AnimatedImage::MODE_LOOP;
    container->addChild(animation.get());
    // An offset of 2, 3 or 4 frames into sequence 0.
    const uint32_t offset = static_cast<uint32_t>(engine::rand() % 3 + 2);
    animation->setSequence(0, offset);
    animation->setDirection(1);
    animation->setFlags(engine::Component::FLAG_NEEDS_UPDATE);
    animation->start();
    return animation.get();
}

CoinFlip::CoinFlip(engine::Component* visual, int value, engine::Container* parent, float speed,
                   const engine::Vector2<float>& startWorld, const engine::Vector2<float>& target, float endScale)
{
    engine::Engine* engine = engine::getEngine();
    if ((value < 0 || value > 3) && engine)
        engine->debugPrint("WARNING VALUE OUTSIDE OF EXPECTED RANGE! %d\n", value);
    setUp(visual, value, parent, speed, startWorld, target, endScale, 1.0f);
}

CoinFlip::~CoinFlip()
{
    if (visual_) {
        if (engine::Container* parent = visual_->getParent())
            parent->removeChild(visual_.get());
    }
    visual_ = nullptr;
    effect_ = nullptr;
}

void CoinFlip::setUp(engine::Component* visual, int value, engine::Container* parent, float speed,
                     const engine::Vector2<float>& startWorld, const engine::Vector2<float>& target, float endScale,
                     float startScale)
{
    startScale_ = startScale;
    endScale_ = endScale;
    visual_ = visual;
    if (visual_)
        visual_->setScale(startScale);
    start_ = startWorld;
    target_ = target;
    if (!parent)
        parent = sceneLayer("coins");
    // start_ is kept in the parent's coordinates, like the target and the visual's position.
    start_ -= worldOffsetOf(parent);
    value_ = value;
    if (parent && visual_)
        parent->addChild(visual_.get());
    if (visual_)
        visual_->setPosition(start_);

    const float dx = target_.x - start_.x;
    const float dy = target_.y - start_.y;
    // The horizontal speed is kept and the time derived from it; example: dx 300 at speed 600
    // gives 0.5 s.
    if (speed > 0.0f && dx != 0.0f && std::isfinite(dx / speed)) {
        velocityX_ = dx > 0.0f ? speed : -speed;
        duration_ = dx / velocityX_;
    } else {
        // Straight up or down, or no speed: a hop of a fixed time.
        duration_ = kFallbackDuration;
        velocityX_ = dx / duration_;
    }
    // Solves dy = vy*t + g*t*t/2 for vy; example: dy 0 and t 0.5 give vy -375, an upward throw.
    velocityY_ = (dy - 0.5f * kGravity * duration_ * duration_) / duration_;
    elapsed_ = 0.0f;
}

bool CoinFlip::update(float seconds)
{
    const float left = duration_ - elapsed_;
    // The step is clamped so the coin never passes its landing time, and a negative step counts as
    // zero.
    const float dt = std::clamp(seconds, 0.0f, std::max(left, 0.0f));
    if (elapsed_ < duration_ && visual_) {
        // Scale is interpolated from the time before this step and never goes below zero.
        const float scale = std::max(startScale_ + (endScale_ - startScale_) * elapsed_ / duration_, 0.0f);
        visual_->setScale(scale);
        engine::Vector2<float> p = visual_->getPosition();
        // The exact move under constant acceleration over dt, taken before the velocity is
        // advanced.
        p += engine::Vector2<float>(velocityX_ * dt, velocityY_ * dt + 0.5f * kGravity * dt * dt);
        const float f = dt / duration_;
        p += drift_ * f;
        // target_ moves with the drift so the landing point below follows any redirection.
        target_ += drift_ * f;
        velocityY_ += kGravity * dt;
        if (dt >= left) {
            // The last step: land exactly, at the end scale, whatever
            // rounding gathered.
            elapsed_ = duration_;
            p = target_;
            visual_->setScale(std::max(endScale_, 0.0f));
        } else {
            elapsed_ += dt;
        }
        visual_->setPosition(p);
    }
    if (elapsed_ < duration_)
        return false;
    // After landing, every update returns true and emits landed again; dropEffect does nothing
    // once the effect is gone.
    dropEffect();
    landed.emit(value_);
    return true;
}

void CoinFlip::dropEffect()
{
    if (!effect_)
        return;
    RefPtr<engine::Component> effect = effect_;
    effect_ = nullptr;
    // The world position is read before removal, because the effect's parent changes; without an
    // "fx" layer the effect is left detached.
    const engine::Vector2<float> at = worldOffsetOf(effect.get());
    if (engine::Container* parent = effect->getParent())
        parent->removeChild(effect.get());
    if (engine::Container* fx = sceneLayer("fx")) {
        fx->addChild(effect.get());
        effect->stop();
        effect->setPosition(at);
    }
}

void CoinFlip::redirect(const engine::Vector2<float>& worldPoint)
{
    if (!visual_)
        return;
    const engine::Vector2<float> p = worldPoint - worldOffsetOf(visual_->getParent());
    // r is the part of the flight done; example: half way with the target 100 short, drift_
    // becomes 200, and the remaining half adds 100.
    const float r = duration_ > 0.0f ? elapsed_ / duration_ : 1.0f;
    if (r < 1.0f)
        drift_ = (p - target_) / (1.0f - r);
}
