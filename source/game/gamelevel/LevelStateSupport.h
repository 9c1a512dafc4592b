// What the level's states share: the board's pots taking the mouse, random
// draws from the engine's generator, the scene layer coin flights fly in
// and the application's named messages.
#pragma once

#include "engine/Vector2.h"

#include <string>

class GameLevel;
namespace engine {
class Component;
}

namespace levelstates {

// A value in [0, most] drawn with the engine's generator.
float randomUpTo(float most);
// The scene layer a coin flight without a parent flies in (its target lies
// in that layer's frame); null without a scene.
engine::Component* coinsLayer();
// The board's pots take the play states' mouse input.
void clickPot(GameLevel* level, const engine::Vector2<int>& point, int button);
void hoverPot(GameLevel* level, const engine::Vector2<int>& point);
void wheelPot(GameLevel* level, const engine::Vector2<int>& point, int delta);
// Dispatches the application's named message; nothing without an application.
void dispatchMessage(const std::string& name);

} // namespace levelstates
