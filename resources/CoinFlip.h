// One coin thrown along a parabola under a fixed gravity from a start point to
// a target, landing there exactly when its time is up whatever the frame
// times; it may spin as an animation, trail a particle effect and grow or
// shrink on the way, and it can be re-aimed while in the air. World points
// are measured up to the game scene's camera.
#pragma once

#include "engine/Container.h"
#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "resources/ICoinFlip.h"

#include <string>

class AnimatedImage;

class CoinFlip : public engine::Object, public ICoinFlip {
public:
    // Pixels per second squared, downwards.
    static constexpr float kGravity = 1500.0f;
    // The time of a flight that has no horizontal way to go (or no speed).
    static constexpr float kFallbackDuration = 0.5f;

    // A coin made here: a container holding the theme's animation (looping,
    // started a few frames in) and the named effect, scaled from startScale
    // to 1. A null parent means the scene's layer "coins".
    CoinFlip(const std::string& animationName, const std::string& effectName, int value, engine::Container* parent,
             float speed, const engine::Vector2<float>& startWorld, const engine::Vector2<float>& target,
             float startScale);
    // Adds the spinning coin of a coin type to the container: the current
    // theme's animation of that name, looping forwards from a few frames in
    // (a fatal error without a theme; the theme's own when it has no such
    // animation). Returns it (held by the container).
    static AnimatedImage* addSpinningCoin(engine::Container* container, const std::string& animationName);
    // A flight of an existing component, scaled from 1 to endScale.
    CoinFlip(engine::Component* visual, int value, engine::Container* parent, float speed,
             const engine::Vector2<float>& startWorld, const engine::Vector2<float>& target, float endScale);
    // Takes the visual out of its parent.
    ~CoinFlip() override;

    bool update(float seconds) override;
    void redirect(const engine::Vector2<float>& worldPoint) override;

    int getValue() const { return value_; }
    const engine::Vector2<float>& getStart() const { return start_; }
    const engine::Vector2<float>& getTarget() const { return target_; }
    float getVelocityX() const { return velocityX_; }
    float getVelocityY() const { return velocityY_; }
    float getElapsed() const { return elapsed_; }
    float getDuration() const { return duration_; }
    const engine::Vector2<float>& getDrift() const { return drift_; }
    engine::Component* getVisual() const { return visual_.get(); }
    engine::Component* getEffect() const { return effect_.get(); }

    // Emitted with the value at the landing (and at every update after it).
    sigslot::signal1<int> landed;

private:
    void setUp(engine::Component* visual, int value, engine::Container* parent, float speed,
               const engine::Vector2<float>& startWorld, const engine::Vector2<float>& target, float endScale,
               float startScale);
    void dropEffect();

    int value_ = 0;
    engine::Vector2<float> start_{0.0f, 0.0f};
    engine::Vector2<float> target_{0.0f, 0.0f};
    float velocityX_ = 0.0f;
    float velocityY_ = 0.0f;
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
    float startScale_ = 0.0f;
    float endScale_ = 0.0f;
    RefPtr<engine::Component> visual_;
    RefPtr<engine::Component> effect_;
    engine::Vector2<float> drift_{0.0f, 0.0f};
};

// The sum of the positions of the component and its ancestors, up to (not
// including) the first coordinate root: its place in the game world. (0, 0)
// for null.
engine::Vector2<float> worldOffsetOf(const engine::Component* component);
