// The data class of one playable level (the "gamelevel" element): the board
// it is played on, its timing, coin goal and jackpot, music and sound lists,
// screen layouts, spawning pools, cool-down and limiter rules, building costs
// and meter zones, and the boards it defines inside its own element.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/AutoCellLimiterClass.h"
#include "source/data/AutoCellSpawnerClass.h"
#include "source/data/DataSet.h"
#include "source/data/IBaseDataClass.h"
#include "source/data/LevelRuleReaders.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class GameLevelClass : public engine::Object, public IBaseDataClass {
public:
    // A level time at or above this is no time limit.
    static constexpr float kTimedBelow = 1e7f;
    // The level time of an untimed level.
    static constexpr float kUntimed = 1e8f;

    ~GameLevelClass() override = default;

    // A new level of this class (count 0), or null.
    virtual AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    bool isTimed() const { return levelTime < kTimedBelow; }

    int jackpotTarget = 0;
    int jackpotBonus = 0;
    std::string boardId = "leveldefault";
    std::string music;
    std::string hurryUpMusic;
    std::string levelPlayTip;
    int coinsToComplete = 100;
    int desiredEndpoints = 4;
    std::string specialSpawningPool = "special";
    float specialSpawnPoolInterval = 20.0f;
    int specialSpawnPoolNumPaths = 5;
    bool specialSpawnPoolIsTimed = false;
    std::string pathLengthMeterClass = "std";
    bool untimedLevel = false;
    std::string postLevelTimeCounterLayout = "config/screens/postleveltimecounter.xml";
    std::string levelLayoutFile = "config/screens/levellayouts/5x4level.xml";
    // The level's own name unless written.
    std::string buildingTierName;
    // The item's own name ("l1a"), never inherited.
    std::string levelName;
    std::string levelIntroSound = "levelintro";
    float warmupTime = 0.3f;
    float minCooldownTime = 0.3f;
    float boardSettledTime = 0.1f;
    float spawnEndpointDelay = 0.1f;
    float fadeTime = 1.0f;
    std::string fxOnCoinLand;
    std::string timeTickSound;
    std::string timeDoneFx;
    float timerCountSpeed = 1.0f;
    float pointsPerSecond = 1.0f;
    float coinsPerSecond = 100.0f;
    float fundagePerSecond = 1.0f;
    std::string buildingMusic;
    float musicDelay = 0.0f;
    std::string fallbackPathId = "02";
    float bonusTimeGrowStarScale = 1.0f;
    // The fraction of the level's time per bonus star of the time count;
    // 0 or less: none.
    float bonusTimeBonusStarPct = 0.5f;
    // The smallest positive "bonustimebonusstarpct": a hundred stars a level.
    static constexpr float kMinBonusTimeBonusStarPct = 0.01f;
    bool useJackpotChest = true;
    int ignoreFundage = 0;
    float bonusStarExtraValue = 10.0f;
    float coinMeterCountTime = 5.0f;
    std::string firstKessrinSpawnTooltip;
    std::string successPostLevelLayout = "config/screens/levelcomplete/levelcomplete.xml";
    float levelTime = kUntimed;
    std::set<std::string> onScaleThrowSounds;
    std::set<std::string> timeDoneSounds;
    std::set<std::string> neverLimit;
    std::set<std::string> levelCompleteSounds;
    std::set<std::string> levelFailSounds;
    std::set<std::string> levelPresentSounds;
    std::set<std::string> soundsOnCoinLand;
    std::set<std::string> soundsOnBarMove;
    std::set<std::string> soundsOnCoinThrow;
    std::set<std::string> prohibitedTooltips;
    std::set<std::string> endpointSpawnTags;

    // The boards defined inside the element; null until the first "board".
    // A derived level shares its base's until it defines a board of its own.
    RefPtr<DataSet> privateDataSet;
    // Pool name -> cell spawning pool class name.
    std::map<std::string, std::string> cellSpawningPools;
    // Pool name -> path-ID pool class name.
    std::map<std::string, std::string> pathIdPools;
    std::vector<RefPtr<AutoCellSpawnerClass>> autoSpawners;
    std::vector<RefPtr<AutoCellLimiterClass>> cellLimiters;
    // Cell class -> turns it stays converted after a spawn.
    std::map<std::string, int> cellCooldownTurns;
    // Cell class -> the class a cooling-down spawn becomes.
    std::map<std::string, std::string> cellCooldownConvertTo;
    PathIdLimits pathIdLimits;
    // Untimed flag -> build rank -> cost.
    std::map<bool, std::map<std::string, int>> buildingCosts;
    // Untimed flag -> zone name -> start as a fraction of the bar.
    std::map<bool, std::map<std::string, float>> meterZones;
};
