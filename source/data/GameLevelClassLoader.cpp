/*
 * Reads "gamelevel" elements into GameLevelClass items. startItem copies a base class and then
 * sets each field from its attribute, falling back to the value already there. The registered tag
 * handlers then fill cost, zone, pool, cool-down, spawner, limiter and board tables from child
 * elements. The privateSetInherited flag links startItem, onBoard and finishItem: startItem sets
 * it when the base brought a private board set, the first board gives the item a set of its own
 * and clears the flag, and finishItem clears it again after cutting the private set off its
 * parent. A bad "bonustimebonusstarpct", an empty building rank or an empty zone name stops the
 * load.
 */
#include "source/data/GameLevelClassLoader.h"

#include "engine/FatalError.h"
#include "engine/StringUtil.h"
#include "source/data/GameboardClass.h"

#include <cmath>

namespace {

// The name prefix of a level's private board set; onBoard passes it both when taking over an
// inherited set and when handing a board off.
constexpr const char* kPrivateSetPrefix = "__gamelevelprivate/";

// A value no attribute holds: tells an absent attribute from an empty one.
constexpr const char* kAbsent = "\x01__absent";

} // namespace

void GameLevelClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    using L = GameLevelClassLoader;
    // The four wrapper tags get no handler of their own. Their "rank" and "zonestart" children are
    // registered under each wrapper, so the same child tag goes to the timed or the untimed table
    // depending on which wrapper holds it.
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "timedbuildingcosts", nullptr);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "untimedbuildingcosts", nullptr);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "timedmeterzones", nullptr);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "untimedmeterzones", nullptr);
    Dispatcher::addOpenTagHandler("timedbuildingcosts", "rank", &L::onTimedRank);
    Dispatcher::addOpenTagHandler("untimedbuildingcosts", "rank", &L::onUntimedRank);
    Dispatcher::addOpenTagHandler("timedmeterzones", "zonestart", &L::onTimedZone);
    Dispatcher::addOpenTagHandler("untimedmeterzones", "zonestart", &L::onUntimedZone);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "autospawner", &L::onAutoSpawner);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "celllimiter", &L::onCellLimiter);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "cellcooldown", &L::onCellCooldown);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "pathidpool", &L::onPathIdPool);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "pathidlimiter", &L::onPathIdLimiter);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "board", &L::onBoard);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "cellspawningpool", &L::onCellSpawningPool);
}

void GameLevelClassLoader::startItem(const engine::Params& a)
{
    // The base start runs before anything here reads typedItem or itemName.
    DataClassLoader::startItem(a);
    GameLevelClass& c = *typedItem;
    // A new item holds the defaults; a base replaces them.
    c.buildingTierName = itemName;
    inheritBaseClass(a, nullptr);
    // Set after inheritBaseClass, so a base's levelName never sticks. buildingTierName is set
    // before it, so a base's value replaces the item's own name there.
    c.levelName = itemName;
    // Remembers whether the base brought a private board set, so that the first "board" can give
    // the item a set of its own instead of adding to the base's set.
    privateSetInherited = c.privateDataSet != nullptr;

    // Each read keeps the current value when the attribute is absent. That value is the default,
    // or the base's after inheritance: a base with coinstocomplete 150 and no attribute here
    // leaves 150.
    c.jackpotTarget = a.getInt("jackpottarget", c.jackpotTarget);
    c.jackpotBonus = a.getInt("jackpotbonus", c.jackpotBonus);
    c.boardId = a.getString("boardid", c.boardId);
    c.music = a.getString("music", c.music);
    c.hurryUpMusic = a.getString("hurryupmusic", c.hurryUpMusic);
    c.levelPlayTip = a.getString("levelplaytip", c.levelPlayTip);
    c.coinsToComplete = a.getInt("coinstocomplete", c.coinsToComplete);
    c.desiredEndpoints = a.getInt("desiredendpoints", c.desiredEndpoints);
    c.specialSpawningPool = a.getString("specialspawningpool", c.specialSpawningPool);
    c.specialSpawnPoolInterval = a.getFloat("specialspawnpoolinterval", c.specialSpawnPoolInterval);
    c.specialSpawnPoolNumPaths = a.getInt("specialspawnpoolnumpaths", c.specialSpawnPoolNumPaths);
    c.specialSpawnPoolIsTimed = a.getBool("specialspawnpoolistimed", c.specialSpawnPoolIsTimed);
    c.pathLengthMeterClass = a.getString("pathlengthmeterclass", c.pathLengthMeterClass);
    c.untimedLevel = a.getBool("untimedlevel", c.untimedLevel);
    c.levelLayoutFile = a.getString("levellayoutfile", c.levelLayoutFile);
    c.buildingTierName = a.getString("buildingtiername", c.buildingTierName);
    c.levelIntroSound = a.getString("levelintrosound", c.levelIntroSound);
    c.warmupTime = a.getFloat("warmuptime", c.warmupTime);
    c.minCooldownTime = a.getFloat("mincooldowntime", c.minCooldownTime);
    c.boardSettledTime = a.getFloat("boardsettledtime", c.boardSettledTime);
    c.spawnEndpointDelay = a.getFloat("spawnendpointdelay", c.spawnEndpointDelay);
    c.fadeTime = a.getFloat("fadetime", c.fadeTime);
    c.fxOnCoinLand = a.getString("fxoncoinland", c.fxOnCoinLand);
    c.timeTickSound = a.getString("timeticksound", c.timeTickSound);
    c.timeDoneFx = a.getString("timedonefx", c.timeDoneFx);
    c.timerCountSpeed = a.getFloat("timercountspeed", c.timerCountSpeed);
    c.pointsPerSecond = a.getFloat("pointspersecond", c.pointsPerSecond);
    c.coinsPerSecond = a.getFloat("coinspersecond", c.coinsPerSecond);
    c.fundagePerSecond = a.getFloat("fundagepersecond", c.fundagePerSecond);
    c.buildingMusic = a.getString("buildingmusic", c.buildingMusic);
    c.musicDelay = a.getFloat("musicdelay", c.musicDelay);
    c.fallbackPathId = a.getString("fallbackpathid", c.fallbackPathId);
    c.bonusTimeGrowStarScale = a.getFloat("bonustimegrowstarscale", c.bonusTimeGrowStarScale);
    // Read like the others, then checked below. For example, 0.005 or an infinite value stops the
    // load, while 0, -1 and 0.01 pass.
    c.bonusTimeBonusStarPct = a.getFloat("bonustimebonusstarpct", c.bonusTimeBonusStarPct);
    // The end-of-level count gives a star at every such fraction of the
    // level's time: a tiny step would give thousands at once, or none ever
    // and loop. 0 or less gives none.
    if (!std::isfinite(c.bonusTimeBonusStarPct) ||
        (c.bonusTimeBonusStarPct > 0.0f && c.bonusTimeBonusStarPct < GameLevelClass::kMinBonusTimeBonusStarPct))
        engine::fatalErrorNoBox("GAME LEVEL %s: \"bonustimebonusstarpct\" %g MUST BE 0 (NO STARS) OR AT LEAST %g",
                                itemName.c_str(), static_cast<double>(c.bonusTimeBonusStarPct),
                                static_cast<double>(GameLevelClass::kMinBonusTimeBonusStarPct));
    c.useJackpotChest = a.getBool("usejackpotchest", c.useJackpotChest);
    c.ignoreFundage = a.getInt("ignorefundage", c.ignoreFundage);
    c.bonusStarExtraValue = a.getFloat("bonusstarextravalue", c.bonusStarExtraValue);
    c.coinMeterCountTime = a.getFloat("coinmetercounttime", c.coinMeterCountTime);
    c.firstKessrinSpawnTooltip = a.getString("firstkessrinspawntooltip", c.firstKessrinSpawnTooltip);
    c.successPostLevelLayout = a.getString("successpostlevellayout", c.successPostLevelLayout);
    // Untimed unless this element gives a time, whatever the base says.
    const std::string time = a.getString("leveltime", "__untimed");
    // The "__untimed" string only marks absence, so getFloat runs just for a written value. For
    // example, leveltime="90" gives 90, which is below kTimedBelow and so timed, while no
    // attribute gives kUntimed even under a timed base.
    c.levelTime = time == "__untimed" ? GameLevelClass::kUntimed : a.getFloat("leveltime", GameLevelClass::kUntimed);

    // A table of key and target set, so that one loop reads every comma list.
    const std::pair<const char*, std::set<std::string>*> sets[] = {
        {"onscalethrowsounds", &c.onScaleThrowSounds},   {"timedonesounds", &c.timeDoneSounds},
        {"neverlimit", &c.neverLimit},                   {"levelcompletesounds", &c.levelCompleteSounds},
        {"levelfailsounds", &c.levelFailSounds},         {"levelpresentsounds", &c.levelPresentSounds},
        {"soundsoncoinland", &c.soundsOnCoinLand},       {"soundsonbarmove", &c.soundsOnBarMove},
        {"soundsoncointhrow", &c.soundsOnCoinThrow},     {"prohibitedtooltips", &c.prohibitedTooltips},
    };
    for (const auto& [key, set] : sets)
        splitCommaList(a.getString(key, ""), *set, true);
    // kAbsent tells absence from presence. With no attribute the tags already held stay; any
    // written value, even an empty one, clears the set before splitting.
    const std::string tags = a.getString("endpointspawntags", kAbsent);
    if (tags != kAbsent) {
        c.endpointSpawnTags.clear();
        splitCommaList(tags, c.endpointSpawnTags, true);
    }
}

bool GameLevelClassLoader::finishItem()
{
    // The private set was chained to the set being loaded while the element was read; that link is
    // cut once the element is done.
    if (typedItem->privateDataSet)
        typedItem->privateDataSet->setParent(nullptr);
    // Reset before the base finish, so the next item starts from false until its own startItem
    // sets it.
    privateSetInherited = false;
    return DataClassLoader::finishItem();
}

void GameLevelClassLoader::readBuildingCost(const engine::Params& a, bool untimed)
{
    const std::string rank = a.getString("buildrank", "");
    const int cost = a.getInt("cost", 0);
    // A rank is required. The cost defaults to 0.
    if (rank.empty())
        engine::fatalErrorNoBox("BUILDRANK IS EMPTY");
    // The first key is the untimed flag. For example, rank buildrank="b" cost="30" inside
    // untimedbuildingcosts sets buildingCosts[true]["b"] to 30, and a rank repeated in the same
    // table keeps the later cost.
    typedItem->buildingCosts[untimed][rank] = cost;
}

void GameLevelClassLoader::readMeterZone(const engine::Params& a, bool untimed)
{
    const std::string name = a.getString("name", "");
    // pct is written in percent and stored as a fraction: pct="25" gives 0.25, and an absent pct
    // gives 0.
    const float start = a.getFloat("pct", 0.0f) * 0.01f;
    if (name.empty())
        engine::fatalErrorNoBox("ZONE IS EMPTY");
    // A zone name repeated in the same table keeps the later start.
    typedItem->meterZones[untimed][name] = start;
}

// Each handler reads its element and returns true. The four cost and zone wrappers only choose
// between the timed and untimed table.
bool GameLevelClassLoader::onTimedRank(const engine::Params& a)
{
    readBuildingCost(a, false);
    return true;
}

bool GameLevelClassLoader::onUntimedRank(const engine::Params& a)
{
    readBuildingCost(a, true);
    return true;
}

bool GameLevelClassLoader::onTimedZone(const engine::Params& a)
{
    readMeterZone(a, false);
    return true;
}

bool GameLevelClassLoader::onUntimedZone(const engine::Params& a)
{
    readMeterZone(a, true);
    return true;
}

bool GameLevelClassLoader::onAutoSpawner(const engine::Params& a)
{
    // Spawners and limiters are appended in element order; nothing here removes duplicates.
    typedItem->autoSpawners.push_back(readAutoSpawner(a));
    return true;
}

bool GameLevelClassLoader::onCellLimiter(const engine::Params& a)
{
    typedItem->cellLimiters.push_back(readCellLimiter(a));
    return true;
}

bool GameLevelClassLoader::onPathIdLimiter(const engine::Params& a)
{
    // Path-ID limiter elements are read into the single PathIdLimits of the item rather than
    // appended to a list.
    readPathIdLimiter(a, typedItem->pathIdLimits);
    return true;
}

bool GameLevelClassLoader::onCellCooldown(const engine::Params& a)
{
    const std::string cellClass = toLowerCopy(a.getString("class", ""));
    const int turns = a.getInt("cooldownturns", 0);
    const std::string convertTo = toLowerCopy(a.getString("convertto", "normal"));
    // Class and target are lower-cased, and convertto defaults to "normal". A rule with no class,
    // a negative turn count or an empty convertto is skipped silently: cooldownturns="-1" leaves
    // both maps unchanged.
    if (!cellClass.empty() && turns >= 0 && !convertTo.empty()) {
        // Both maps are written together, so each class with a turn count also has a target to
        // convert to; a repeated class keeps the later rule.
        typedItem->cellCooldownTurns[cellClass] = turns;
        typedItem->cellCooldownConvertTo[cellClass] = convertTo;
    }
    return true;
}

bool GameLevelClassLoader::onPathIdPool(const engine::Params& a)
{
    // Pool and class names keep their case here.
    const std::string name = a.getString("name", "");
    const std::string poolClass = a.getString("class", "");
    // An entry missing either name is skipped; a repeated pool name keeps the later class.
    if (!name.empty() && !poolClass.empty())
        typedItem->pathIdPools[name] = poolClass;
    return true;
}

bool GameLevelClassLoader::onCellSpawningPool(const engine::Params& a)
{
    // Unlike path-ID pools, spawning pool names and classes are lower-cased, so "Special" and
    // "special" name one pool.
    const std::string name = toLowerCopy(a.getString("name", ""));
    const std::string poolClass = toLowerCopy(a.getString("class", ""));
    if (!name.empty() && !poolClass.empty())
        typedItem->cellSpawningPools[name] = poolClass;
    return true;
}

bool GameLevelClassLoader::onBoard(const engine::Params& a)
{
    // The attributes are copied so a nameless board can be given "leveldefault", the same name as
    // a level's default boardId.
    engine::Params board = a;
    if (board.getString("name", "").empty())
        board.set("name", "leveldefault");
    RefPtr<DataSet>& privateSet = typedItem->privateDataSet;
    // The flag is set here only on the first board of a level whose base brought a private set.
    // That set is exchanged for one of the item's own, so this board goes there and not into the
    // base's set.
    if (privateSetInherited) {
        ownInheritedPrivateSet(privateSet, kPrivateSetPrefix);
        privateSetInherited = false;
    }
    // privateSet is passed by reference, so the handoff works on the item's own field, which may
    // still be null before its first board.
    return handOffNestedElement<GameboardClass>("board", board, privateSet, kPrivateSetPrefix);
}
