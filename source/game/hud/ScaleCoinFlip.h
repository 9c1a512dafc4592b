// A coin or an acid glob in the air towards one coin stack of the coin
// scale; when its flight lands, the coin is laid on the stack (or the acid
// lands on it).
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"

#include <string>

namespace engine {
class Container;
}
class CoinFlip;
class CoinScaleStack;

class ScaleCoinFlip : public engine::Object {
public:
    // A flight in the container (the scale's coins container) from a screen
    // position to the stack's next free place (coins lying and coins on
    // their way counted), lasting the flight time. The type names the theme
    // animation that flies (a type the theme has no animation for flies
    // unseen); the animation names the effect that trails it.
    ScaleCoinFlip(CoinScaleStack* target, engine::Container* container, const std::string& type, int value,
                  const engine::Vector2<float>& start, float flightTime, const std::string& animation);
    ~ScaleCoinFlip() override;

    // True once finished: the flight landed and its coin or acid arrived.
    bool update(float seconds);

    bool isAcid() const;
    int getValue() const { return value_; }
    const std::string& getType() const { return type_; }
    CoinFlip* getFlight() const { return flight_.get(); }
    // The height the flight was given (275 to 400).
    float getHeight() const { return height_; }

private:
    CoinScaleStack* target_;  // not counted; the stack holds this flip
    std::string type_;
    int value_;
    float height_ = 0.0f;
    RefPtr<CoinFlip> flight_;
};
