// The description of one pot of a board layout, read from the attributes of a
// "pot" element: where its cells come from, how its first cell looks, and
// whether it is a side pot, a dead pot or a hole. Copied by value into span
// classes and placements.
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataItem.h"

#include <set>
#include <string>

namespace engine {
class Params;
}

class PotClass : public engine::Object, public IBaseDataItem {
public:
    PotClass() = default;
    // Reads the keys in order with their defaults. A side pot (also one with
    // a "sidepotpathid"), a pot that stays empty and a solid pot have no spawn
    // tags.
    explicit PotClass(const engine::Params& attributes);
    PotClass(const PotClass&) = default;
    PotClass& operator=(const PotClass&) = default;
    ~PotClass() override = default;

    std::string sourcePoolId = "__default";  // the board pool this pot draws from
    std::string spawningPoolId;              // a pool tied to this pot
    std::string sidePotPathId;               // path ID of a side pot's cell
    bool sidePot = false;
    std::string overlayImg;
    bool stayEmpty = false;
    bool solid = false;
    std::string initialCellClass = "normal";
    std::string initialPathClass = "normal";
    std::string initialPathId = "default";   // a path ID or a path-ID pool of the board
    std::set<std::string> spawnTags{"__default"};
    float tooltipDelay = 0.0f;
    std::string tooltip;
};
