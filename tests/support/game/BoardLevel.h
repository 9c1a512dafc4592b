// The real normal level of the board tests, made through the level class's
// factory slot (fillSlot). It plays as a GameLevel does; it only records the
// cells the level is asked to spawn (and can be told to make none) and takes
// scripted class limits ahead of the level's own limiting, since spawners and
// limiters are not part of the level yet.
#pragma once

#include "source/game/gamelevel/GameLevel.h"
#include "tests/support/ScopedFactorySlots.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

class BoardLevel : public GameLevel {
public:
    struct SpawnRequest {
        std::string cellClass;
        std::string pathClass;
        std::string pathSpec;
    };
    struct EndpointRequest {
        std::string endpointClass;
        std::vector<std::string> spawnTags;
    };

    explicit BoardLevel(GameLevelClass* levelClass);

    // Fills the level class's slot with BoardLevel for the scope of slots.
    static void fillSlot(ScopedFactorySlots& slots);

    // Records the request (after limiting), then makes the cell as the level
    // does unless cellMaking is off.
    IGameCell* spawnCell(const std::string& cellClass, const std::string& pathClass,
                         const std::string& pathSpec) override;
    // A scripted limit (lower-cased class name -> the class it becomes, ""
    // refuses it) wins; other classes go through the level's limiting.
    std::string& limitCellClass(std::string& out, const std::string& wanted, bool ignoreCooldowns) override;
    // Records the request, then answers as the level does.
    IGameCell* spawnEndpointCell(const std::string& endpointClass,
                                 const std::vector<std::string>& spawnTags) override;

    // --- script ------------------------------------------------------------------------------
    // While false spawnCell records the request and makes no cell.
    bool cellMaking = true;
    std::map<std::string, std::string> classLimits;

    // --- records -----------------------------------------------------------------------------
    std::vector<SpawnRequest> spawnRequests;
    std::vector<EndpointRequest> endpointRequests;
};

} // namespace testsupport
