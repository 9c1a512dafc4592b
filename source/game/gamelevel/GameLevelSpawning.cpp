// How cells come onto the level's board and leave it: making and registering
// cells, the limiting walk over the limiters and cooldowns, the path-ID
// limits, the endpoints kept in pairs of equal rank on the tagged pots, the
// special spawning pool, and unregistering with its cooldowns.
#include "source/game/gamelevel/GameLevel.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/Random.h"
#include "engine/StringUtil.h"
#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/data/PathSides.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IDynamicPathHost.h"
#include "source/game/board/IEnergyCell.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/IPot.h"
#include "source/game/board/PotFloodQuery.h"
#include "source/game/gamelevel/AutoCellLimiter.h"
#include "source/game/gamelevel/CellClassLookup.h"

#include <algorithm>
#include <set>

namespace {

// New IDs drawn for a limited path ID before the fallback is taken.
constexpr int kPathIDRedraws = 50;
// The endpoint used when the path-length meter names none.
constexpr const char* kDefaultEndpointClass = "copperendpoint";
// How fast a new endpoint fades in over the cell it replaces (a full fade
// per second).
constexpr float kSwitchFadeSpeed = 1.0f;

// Logs only while an engine exists; the format gets the text as its single string argument.
void logLine(const char* format, const std::string& text)
{
    if (engine::Engine* engine = engine::getEngine())
        engine->log(format, text.c_str());
}

// Yields null when the pot is null, holds nothing, or holds contents that are not a game cell.
IGameCell* cellIn(IPot* pot)
{
    IPotContents* contents = pot ? pot->getContents() : nullptr;
    return contents ? contents->asGameCell() : nullptr;
}

// The ID's digits in one fixed rotation (the smallest of the six), so two IDs
// that are one path turned compare equal.
std::string rotationFree(const std::string& digits)
{
    // The smallest is taken by plain string comparison over all kPathSideCount rotations, starting
    // from rotation 0.
    std::string least = rotatePathIDDigits(digits, 0);
    for (int rotation = 1; rotation < kPathSideCount; ++rotation)
        least = std::min(least, rotatePathIDDigits(digits, rotation));
    return least;
}

// The flood's goal: a pot holding a cell of one of the avoided classes.
struct Avoided {
    std::set<CellClass*> classes;
};

// Flood goal callback. The chain it is handed goes unused, and the argument must point to an
// Avoided.
bool holdsAvoidedCell(IPot* pot, const std::list<IPot*>& /*chain*/, void* argument)
{
    IGameCell* cell = cellIn(pot);
    return cell && static_cast<Avoided*>(argument)->classes.count(cell->getCellClass()) > 0;
}

// Whether an avoided cell lies within `reach` pots of the pot's neighbours.
// Each neighbour's search is a search of its own: with one record shared,
// the pots the first searches entered would be closed to the later ones, and
// what lies behind them would go unseen.
bool avoidedCellNear(IPot* pot, int reach, Avoided& avoided)
{
    // Sides with no neighbour, as at the board's edge, are skipped. The first neighbour whose
    // flood meets an avoided cell ends the check with true.
    for (int side = 0; side < Direction::kCount; ++side) {
        IPot* neighbour = pot->getNeighbour(Direction::rawSide(side));
        if (!neighbour)
            continue;
        PotFloodQuery query;
        // The depth bounds how many pots away from this neighbour the flood may go.
        query.remainingDepth = reach;
        query.goal = &holdsAvoidedCell;
        query.goalArgument = &avoided;
        if (neighbour->visit(query))
            return true;
    }
    return false;
}

} // namespace

// --- making and registering cells ---------------------------------------------------------------

IGameCell* GameLevel::spawnCell(const std::string& cellClass, const std::string& pathClass,
                                const std::string& pathSpec)
{
    // A failed instantiation returns null before anything is registered.
    IGameCell* cell = instantiateWithArgAs<IGameCell>(nullptr, dataItemKey<CellClass>(cellClass));
    if (!cell)
        return nullptr;
    // The cell is registered before its path is chosen, so it is already in allCells when
    // takePathID counts the cells holding an ID; that is why it is passed on as the newcomer.
    registerCell(cell);
    IPathHost* pathHost = cell->asPathHost();
    IDynamicPathHost* dynamic = pathHost ? pathHost->asDynamicPathHost() : nullptr;
    // Cells without a dynamic path host, and calls with an empty spec, come back registered but
    // without a path.
    if (!dynamic || pathSpec.empty())
        return cell;
    CellClass* madeClass = cell->getCellClass();
    // IDs are limited only for classes that ask for it, and never while limiting is suspended.
    const bool limit = madeClass && madeClass->limitPathIds && !limitingSuspended;
    const PathID id = takePathID(pathSpec, limit, cell);
    // An invalid ID, such as when the spec gives none and there is no board, leaves the cell
    // without a path.
    if (isValidPathID(id))
        dynamic->setPath(id, pathClass);
    return cell;
}

IGameCell* GameLevel::spawnLimitedCell(const std::string& cellClass, const std::string& pathClass,
                                       const std::string& pathSpec, bool ignoreCooldowns)
{
    // limitCellClass returns the name in lowercase. An empty result means no cell is made, and the
    // caller gets null.
    std::string limited = cellClass;
    if (!limitingSuspended)
        limitCellClass(limited, cellClass, ignoreCooldowns);
    if (limited.empty())
        return nullptr;
    return spawnCell(limited, pathClass, pathSpec);
}

void GameLevel::registerCell(IGameCell* cell)
{
    // A null cell, or one already in allCells, is left alone, so registering twice neither fills
    // the sets twice nor connects the network signal twice.
    if (!cell || !allCells.insert(cell).second)
        return;
    CellClass* cellClass = cell->getCellClass();
    // Only path hosts that can be destroyed count as path cells; the click frenzy compares its
    // rewarded cells against this set.
    if (cell->asPathHost() && !cell->isIndestructible())
        pathCells.insert(cell);
    if (cellClass && cellClass == timeCellClass)
        timeCells.insert(cell);
    // The map is keyed by class pointer, so cells without a class share the null key.
    cellsByClass[cellClass].insert(cell);
    if (IEnergyCell* energy = cell->asEnergyCell()) {
        if (defaultLimiter)
            defaultLimiter->addCheckClass(cellClass);
        energy->getNetworkSignal().connect(this, &GameLevel::onNetworkCompleted);
        energyCells.insert(cell);
        // A negative rank, or a missing class, files the cell under rank 0. Example: rank 2 with a
        // vector of size 1 grows the vector to 3 before the insert.
        const int rank = cellClass ? std::max(0, cellClass->endpointRank) : 0;
        if (static_cast<int>(energyCellsByRank.size()) <= rank)
            energyCellsByRank.resize(static_cast<std::size_t>(rank) + 1);
        energyCellsByRank[static_cast<std::size_t>(rank)].insert(cell);
    }
    if (cell->asKrakenCell())
        krakens.insert(cell);
}

void GameLevel::unregisterCell(IGameCell* cell)
{
    // The signal is disconnected only when the cell was registered as an energy cell.
    if (energyCells.erase(cell) > 0)
        if (IEnergyCell* energy = cell->asEnergyCell())
            energy->getNetworkSignal().disconnect(this);
    // The cell's rank is not looked up again, so it is erased from every rank set.
    for (GameCellSet& ranked : energyCellsByRank)
        ranked.erase(cell);
    // Precondition: cell is not null. A class whose last cell leaves loses its entry, so
    // cellsByClass holds only the classes on the board.
    const auto byClass = cellsByClass.find(cell->getCellClass());
    if (byClass != cellsByClass.end()) {
        byClass->second.erase(cell);
        if (byClass->second.empty())
            cellsByClass.erase(byClass);
    }
    timeCells.erase(cell);
    pathCells.erase(cell);
    krakens.erase(cell);
    pendingCells.erase(cell);
    frenzyRewardedCells.erase(cell);
    announcedCells.erase(cell);
    allCells.erase(cell);
}

// Order: paths are dropped only while the cell still has references, the cooldown restarts, the
// cell is unregistered, and then the class's pop event plays.
void GameLevel::onCellGoingAway(IGameCell* cell)
{
    if (!cell)
        return;
    timeCells.erase(cell);
    if (cell->getRefCount() > 0)
        dropCellPaths(cell);
    cell->skipLevelUnregister();
    CellClass* cellClass = cell->getCellClass();
    if (cellClass) {
        const auto length = cooldownLengths.find(cellClass);
        // The counter restarts at the class's cooldown length, or at 0 without one. Example: a
        // length of 3 gives 3; LevelPlayState lowers it once per chest-tap turn, and
        // limitCellClass converts the class while it is above 0.
        cooldownCounters[cellClass] = length != cooldownLengths.end() ? length->second : 0;
    }
    unregisterCell(cell);
    if (cellClass && !cellClass->midasPopEvent.empty()) {
        IVornhelmGameMgr* manager = getVornhelmGameMgr();
        // The level's own HUD is preferred; the game manager's HUD is used only when the level has
        // none.
        if (IVornhelmHud* shown = hud ? hud : (manager ? manager->getHud() : nullptr))
            shown->playMidasEvent(cellClass->midasPopEvent);
    }
}

// The set makes repeated calls harmless: inserting twice keeps one entry, and erasing an absent
// cell does nothing.
void GameLevel::setCellPending(IGameCell* cell, bool pending)
{
    if (pending)
        pendingCells.insert(cell);
    else
        pendingCells.erase(cell);
}

int GameLevel::countCellsOfClass(CellClass* cellClass)
{
    // Sums the classCounts entry and the registered cells of the class, each 0 when absent.
    // Example: 2 counted plus 3 registered gives 5.
    const auto counted = classCounts.find(cellClass);
    const auto registered = cellsByClass.find(cellClass);
    return (counted != classCounts.end() ? counted->second : 0) +
           (registered != cellsByClass.end() ? static_cast<int>(registered->second.size()) : 0);
}

// --- limiting -----------------------------------------------------------------------------------

std::string& GameLevel::limitCellClass(std::string& out, const std::string& wanted, bool ignoreCooldowns)
{
    CellClass* wantedClass = findCellClassQuietly(wanted);
    // Energy-cell classes join the default limiter's check classes as soon as they are asked for,
    // before any such cell exists.
    if (wantedClass && wantedClass->type == "energycell" && defaultLimiter)
        defaultLimiter->addCheckClass(wantedClass);
    // Every comparison in the walk uses lowercase names.
    std::string name = toLowerCopy(wanted);
    // Every rename starts the walk over; a name met again would start it over
    // for ever, so the walk ends at the first name it meets twice.
    std::set<std::string> met{name};
    // The walk runs over a copy, so limiters added while it runs cannot disturb the loop.
    const std::vector<RefPtr<AutoCellLimiter>> walk = limiters;
    // The index moves on only when a limiter leaves the name unchanged; any rename restarts from
    // the first limiter.
    for (std::size_t at = 0; at < walk.size();) {
        // Names in neverLimit end the walk at once, wherever it has got to.
        if (dataClass->neverLimit.count(name) > 0)
            break;
        const std::string before = name;
        // A null limiter entry leaves the name as it is.
        if (walk[at])
            name = toLowerCopy(walk[at]->convertClassName(name));
        // Cooldowns are checked only when the wanted class is known and cooldowns are not ignored.
        // A class still cooling down becomes its cellCooldownConvertTo entry, or "normal" when it
        // has none.
        if (!ignoreCooldowns && wantedClass) {
            const auto counter = cooldownCounters.find(findCellClassQuietly(name));
            // Unknown names look up under the null key, which the null check excludes.
            if (counter != cooldownCounters.end() && counter->first && counter->second > 0) {
                const auto convertTo = dataClass->cellCooldownConvertTo.find(name);
                name = convertTo != dataClass->cellCooldownConvertTo.end() ? convertTo->second : "normal";
            }
        }
        if (name == before) {
            ++at;
            continue;
        }
        // Example: limiters turn a into b and b into a. The met set starts as {a}, b is added, the
        // walk restarts, and a fails to insert, so the walk stops at "a". limitCycleNames makes
        // each cycle name log only once.
        if (!met.insert(name).second) {
            if (limitCycleNames.insert(name).second)
                logLine("CELL LIMIT CYCLE AT \"%s\"\n", name);
            break;
        }
        at = 0;
    }
    // The result also goes back by reference, so calls can be chained.
    out = name;
    return out;
}

std::string& GameLevel::limitCellClassIgnoringCooldowns(std::string& out, const std::string& wanted)
{
    // Same walk, with the cooldown step turned off.
    return limitCellClass(out, wanted, true);
}

AutoCellLimiterClass* GameLevel::getLimiter(const std::string& className, int limit, const std::string& convertTo)
{
    // The first request for a name creates an empty entry through operator[], which is filled
    // below.
    RefPtr<AutoCellLimiterClass>& limiterClass = limitersByName[className];
    if (limiterClass) {
        // A repeat request can only tighten the limit and keeps the first convertTo. Example: max
        // 5 asked at 3 becomes 3, and a later 7 leaves it at 3.
        limiterClass->max = std::min(limiterClass->max, limit);
        return limiterClass.get();
    }
    limiterClass = new AutoCellLimiterClass;
    limiterClass->checkClasses.push_back(className);
    limiterClass->convertToClass = convertTo;
    limiterClass->max = limit;
    RefPtr<AutoCellLimiter> limiter = new AutoCellLimiter(limiterClass.get());
    limiter->setLevel(this);
    // Appended last, so the limiting walk tries limiters in the order they were created.
    limiters.push_back(limiter);
    return limiterClass.get();
}

// --- path IDs -----------------------------------------------------------------------------------

PathID GameLevel::takePathID(const std::string& pathSpec, bool limit, IGameCell* newcomer)
{
    // With a board, the board makes the ID from the spec. Without one, the spec is used as the ID
    // itself when it is valid, and otherwise an invalid ID comes back.
    auto draw = [&]() {
        if (board)
            return board->makePathID(pathSpec);
        return isValidPathID(pathSpec) ? PathID(pathSpec) : PathID();
    };
    PathID id = draw();
    // Unlimited cells take the first draw, even an invalid one.
    if (!limit)
        return id;
    // The first draw plus up to kPathIDRedraws redraws are tested, 51 IDs in all, before giving
    // up.
    for (int redraws = 0;; ++redraws) {
        if (isValidPathID(id) && !isPathIDLimited(id, newcomer))
            return id;
        if (redraws == kPathIDRedraws)
            break;
        id = draw();
    }
    logLine("COULD NOT FIND PATHID THAT IS NOT LIMITED (\"%s\")\n", pathSpec);
    // The fallback from the level data is returned without any check against the limits.
    return PathID(dataClass->fallbackPathId);
}

bool GameLevel::isPathIDLimited(const PathID& id, IGameCell* newcomer)
{
    if (!isValidPathID(id))
        return false;
    // The limit is looked up under the ID's rotation-0 digits, while the count below compares
    // rotation-free shapes.
    const auto limit = dataClass->pathIdLimits.find(rotatePathIDDigits(id.text(), 0));
    if (limit == dataClass->pathIdLimits.end())
        return false;
    // A limit of 0 or less bans the ID outright.
    if (limit->second <= 0)
        return true;
    const std::string shape = rotationFree(id.text());
    int holding = 0;
    for (IGameCell* cell : allCells) {
        CellClass* cellClass = cell->getCellClass();
        // The newcomer is already registered, so it is skipped here; cells whose class does not
        // limit path IDs never count.
        if (cell == newcomer || !cellClass || !cellClass->limitPathIds)
            continue;
        IPathHost* pathHost = cell->asPathHost();
        ICellPathSegment* segment = pathHost ? pathHost->getActiveSegment() : nullptr;
        if (!segment || !isValidPathID(segment->getPathID()))
            continue;
        // Example: with a limit of 2, the second other cell holding the same shape makes the ID
        // limited.
        if (rotationFree(segment->getPathID().text()) == shape && ++holding >= limit->second)
            return true;
    }
    return false;
}

// --- placing cells ------------------------------------------------------------------------------

bool GameLevel::placeNewCell(IPot* pot, IGameCell* cell)
{
    // A null cell reports failure and touches nothing.
    if (!cell)
        return false;
    // Holds the cell through switchContents and onCellGoingAway, either of which may let go of
    // other references.
    RefPtr<IGameCell> keep = cell;
    IPotContents* contents = cell->asPotContents();
    IHostPot* hostPot = pot ? pot->asHostPot() : nullptr;
    if (contents && hostPot) {
        hostPot->switchContents(contents, kSwitchFadeSpeed);
        // Success is judged by the pot's contents afterwards, since switchContents may not put the
        // cell there.
        if (pot->getContents() == contents)
            return true;
    }
    // Nowhere to go: a cell left registered would count on the board for
    // ever.
    onCellGoingAway(cell);
    return false;
}

IGameCell* GameLevel::replaceCell(IGameCell* old, const std::string& cellClass)
{
    // Only a cell sitting in a host pot can be replaced. The new cell is made without class
    // limiting, and the old cell's fate is left to switchContents.
    IPotContents* oldContents = old ? old->asPotContents() : nullptr;
    IPot* pot = oldContents ? oldContents->getPot() : nullptr;
    if (!pot || !pot->asHostPot())
        return nullptr;
    IGameCell* made = spawnCell(cellClass, "normal", "default");
    return placeNewCell(pot, made) ? made : nullptr;
}

IPot* GameLevel::chooseTargetPot(const std::string& cellClass, const std::vector<std::string>& spawnTags)
{
    Avoided avoided;
    // Avoided class names that name no known class are dropped.
    if (CellClass* wanted = findCellClassQuietly(cellClass))
        for (const std::string& name : wanted->spawnAvoidClasses)
            if (CellClass* avoid = findCellClassQuietly(name))
                avoided.classes.insert(avoid);

    std::vector<IPot*> tagged;
    std::set<IPot*> seen;
    for (const std::string& tag : spawnTags) {
        const auto filed = spawnTagMap.find(tag);
        if (filed == spawnTagMap.end())
            continue;
        // Pots filed under several tags are taken once, in the order first met.
        for (IPot* pot : filed->second)
            if (seen.insert(pot).second)
                tagged.push_back(pot);
    }

    std::vector<IPot*> candidates;
    // A pot qualifies when it holds a switchable cell that is not of an avoided class. Reach 3
    // floods 2 pots past each neighbour and reach 2 floods 1; reaches 1 and 0 skip the
    // neighbourhood check. Lower reaches are tried only while no pot qualifies.
    for (int reach = 3; reach >= 0 && candidates.empty(); --reach)
        for (IPot* pot : tagged) {
            IGameCell* cell = cellIn(pot);
            if (!cell || avoided.classes.count(cell->getCellClass()) > 0 || !cell->canSwitch())
                continue;
            if (reach > 1 && !avoided.classes.empty() && avoidedCellNear(pot, reach - 1, avoided))
                continue;
            candidates.push_back(pot);
        }
    if (candidates.empty())
        return nullptr;
    // As the game always drew it: one more slot than candidates, the extra
    // slot falling on the last candidate.
    const int count = static_cast<int>(candidates.size());
    // Example: 3 candidates draw from 0 to 3, and a draw of 3 becomes 2, so the last candidate
    // takes two of the four slots.
    int drawn = engine::rand() % (count + 1);
    if (drawn == count)
        drawn = count - 1;
    return candidates[static_cast<std::size_t>(drawn)];
}

IGameCell* GameLevel::spawnEndpointCell(const std::string& endpointClass, const std::vector<std::string>& spawnTags)
{
    // The pot is chosen first, so no cell is made when there is nowhere to put it.
    IPot* target = chooseTargetPot(endpointClass, spawnTags);
    if (!target)
        return nullptr;
    // Limiting may rename the class or refuse it; a null cell makes placeNewCell fail.
    IGameCell* cell = spawnLimitedCell(endpointClass, "normal", "default", false);
    return placeNewCell(target, cell) ? cell : nullptr;
}

// --- endpoints ----------------------------------------------------------------------------------

IGameCell* GameLevel::partnerLonelyEndpoint(IGameCell* lonely, int rank)
{
    // A destructible lonely endpoint is first turned into the cloneSpawn of the first higher rank
    // whose first cell has one. Empty higher ranks, and those whose first cell has no clone class,
    // are passed over.
    CellClass* lonelyClass = lonely->getCellClass();
    if (lonelyClass && !lonelyClass->indestructable)
        for (std::size_t higher = static_cast<std::size_t>(rank) + 1; higher < energyCellsByRank.size(); ++higher) {
            if (energyCellsByRank[higher].empty())
                continue;
            CellClass* firstClass = (*energyCellsByRank[higher].begin())->getCellClass();
            if (firstClass && !firstClass->cloneSpawn.empty())
                return replaceCell(lonely, firstClass->cloneSpawn);
        }
    // Otherwise the lonely endpoint's own clone class is planted over an endpoint of a lower rank.
    if (!lonelyClass || lonelyClass->cloneSpawn.empty())
        return nullptr;
    for (std::size_t lower = 0; lower < static_cast<std::size_t>(rank) && lower < energyCellsByRank.size(); ++lower) {
        const GameCellSet& ranked = energyCellsByRank[lower];
        // Ranks holding exactly a pair are left alone; any other lower rank gives up its first
        // destructible endpoint.
        if (ranked.size() == 2)
            continue;
        for (IGameCell* endpoint : ranked) {
            CellClass* endpointClass = endpoint->getCellClass();
            if (endpointClass && endpointClass->indestructable)
                continue;
            // The first attempt decides the result, even when replaceCell returns null.
            return replaceCell(endpoint, lonelyClass->cloneSpawn);
        }
    }
    return nullptr;
}

void GameLevel::spawnEndpoints()
{
    // Nothing spawns once the coins lying on the scale meet the goal.
    if (hud && hud->getLyingCoins() >= hud->getCoinGoal())
        return;
    if (dataClass->endpointSpawnTags.empty())
        engine::fatalError("CURRENT LEVEL HAS NO ENDPOINT SPAWN TAGS!");
    // The path meter names the endpoint class; without a meter, the default class is used.
    const std::string endpointClass = pathMeter ? pathMeter->getEndpointCellClass() : kDefaultEndpointClass;
    const std::vector<std::string> tags(dataClass->endpointSpawnTags.begin(), dataClass->endpointSpawnTags.end());

    IGameCell* spawned = nullptr;
    // One attempt is made for each missing endpoint, and failed attempts count too. Example: 1
    // endpoint with 4 desired gives 3 attempts.
    for (int have = static_cast<int>(energyCells.size()); have < dataClass->desiredEndpoints; ++have)
        if (IGameCell* placed = spawnEndpointCell(endpointClass, tags))
            spawned = placed;

    // Each rank holding a single endpoint is offered a partner. The size is read on every pass,
    // since a replacement may add ranks.
    for (std::size_t rank = 0; rank < energyCellsByRank.size(); ++rank) {
        if (energyCellsByRank[rank].size() != 1)
            continue;
        IGameCell* lonely = *energyCellsByRank[rank].begin();
        if (IGameCell* partner = partnerLonelyEndpoint(lonely, static_cast<int>(rank)))
            spawned = partner;
    }

    // The tooltip is tried once per level, at the last cell spawned in this call. The flag is set
    // even when no tooltip is named or none can be shown.
    if (!spawned || firstSpawnTooltipShown)
        return;
    firstSpawnTooltipShown = true;
    if (!dataClass->firstKessrinSpawnTooltip.empty())
        if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
            if (ITooltipFocus* focus = spawned->asTooltipFocus())
                manager->showTooltipsFor(dataClass->firstKessrinSpawnTooltip, focus);
}

int GameLevel::moveEndpoints()
{
    int moved = 0;
    // A copy is iterated because replaceCell changes energyCells; the count check skips endpoints
    // already gone.
    const std::vector<IGameCell*> endpoints(energyCells.begin(), energyCells.end());
    for (IGameCell* endpoint : endpoints) {
        // An endpoint never makes way for a spawned cell; here it goes
        // while it rests, unless its class keeps it on the board for good.
        if (energyCells.count(endpoint) == 0 || !endpoint->isIdle() || endpoint->isIndestructible())
            continue;
        // Each idle, destructible endpoint becomes a "normal" cell; the return value counts the
        // replacements that succeeded.
        if (replaceCell(endpoint, "normal"))
            ++moved;
    }
    return moved;
}

// --- the special pool ---------------------------------------------------------------------------

void GameLevel::updateSpecialPool(float dt)
{
    if (!specialPool)
        return;
    // Only a timed pool counts down here; an untimed pool's countdown is not lowered by this
    // method.
    if (dataClass->specialSpawnPoolIsTimed)
        specialCountdown -= dt;
    if (specialCountdown > 0.0f)
        return;
    std::vector<std::string> tags;
    const std::string poolClass = specialPool->peekNextCellClass(tags);
    if (!poolClass.empty()) {
        std::string limited;
        limitCellClass(limited, poolClass, false);
        // The pool's class spawns only when neither a limiter nor a cooldown would rename it. The
        // comparison is in lowercase, since limitCellClass lowercases.
        if (limited == toLowerCopy(poolClass)) {
            RefPtr<IGameCell> cell = specialPool->spawnCell(tags);
            if (cell) {
                CellClass* madeClass = cell->getCellClass();
                // The target follows the class actually made. A null target makes placeNewCell
                // unregister the cell again.
                IPot* target = chooseTargetPot(madeClass ? madeClass->name : poolClass, tags);
                placeNewCell(target, cell.get());
            }
        }
    }
    // The countdown restarts whether or not a cell came, so a refused class waits a full interval,
    // or path count, before it is tried again.
    specialCountdown = dataClass->specialSpawnPoolIsTimed ? dataClass->specialSpawnPoolInterval
                                                          : static_cast<float>(dataClass->specialSpawnPoolNumPaths);
}
