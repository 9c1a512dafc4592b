/*
 * Implements the recording overrides of the test level: each spawn call is appended to a public
 * record and then passed on to GameLevel, or for cells dropped when cellMaking is off, while class
 * limiting checks the scripted table first. fillSlot fills the GameLevelClass slot with a maker
 * that builds a BoardLevel for the class it is given.
 */
#include "tests/support/game/BoardLevel.h"

#include "engine/StringUtil.h"

namespace testsupport {

BoardLevel::BoardLevel(GameLevelClass* levelClass) : GameLevel(levelClass) {}

void BoardLevel::fillSlot(ScopedFactorySlots& slots)
{
    slots.fill<GameLevelClass>([](GameLevelClass* levelClass, void*) -> AbstractClassInstance* {
        return new BoardLevel(levelClass);
    });
}

IGameCell* BoardLevel::spawnCell(const std::string& cellClass, const std::string& pathClass,
                                 const std::string& pathSpec)
{
    spawnRequests.push_back({cellClass, pathClass, pathSpec});
    // With cellMaking off the request is still recorded and nullptr is returned.
    return cellMaking ? GameLevel::spawnCell(cellClass, pathClass, pathSpec) : nullptr;
}

std::string& BoardLevel::limitCellClass(std::string& out, const std::string& wanted, bool ignoreCooldowns)
{
    // The wanted name is lower-cased before the lookup, so "Red" and "red" both match a "red" key;
    // keys stored with capitals never match.
    const auto limit = classLimits.find(toLowerCopy(wanted));
    if (limit == classLimits.end())
        return GameLevel::limitCellClass(out, wanted, ignoreCooldowns);
    // The mapped value is copied as it stands, so an empty entry gives out "" for that class.
    out = limit->second;
    return out;
}

IGameCell* BoardLevel::spawnEndpointCell(const std::string& endpointClass, const std::vector<std::string>& spawnTags)
{
    endpointRequests.push_back({endpointClass, spawnTags});
    return GameLevel::spawnEndpointCell(endpointClass, spawnTags);
}

} // namespace testsupport
