// The game's high-score table: the score table screen made from a
// "highscorescreen" data class, kept in its persisted key under the
// application's root. The application owns one for timed and one for untimed
// games and restores them by this type, whose name prefixes their store keys.
#pragma once

#include "source/data/HighScoreScreenClass.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "ui/ScoreTableScreen.h"

class HighScoreScreen : public ScoreTableScreen, public VornhelmPersistedClassInstance<HighScoreScreenClass> {
public:
    static constexpr int kPersistRoot = kPersistRootApp;

    // The table of the class's settings in the key (see ScoreTableScreen).
    HighScoreScreen(HighScoreScreenClass* dataClass, engine::PersistKey* key);
    ~HighScoreScreen() override;
};
