// The named statistics of a game (the game manager's "global") or of one
// chapter, restored under the game manager's key (root 503). Which
// statistics exist and how they combine is the data class's; the store keeps
// only the values, as thousandths in the integer map "valuemap". A stored
// value the data no longer defines is skipped; a value beyond what 32 bits
// of thousandths hold is stored at the limit and its name logged once.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/sigslot.h"
#include "source/data/GameStatsClass.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/stats/GameStat.h"
#include "source/tools/SceneObjectMixin.h"

#include <map>
#include <set>
#include <string>

class GameStats : public VornhelmPersistedClassInstance<GameStatsClass>,
                  public engine::Object,
                  public SceneObjectMixin,
                  public sigslot::HasSlots {
public:
    static constexpr int kPersistRoot = kPersistRootGameMgr;
    static constexpr const char* kValueMap = "valuemap";

    // Loads the data's statistics with the stored values, and writes them
    // back at once.
    GameStats(GameStatsClass* statsClass, engine::PersistKey* key);
    ~GameStats() override;

    // Books the sample into the named statistic; an empty name does
    // nothing, an unknown one stops the game: "ERROR REQUESTED INVALID GAME
    // STAT <name>".
    void updateStat(const std::string& name, float sample);
    // The statistic's value; an unknown (or empty) name stops the game.
    float getStat(const std::string& name);

    // Makes the data's statistics anew and reads the stored values into them.
    void load();
    // Replaces the stored values with the current ones and seals the key.
    void save();

    const std::map<std::string, RefPtr<GameStat>>& getStats() const { return stats_; }

private:
    GameStat& find(const std::string& name);
    // value x 1000 truncated, held to the 32-bit range (logged once per name).
    int toThousandths(const std::string& name, float value);

    std::map<std::string, RefPtr<GameStat>> stats_;
    std::set<std::string> saturatedNames_;
};
