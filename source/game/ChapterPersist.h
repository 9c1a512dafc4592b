// The stored progress of a chapter, in the chapter's own key: the entry to
// resume at ("currentlevel"), the building's key name ("buildingpersist")
// and the world points its levels earned that the game has not taken yet
// ("bufferedwps", one integer value per name in a sub-key).
#pragma once

#include "engine/PersistKey.h"

#include <map>
#include <string>

class ChapterPersist {
public:
    static constexpr const char* kCurrentLevel = "currentlevel";
    static constexpr const char* kBuildingPersist = "buildingpersist";
    static constexpr const char* kBufferedWorldPoints = "bufferedwps";

    // Reads the three values; an absent current level takes the default.
    // Without a key the values keep the defaults.
    void load(engine::PersistKey* key, const std::string& defaultLevel);
    // Writes the building's key name, the current level and the buffered
    // points (replacing the stored map whole), in that order, then seals the
    // key. Nothing without a key.
    void save(engine::PersistKey* key) const;

    std::string currentLevel;
    std::string buildingPersist;
    std::map<std::string, int> bufferedWorldPoints;
};
