/*
 * Fills high-score screen settings from the element and its "entry" and "hidecomponent" children,
 * and creates the screen through the factory slot with the caller's argument passed on.
 */
#include "source/data/HighScoreScreenClass.h"

#include "engine/FatalError.h"
#include "engine/Params.h"
#include "engine/Random.h"
#include "source/data/FactorySlot.h"

AbstractClassInstance* HighScoreScreenClass::createInstance(void* argument)
{
    return FactorySlot<HighScoreScreenClass>::create(this, argument);
}

void HighScoreScreenClass::readAttributes(const engine::Params& attributes)
{
    layout = attributes.getString("layout", "");
    maxEntries = attributes.getInt("maxentries", 12);
}

void HighScoreScreenClass::parseHighScoreEntry(const engine::Params& attributes)
{
    const std::string entryName = attributes.getString("name", "");
    // randomDefaultScore runs for every entry, even when "score" is written, because it is
    // evaluated as getInt's argument.
    const int score = attributes.getInt("score", randomDefaultScore());
    if (entryName.empty())
        engine::fatalErrorNoBox("NAMELESS ENTRY");
    // Entries with equal scores share one list, and push_front puts the later-read name first.
    defaultEntries[score].push_front(entryName);
}

void HighScoreScreenClass::parseHideComponent(const engine::Params& attributes)
{
    const std::string componentName = attributes.getString("name", "");
    if (componentName.empty())
        engine::fatalErrorNoBox("NAMELESS HIDECOMPONENT");
    hideComponents.insert(componentName);
}

int HighScoreScreenClass::randomDefaultScore()
{
    // For example, rand() returning 5 gives (5 % 1901 + 100) × 10 = 1050.
    return (engine::rand() % 1901 + 100) * 10;
}
