// A stand-in for the building-component registry, made through the slot of
// BuildingCompRegistryFactory (fillSlot; the last made is made()) and
// restored by the game mode as "bestbuildings": it keeps records in memory (a
// lower result never replaces a higher one) and stores only its "addsurfs"
// switch.
#pragma once

#include "engine/Object.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/IBuildingCompRegistry.h"
#include "source/game/mode/BuildingCompRegistryFactory.h"
#include "tests/support/game/MadeBySlot.h"

#include <map>
#include <set>
#include <string>

namespace testsupport {

// Only the "addsurfs" switch goes through the persist key; records live in memory only.
class StandInBuildingRegistry final : public engine::Object,
                                      public VornhelmPersistedClassInstance<BuildingCompRegistryFactory>,
                                      public IBuildingCompRegistry,
                                      public MadeBySlot<StandInBuildingRegistry, BuildingCompRegistryFactory> {
public:
    struct Record {
        RefPtr<engine::Surface> picture;
        std::string wreath;
        int points = 0;
    };

    StandInBuildingRegistry(engine::PersistKey* key = nullptr, BuildingCompRegistryFactory* factory = nullptr)
        : VornhelmPersistedClassInstance<BuildingCompRegistryFactory>(key, factory)
    {
        // A missing key or a stored 0 leaves adding surfaces off.
        addSurfaces = key && key->getInt("addsurfs", 0) != 0;
    }
    ~StandInBuildingRegistry() override { forgetMade(this); }

    bool recordComponent(const std::string& chapter, engine::Surface* picture, const std::string& wreath,
                         int points) override
    {
        auto it = records.find(chapter);
        // An equal score replaces the stored record; only a strictly lower one is refused with
        // false.
        if (it != records.end() && points < it->second.points)
            return false;
        // The record holds its own reference to the picture.
        records[chapter] = {RefPtr<engine::Surface>(picture), wreath, points};
        return true;
    }
    engine::Surface* lookup(const std::string& chapter, std::string& wreath, int& points) override
    {
        auto it = records.find(chapter);
        // A chapter recorded with a null picture counts as absent, and wreath and points are left
        // as the caller had them.
        if (it == records.end() || !it->second.picture)
            return nullptr;
        wreath = it->second.wreath;
        points = it->second.points;
        return it->second.picture.get();
    }
    int getChapterNames(std::set<std::string>& out) override
    {
        for (const auto& record : records)
            out.insert(record.first);
        // Names are added to out without clearing it first; the return value counts only this
        // registry's chapters.
        return static_cast<int>(records.size());
    }
    void setAddSurfaces(bool on) override
    {
        addSurfaces = on;
        if (engine::PersistKey* key = getPersistKey()) {
            // Each change writes the switch and seals the key; without a key only the member
            // changes.
            key->setInt("addsurfs", on ? 1u : 0u);
            key->seal();
        }
    }
    bool getAddSurfaces() override { return addSurfaces; }

    std::map<std::string, Record> records;
    bool addSurfaces = false;
};

} // namespace testsupport
