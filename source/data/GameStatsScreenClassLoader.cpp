/*
 * Passes each part of a "gamestatsscreen" element to GameStatsScreenClass. startItem reads the
 * element's own attributes, each "displaystat" open appends a row, and its formula children attach
 * to the row appended last. The row is checked for cycles when it closes.
 */
#include "source/data/GameStatsScreenClassLoader.h"

void GameStatsScreenClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "displaystat", &GameStatsScreenClassLoader::parseDisplayStat);
    // The check runs on close, after every formula child of the row was read, so a cycle through a
    // formula written later in the row is still found.
    Dispatcher::addCloseTagHandler("displaystat", &GameStatsScreenClassLoader::finishDisplayStat);
    Dispatcher::addOpenTagHandler("displaystat", "number", &GameStatsScreenClassLoader::parseNumber);
    Dispatcher::addOpenTagHandler("displaystat", "score", &GameStatsScreenClassLoader::parseScore);
    Dispatcher::addOpenTagHandler("displaystat", "display", &GameStatsScreenClassLoader::parseDisplay);
}

void GameStatsScreenClassLoader::startItem(const engine::Params& attributes)
{
    DataClassLoader::startItem(attributes);
    typedItem->readAttributes(attributes);
}

bool GameStatsScreenClassLoader::parseDisplayStat(const engine::Params& attributes)
{
    typedItem->parseDisplayStat(attributes);
    return true;
}

bool GameStatsScreenClassLoader::finishDisplayStat()
{
    typedItem->checkLastRow();
    return true;
}

bool GameStatsScreenClassLoader::parseNumber(const engine::Params& attributes)
{
    typedItem->parseFormula(attributes);
    return true;
}

bool GameStatsScreenClassLoader::parseScore(const engine::Params& attributes)
{
    // The name is fixed here, so "score" and "display" ignore any "name" they carry.
    typedItem->parseFormula(attributes, "__score");
    return true;
}

bool GameStatsScreenClassLoader::parseDisplay(const engine::Params& attributes)
{
    typedItem->parseFormula(attributes, "__display");
    return true;
}
