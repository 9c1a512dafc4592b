// The board of a normal level: found by the level class's board name among
// the level's own boards and then the global ones, made, and its layers hung
// into the level screen's groups.
#pragma once

#include "engine/RefPtr.h"

class GameLevelClass;
class Gameboard;
class GenericScreen;

class LevelBoardMaker {
public:
    // The board the class names; a name that finds no board, or a board class
    // that makes no board, is a fatal error naming it.
    static RefPtr<Gameboard> make(const GameLevelClass& levelClass);
    // The board's layers 0..5 go into the screen's groups "boardattach",
    // "boardcells" (two layers), "boardsidepaths", "boardpaths" and
    // "boardcelltops"; layer 6 shows nothing. A missing group leaves its
    // layer out.
    static void hangLayers(Gameboard& board, GenericScreen& screen);
};
