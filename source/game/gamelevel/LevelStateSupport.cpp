#include "source/game/gamelevel/LevelStateSupport.h"
#include "source/game/gamelevel/GameLevel.h"

#include "engine/Component.h"
#include "engine/Random.h"
#include "source/data/MessageMap.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/board/IPot.h"
#include "source/tools/VornhelmScene.h"

namespace {

// The pot under a screen point: the point taken into the board's own
// coordinates (both truncated to whole pixels). The origin is where the
// board's cell layer (getPotAt's origin) stands on the screen: its scene
// position leaves out the camera, which stands on the land region in play.
engine::Vector2<float> potBoardPoint(Gameboard* board, const engine::Vector2<int>& point)
{
    ISceneObject* cells = board->getLayer(Gameboard::kCellLayer);
    const engine::Component* item = cells ? cells->getSceneItem() : nullptr;
    const engine::Vector2<float> origin = item ? item->getWorldPosition() : board->getWorldPosition();
    return {static_cast<float>(point.x - static_cast<int>(origin.x)),
            static_cast<float>(point.y - static_cast<int>(origin.y))};
}

} // namespace

namespace levelstates {

// A value in [0, most] drawn with the engine's generator.
float randomUpTo(float most)
{
    return static_cast<float>(engine::rand()) / 32767.0f * most;
}

// The scene layer a coin flight without a parent flies in (its target lies
// in that layer's frame); null without a scene.
engine::Component* coinsLayer()
{
    IVornhelmApp* app = getVornhelmApp();
    VornhelmScene* scene = app ? app->getScene() : nullptr;
    return scene ? scene->findLayer("coins") : nullptr;
}

// The board's pots take the play states' mouse input.
void clickPot(GameLevel* level, const engine::Vector2<int>& point, int button)
{
    Gameboard* board = level->getBoard();
    if (IPot* pot = board ? board->getPotAt(potBoardPoint(board, point)) : nullptr)
        pot->click(button == 1);
}

void hoverPot(GameLevel* level, const engine::Vector2<int>& point)
{
    if (Gameboard* board = level->getBoard())
        board->updateHover(potBoardPoint(board, point));
}

void wheelPot(GameLevel* level, const engine::Vector2<int>& point, int delta)
{
    Gameboard* board = level->getBoard();
    if (IPot* pot = board ? board->getPotAt(potBoardPoint(board, point)) : nullptr)
        pot->mouseWheel(delta / 120);
}

void dispatchMessage(const std::string& name)
{
    if (IVornhelmApp* app = getVornhelmApp())
        dispatchNamedMessage(name, app->getMessageMap());
}

} // namespace levelstates
