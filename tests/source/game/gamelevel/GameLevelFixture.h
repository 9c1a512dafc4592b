// A normal level over a small board of stub pots: the board scenario's
// engine, data, application, game manager and HUD, a level layout with the
// level's groups and items written to a folder of its own, the board class
// "leveldefault" (one span of three pots, an empty "special" pool) and the
// path-length meter class "std" in the test data, and the level class "l1a"
// over them. The scene, when a test asks for one, has the regions "sky"
// and "land" and a "background" layer, with the camera on the land.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/GameLevelClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/game/gamelevel/GameLevel.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/TempDir.h"
#include "tests/support/game/BoardScenario.h"

#include <string>

namespace leveltest {

class GameLevelFixture : public testsupport::BoardScenario {
protected:
    GameLevelFixture();
    ~GameLevelFixture() override;

    // A new level of the class through the data (counted).
    RefPtr<GameLevel> makeLevel();
    // makeLevel, then attachHud with the HUD stand-in and startLevel without
    // a host.
    RefPtr<GameLevel> startedLevel();
    // Installs the scene (camera on "land").
    VornhelmScene* addScene();

    testsupport::TempDir folder;
    RefPtr<GameLevelClass> levelClass = new GameLevelClass;
    RefPtr<VornhelmSceneClass> sceneClass;
    RefPtr<VornhelmScene> scene;
};

} // namespace leveltest
