/*
 * Builds a level's gameboard from its data and hangs the board's layers into the screen's groups.
 * make looks the board up by id in the level's private data set, instantiates it, and raises a
 * fatal error if it is missing or is not a Gameboard; hangLayers then attaches board layers 0 to 5
 * to their named groups.
 */
#include "source/game/gamelevel/LevelBoardMaker.h"

#include "engine/Container.h"
#include "engine/FatalError.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/GameboardClass.h"
#include "source/data/GameLevelClass.h"
#include "source/game/board/Gameboard.h"
#include "source/tools/ISceneObject.h"
#include "ui/GenericScreen.h"

#include <iterator>
#include <string>

namespace {

// Where the missing board is reported from.
constexpr const char* kBoardErrorFile = "source/game/gamelevel/GameLevel";
constexpr unsigned int kBoardErrorLine = 310;

// The screen groups the board's layers 0..5 go into (layer 6 shows nothing).
constexpr const char* kLayerGroups[] = {"boardattach", "boardcells",     "boardcells",
                                        "boardsidepaths", "boardpaths", "boardcelltops"};

} // namespace

RefPtr<Gameboard> LevelBoardMaker::make(const GameLevelClass& levelClass)
{
    const std::string key = dataItemKey<GameboardClass>(levelClass.boardId);
    DataSet* boards = levelClass.privateDataSet.get();
    bool found = false;
    AbstractClassInstance* made = nullptr;
    {
        // Lookup and creation run with data errors quieted, so a missing board is reported by the
        // fatal error below, which names the board id.
        DataErrorSuppression quiet;
        found = findDataItem(boards, key) != nullptr;
        if (found)
            made = instantiateClass(boards, key, nullptr);
    }
    if (!found)
        engine::fatalErrorAt(kBoardErrorFile, kBoardErrorLine,
                             "CANNOT FIND GAMEBOARD \"%s\", checked internal boards in level and global boards",
                             levelClass.boardId.c_str());
    RefPtr<Gameboard> board = dynamic_cast<Gameboard*>(made);
    // An instance that is not a Gameboard is deleted, since nothing else holds it.
    if (made && !board)
        delete made;
    if (!board)
        engine::fatalError("COULD NOT CREATE GAMEBOARD with name \"%s\"", levelClass.boardId.c_str());
    return board;
}

void LevelBoardMaker::hangLayers(Gameboard& board, GenericScreen& screen)
{
    // Layer 0 goes to boardattach, while layers 1 and 2 both go to boardcells; a missing group or
    // a layer without a scene item is skipped without any error.
    for (int layer = 0; layer < static_cast<int>(std::size(kLayerGroups)); ++layer) {
        engine::Container* group = screen.findGroup(kLayerGroups[layer], false);
        ISceneObject* boardLayer = board.getLayer(layer);
        engine::Component* item = boardLayer ? boardLayer->getSceneItem() : nullptr;
        if (group && item)
            group->addChild(item);
    }
}
