// The player's progress at the start of a chapter (score, continues, stars,
// chapter and bonus level), stored as "save" under the game manager's key
// (root 503) so that a game over falls back to it. Values missing from the
// store start as a new game does: score 0, 1 continue, 0 stars, the first
// chapter and bonus level of the game manager's class.
#pragma once

#include "engine/Object.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/checkpoint/CheckpointFactory.h"

#include <string>

class GameCheckpoint : public engine::Object, public VornhelmPersistedClassInstance<CheckpointFactory> {
public:
    static constexpr int kPersistRoot = kPersistRootGameMgr;
    static constexpr const char* kInstanceId = "save";

    // Reads the values from the key.
    GameCheckpoint(engine::PersistKey* key, CheckpointFactory* factory);
    ~GameCheckpoint() override;

    // The game manager's checkpoint "save", restored through the current
    // dataset's "__default" factory; empty after a reported failure.
    static RefPtr<GameCheckpoint> restore();

    // Writes the values and seals the key.
    void save();

    int score = 0;
    std::string currentChapter;
    std::string currentBonusLevel;
    int stars = 0;
    int continues = 1;
};
