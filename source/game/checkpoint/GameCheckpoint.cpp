/*
 * Reads and writes a game checkpoint's values under five names of its persisted key. The
 * constructor first sets defaults from the factory and then replaces each value the key holds.
 * save writes all five inside one transaction and seals the key.
 */
#include "source/game/checkpoint/GameCheckpoint.h"

#include "engine/PersistKey.h"
#include "engine/PersistTransaction.h"
#include "source/data/RestorePersisted.h"

namespace {

constexpr const char* kScore = "score";
constexpr const char* kChapter = "currentchapter";
constexpr const char* kBonusLevel = "currentbonuslevel";
constexpr const char* kStars = "glimmerockstars";
constexpr const char* kContinues = "continues";

} // namespace

GameCheckpoint::GameCheckpoint(engine::PersistKey* key, CheckpointFactory* factory)
    : VornhelmPersistedClassInstance<CheckpointFactory>(key, factory)
{
    // The factory's first entries are set before reading so that getString falls back to them when
    // the key has no value.
    currentChapter = factory ? factory->firstChapter() : std::string();
    currentBonusLevel = factory ? factory->firstBonusLevel() : std::string();
    if (!key)
        return;
    // Missing score and stars read as 0.
    score = static_cast<int>(key->getInt(kScore, 0));
    currentChapter = key->getString(kChapter, currentChapter);
    currentBonusLevel = key->getString(kBonusLevel, currentBonusLevel);
    stars = static_cast<int>(key->getInt(kStars, 0));
    // A missing continues value reads as 1, matching the member's initial value.
    continues = static_cast<int>(key->getInt(kContinues, 1));
}

GameCheckpoint::~GameCheckpoint() = default;

RefPtr<GameCheckpoint> GameCheckpoint::restore()
{
    // Restores the instance named "save" through the current dataset's "__default" factory.
    return restorePersistedRefAs<GameCheckpoint>(kInstanceId, CheckpointFactory::kDefaultName);
}

void GameCheckpoint::save()
{
    engine::PersistKey* key = getPersistKey();
    // A checkpoint made without a key has nowhere to write and stays unsaved.
    if (!key)
        return;
    // The values and the seal are committed together only at the end.
    engine::PersistTransaction transaction(key);
    key->setInt(kScore, static_cast<uint32_t>(score));
    key->setString(kChapter, currentChapter);
    key->setString(kBonusLevel, currentBonusLevel);
    key->setInt(kStars, static_cast<uint32_t>(stars));
    key->setInt(kContinues, static_cast<uint32_t>(continues));
    key->seal();
    transaction.commit();
}
