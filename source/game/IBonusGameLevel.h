// A bonus level as its thingies and the HUD reach it: where collected
// thingies fly and what they spawn on landing, the text of the clicked
// count, the class's events at a point and its play area. Reached from
// IGameLevel::asBonusLevel (null for a normal level).
#pragma once

#include "engine/Interface.h"
#include "engine/Vector2.h"

#include <string>

class IGameLevel;

class IBonusGameLevel : public virtual engine::Interface {
public:
    // The layout component collected thingies fly into.
    virtual std::string getPotAttachName() = 0;
    // The text item that shows the clicked count.
    virtual std::string getClickedTextAttachName() = 0;
    // The effects spawned where a good and where a nasty thingy lands.
    virtual std::string getPotEffectName() = 0;
    virtual std::string getNastyPotEffectName() = 0;
    virtual IGameLevel* asGameLevel() = 0;
    // Fires the bonus class's event list at the point through the game
    // manager.
    virtual void fireEventsAt(const engine::Vector2<float>& point) = 0;
    // Inside the class's play rectangle (an empty rectangle is everywhere).
    virtual bool isInPlayArea(const engine::Vector2<float>& point) = 0;

protected:
    ~IBonusGameLevel() = default;
};
