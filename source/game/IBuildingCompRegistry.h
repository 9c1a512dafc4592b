// The pictures of finished buildings, one per chapter with its wreath and
// world points, as the game mode, the map and the chapters reach them. The
// campaign's registry implements it and is made through the data class
// BuildingCompRegistryFactory, which the game mode files as "__default".
#pragma once

#include "engine/Interface.h"

#include <set>
#include <string>

namespace engine {
class Surface;
}

class IBuildingCompRegistry : public virtual engine::Interface {
public:
    // The key prefix of a stored registry ("buildingcompregistry:" + id).
    static constexpr const char* kPersistedTypeName = "buildingcompregistry";

    // Records a chapter's result unless a higher one is recorded; false
    // when nothing changed.
    virtual bool recordComponent(const std::string& chapter, engine::Surface* picture, const std::string& wreath,
                                 int points) = 0;
    // The chapter's picture with its wreath and points, or null.
    virtual engine::Surface* lookup(const std::string& chapter, std::string& wreath, int& points) = 0;
    // Adds every recorded chapter to the set; how many the registry holds.
    virtual int getChapterNames(std::set<std::string>& out) = 0;
    // While set, every picture is also a named surface of the application's
    // custom theme ("__buildingcomp_" + chapter).
    virtual void setAddSurfaces(bool on) = 0;
    virtual bool getAddSurfaces() = 0;

protected:
    ~IBuildingCompRegistry() = default;
};
