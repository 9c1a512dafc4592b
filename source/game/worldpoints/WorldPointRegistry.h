// The world points a game mode has earned, per category (the campaign uses
// the chapter's name) and per named entry in it, restored from the store
// under the game mode's root as "wps" and written back on request. Stored
// form, in the registry's key: a child key "wps" holding one key per
// category, named by the encoded category name (PersistKeyName), whose
// 32-bit integer values are the entries.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/worldpoints/WorldPointRegistryFactory.h"

#include <cstdint>
#include <map>
#include <string>

class WorldPointRegistry : public engine::Object, public VornhelmPersistedClassInstance<WorldPointRegistryFactory> {
public:
    static constexpr int kPersistRoot = kPersistRootGameMode;
    static constexpr const char* kInstanceId = "wps";
    static constexpr const char* kChildKey = "wps";

    // Entry name to points, and category name to its entries.
    using Entries = std::map<std::string, int32_t>;
    using Categories = std::map<std::string, Entries>;

    WorldPointRegistry(engine::PersistKey* key, WorldPointRegistryFactory* factory);
    ~WorldPointRegistry() override;

    // The game mode's registry under its root, restored through the set's
    // "__default" factory (a key that fails its integrity check is kept as a
    // copy and the registry starts empty); null after a reported failure.
    static RefPtr<WorldPointRegistry> restore();

    // Reads the stored points into the categories. Entries of 0 or less and
    // values that are no 32-bit integers are left out; a category key whose
    // name is not in the encoded form is skipped and logged.
    void load();
    // Replaces the stored points with the categories in one store
    // transaction, and seals the key. On any failure nothing is changed in
    // the store and the answer is false.
    bool save();

    // Sums over every category, and over one (0 for a missing category,
    // which is not made); added in 64 bits and clamped to the 32-bit range.
    int32_t getTotalPoints() const;
    int32_t getCategoryPoints(const std::string& category) const;

    // The points the game can award: the divisor of the world completion
    // shown on the map. Not stored; the game mode sets it from its game
    // class each time it restores the registry. 0 until set.
    int32_t getAvailablePoints() const { return availablePoints_; }
    void setAvailablePoints(int32_t points) { availablePoints_ = points; }

    // Open to the game manager: categories[category][entry] = points, then save.
    Categories categories;

private:
    int32_t availablePoints_ = 0;
};
