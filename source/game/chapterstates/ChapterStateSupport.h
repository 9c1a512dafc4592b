// What the chapter's states share: the running game's manager and HUD, and
// the way a chapter state shows a layout (on the land, 0.5 s fade-in).
#pragma once

#include <string>

class IVornhelmHud;
class VornhelmGameMgr;

namespace chapterstates {

// Fade-in of every layout a chapter state shows.
constexpr float kLayoutFadeIn = 0.5f;

// The running game manager and its HUD; null outside a game.
VornhelmGameMgr* gameMgr();
IVornhelmHud* gameHud();

} // namespace chapterstates
