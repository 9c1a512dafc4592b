// The pictures of finished buildings: per chapter (by its name, compared
// exactly) a small picture of the building, the wreath image that goes with
// it and the world points it was earned with; a lower result never replaces
// a higher one. A game keeps one ("local" under the game manager) and each
// game mode one that outlives its games ("bestbuildings"). With addsurfs set
// every picture is also a named surface of the application's custom theme,
// "__buildingcomp_" + chapter, so that layouts can show it.
//
// Stored form in the registry's key: "addsurfs" (0 or 1), the integer map
// "values", the string map "buildingwreaths", and the child key "^comps"
// with one byte-array value per pictured chapter, named by the chapter: the
// picture as PNG from the surface's own codec.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/IBuildingCompRegistry.h"
#include "source/game/mode/BuildingCompRegistryFactory.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class BuildingCompRegistry final : public engine::Object,
                                   public VornhelmPersistedClassInstance<BuildingCompRegistryFactory>,
                                   public IBuildingCompRegistry {
public:
    static constexpr const char* kAddSurfacesValue = "addsurfs";
    static constexpr const char* kValuesMap = "values";
    static constexpr const char* kWreathsMap = "buildingwreaths";
    static constexpr const char* kPicturesKey = "^comps";
    static constexpr const char* kSurfacePrefix = "__buildingcomp_";
    // A stored picture larger than this is not read (a building picture is
    // a small image; anything this size is a broken store).
    static constexpr uint32_t kMaxPictureBytes = 16u * 1024u * 1024u;

    // Empty, then loaded from the key and saved back at once, so that the
    // store holds the normal form. Without a key it stays empty and saves
    // nothing.
    BuildingCompRegistry(engine::PersistKey* key, BuildingCompRegistryFactory* factory);
    ~BuildingCompRegistry() override;

    // --- IBuildingCompRegistry ---
    // Records the result unless the chapter holds more points (an equal
    // result replaces the old one), saves, and publishes the picture when
    // addsurfs is set; false when nothing changed.
    bool recordComponent(const std::string& chapter, engine::Surface* picture, const std::string& wreath,
                         int points) override;
    engine::Surface* lookup(const std::string& chapter, std::string& wreath, int& points) override;
    // Every chapter the registry holds points, a wreath or a picture of.
    int getChapterNames(std::set<std::string>& out) override;
    // Switching it on publishes the pictures held so far. The switch is
    // stored with the next save.
    void setAddSurfaces(bool on) override;
    bool getAddSurfaces() override { return addSurfaces_; }

    // Reads the stored registry in place of the one held. A stored picture
    // that is missing, empty, too large or does not decode is left out
    // (logged unless it is missing or empty); the chapter's wreath and
    // points still load.
    void load();
    // Writes the registry in one store transaction and seals the key; the
    // "^comps" key is written anew with the chapters that have a picture. On
    // a failure nothing changes in the store and the answer is false.
    bool save();

    // The surface name under which a chapter's picture is published.
    static std::string surfaceName(const std::string& chapter);

private:
    using Pictures = std::vector<std::pair<std::string, engine::Surface*>>;

    // Reads one stored picture; null when it is left out.
    RefPtr<engine::Surface> readPicture(engine::PersistKey* pictures, const std::string& chapter);
    // Puts the pictures into the custom theme; without one, nothing but a
    // single log line.
    static void publish(const Pictures& pictures);

    std::map<std::string, RefPtr<engine::Surface>> pictures_;
    std::map<std::string, std::string> wreaths_;
    std::map<std::string, int> values_;
    bool addSurfaces_ = false;
};

// The factory slot's maker: a registry bound to the persisted key (an
// engine::PersistKey* passed as the argument).
AbstractClassInstance* makeBuildingCompRegistry(BuildingCompRegistryFactory* factory, void* key);

// Fills the factory's slot with makeBuildingCompRegistry. The game layer's
// registration call runs it once at start.
void registerBuildingCompRegistryFactory();
