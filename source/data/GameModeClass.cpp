/*
 * Implements the game-mode data class. createInstance passes the caller's argument to the factory
 * slot, readAttributes sets the two top-level fields from fixed defaults, and parseDiffMode and
 * findGameClass fill and read the map from difficulty to class.
 */
#include "source/data/GameModeClass.h"

#include "engine/FatalError.h"
#include "engine/Params.h"
#include "source/data/FactorySlot.h"

AbstractClassInstance* GameModeClass::createInstance(void* argument)
{
    return FactorySlot<GameModeClass>::create(this, argument);
}

void GameModeClass::readAttributes(const engine::Params& attributes)
{
    defaultDiffMode = attributes.getString("defaultdiffmode", "medium");
    timedMode = attributes.getBool("timedmode", false);
}

void GameModeClass::parseDiffMode(const engine::Params& attributes)
{
    const std::string gameClass = attributes.getString("gameclass", "");
    const std::string name = attributes.getString("name", "");
    if (gameClass.empty() || name.empty())
        engine::fatalErrorNoBox("EMPTY GAME CLASS OR DIFF MODE \"%s\", \"%s\"", gameClass.c_str(), name.c_str());
    diffModes[name] = gameClass;
}

std::string GameModeClass::findGameClass(const std::string& diffMode) const
{
    auto it = diffModes.find(diffMode);
    // An unknown difficulty gives an empty string, and the map is left unchanged.
    return it == diffModes.end() ? std::string() : it->second;
}
