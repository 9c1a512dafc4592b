/*
 * Builds both bases, the score table and the persisted instance, from one data class and key.
 */
#include "source/tools/HighScoreScreen.h"

HighScoreScreen::HighScoreScreen(HighScoreScreenClass* dataClass, engine::PersistKey* key)
    : ScoreTableScreen(dataClass, key), VornhelmPersistedClassInstance<HighScoreScreenClass>(key, dataClass)
{
}

HighScoreScreen::~HighScoreScreen() = default;
