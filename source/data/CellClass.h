// The data class of one kind of board cell (the "cellclass" element): which
// runtime cell it makes, how it turns and falls, its path, its image layers,
// the sounds of its events and loops, what it pays per energize colour when
// it pops, and the flags the board, the level and the creature cells read.
// createInstance is the cell factory (its slot is filled by the board).
#pragma once

#include "engine/Object.h"
#include "engine/Params.h"
#include "engine/RefPtr.h"
#include "resources/WeightedList.h"
#include "source/data/CellClassWeightedItem.h"
#include "source/data/CellColourReward.h"
#include "source/data/CellImageLayerDesc.h"
#include "source/data/CellSoundEvent.h"
#include "source/data/IBaseDataClass.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CellClass : public engine::Object, public IBaseDataClass {
public:
    using WeightedItem = CellClassWeightedItem;
    using RandomItems = WeightedList<RefPtr<WeightedItem>>;
    using SoundMap = std::map<std::string, std::vector<RefPtr<CellSoundEvent>>>;

    static constexpr float kDefaultRotateSpeed = 6.2831855f;  // 2 pi
    static constexpr float kTwoYears = 63072000.0f;

    ~CellClass() override = default;

    // A new cell of this class's type (count 0), or null: an unknown type,
    // an empty slot, or a cell that did not come out valid.
    virtual AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    std::string name;
    std::string type;
    bool canHostPaths = false;
    bool pathVisible = true;
    std::string explicitPathId = "invalid";
    std::string explicitPathClass = "normal";
    bool indestructable = false;
    bool noRotate = false;
    std::string unlockProcessor = "default";
    std::string previewPathImageClass = "preview";
    std::string sparklePathImageClass = "sparkle";
    int endpointRank = 0;
    std::string cloneSpawn;  // the loader gives each class its own name
    bool scaleUnderPathOnMouseOver = true;
    bool scaleOverPathOnMouseOver = true;
    std::pair<float, float> timeBombTimeRange{0.1f, 0.1f};
    std::string explodeFx = "regCellPop";
    bool cellSwitchAllowed = false;
    float rotateSpeed = kDefaultRotateSpeed;
    float fastRotateSpeed = 2.0f * kDefaultRotateSpeed;
    bool advancesPathMeter = true;
    std::string midasSpawnEvent;
    std::string midasPopEvent;
    std::string switchFx = "bonusFx";
    std::string tooltip;
    bool canFall = true;
    std::pair<float, float> fallAccel{720.0f, 1080.0f};
    std::pair<float, float> fallStartSpeed{48.0f, 72.0f};
    bool minotaurCrushable = true;
    std::pair<float, float> lifetime{kTwoYears, kTwoYears};
    bool limitPathIds = true;
    std::string frenzyReward = "frenzyreward";
    bool notifyMouseCursorMgr = true;
    bool countInPathLength = true;
    bool canMedusaZap = true;
    std::string switchToOnPop;
    std::set<std::string> gameStats;
    std::set<std::string> pathTags;
    std::set<std::string> spawnAvoidClasses;

    // Every attribute of the element over the base class's.
    engine::Params attributes;
    RandomItems randomItems;
    CellImageLayerOrder layerOrder;
    CellImageLayerMap layers;
    // Event or loop name -> its sounds.
    SoundMap sounds;
    // Energize colour -> what a cell of that colour does when it pops.
    std::map<std::string, CellColourReward> colourRewards;
};
