// A coin that drops to the bottom of the screen and hops along it in parabolic
// bounces, with a sound at each bounce, before its last hop takes it to its
// end point. It steps its flights at a fixed 90 steps per second.
#pragma once

#include "engine/Container.h"
#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "resources/CoinFlip.h"
#include "resources/ICoinFlip.h"

#include <string>

class CoinBounce : public engine::Object, public ICoinFlip {
public:
    static constexpr float kStep = 1.0f / 90.0f;
    // The bottom edge of the game screen, in world terms.
    static constexpr float kFloor = 600.0f;

    // bounceCount flights in all (at least 1); speedFactor scales the speed
    // of every flight after the first; the last flight ends at endPoint (in
    // the parent's coordinates) at lastEndScale. A null parent means the
    // scene's layer "coins".
    CoinBounce(engine::Component* visual, int bounceCount, float speedFactor, const std::string& soundName,
               int value, engine::Container* parent, float speed, const engine::Vector2<float>& startWorld,
               const engine::Vector2<float>& endPoint, float lastEndScale);
    ~CoinBounce() override;

    bool update(float seconds) override;
    void redirect(const engine::Vector2<float>& worldPoint) override;

    CoinFlip* getFlight() const { return flight_.get(); }
    int getBouncesLeft() const { return bouncesLeft_; }
    int getBounceCount() const { return bounceCount_; }
    float getStep() const { return step_; }
    const engine::Vector2<float>& getEndPoint() const { return endPoint_; }

    // Emitted with the value when the last flight lands.
    sigslot::signal1<int> done;

private:
    float step_ = 0.0f;
    RefPtr<engine::Component> visual_;
    int value_ = 0;
    engine::Container* parent_ = nullptr;  // not counted
    float speed_ = 0.0f;
    int bouncesLeft_ = 0;
    int bounceCount_ = 1;
    float speedFactor_ = 1.0f;
    std::string soundName_;
    RefPtr<CoinFlip> flight_;
    float lastEndScale_ = 1.0f;
    float accumulator_ = 0.0f;
    engine::Vector2<float> endPoint_{0.0f, 0.0f};
};
