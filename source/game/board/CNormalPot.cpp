/*
 * Fills a pot with its first cell and swaps cells in and out of it while keeping the board's pot
 * set in step. releaseContents puts the pot into that set and detaches the old contents;
 * setContents takes the pot out of the set again before installing the new ones. switchContents
 * releases, installs, fades the new contents in from the old and condemns an old game cell. A left
 * click with the debug modifier instead steps through the game manager's debug spawn list until a
 * class yields a cell.
 */
#include "source/game/board/CNormalPot.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/board/CellSpawningPool.h"
#include "source/game/board/Gameboard.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IPotContents.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/VornhelmDebugManager.h"

#include <set>

CNormalPot::CNormalPot(const PotClass& description) : CPotBase(description) {}

IPotContents* CNormalPot::createInitialContents()
{
    INormalGameLevel* level = getLevel();
    if (!level)
        return nullptr;
    const PotClass& d = description_;
    IGameCell* cell = nullptr;
    // A pool is used only for the "normal" class with a named pool other than "__default"; a
    // missing pool is fatal. Every other case spawns the configured cell class directly.
    if (!d.sourcePoolId.empty() && d.initialCellClass == "normal" && d.sourcePoolId != "__default") {
        CellSpawningPool* pool = level->getSpawningPool(d.sourcePoolId);
        if (!pool)
            engine::fatalError("COULD NOT FIND CELL SPAWNING POOL INSTANCE \"%s\"", d.sourcePoolId.c_str());
        std::vector<std::string> tags;
        cell = pool->spawnCell(tags);
    } else {
        cell = level->spawnLimitedCell(d.initialCellClass, d.initialPathClass, d.initialPathId, false);
    }
    return cell ? cell->asPotContents() : nullptr;
}

void CNormalPot::setContents(IPotContents* contents)
{
    // Holds a reference to the incoming contents while the old ones are released.
    RefPtr<IPotContents> keep = contents;
    releaseContents();
    if (board_)
        board_->removeFromPotSet(this);
    takeContents(contents);
}

void CNormalPot::releaseContents()
{
    if (board_)
        board_->addToPotSet(this);
    if (!contents_)
        return;
    clearContentsLayers();
    RefPtr<IPotContents> old = dropContents();
    old->detachFromPot();
}

bool CNormalPot::switchContents(IPotContents* contents, float fadeSpeed)
{
    // Returns true and keeps the contents when they report their level-done switch complete;
    // otherwise it switches and returns false.
    if (contents_ && contents_->isLevelDoneSwitchComplete())
        return true;
    // The old contents are held so the fade can still start from them after release.
    RefPtr<IPotContents> old = contents_;
    RefPtr<IPotContents> keep = contents;
    releaseContents();
    setContents(contents);
    if (contents)
        contents->fadeSwitchFrom(old, fadeSpeed);
    if (old && old->asGameCell())
        old->condemn();
    return false;
}

bool CNormalPot::switchContentsNow(IPotContents* contents)
{
    // Passes a fixed, very large fade speed in place of a caller's.
    return switchContents(contents, 100000.0f);
}

void CNormalPot::click(bool rightButton)
{
    const VornhelmDebugManager* debug = getVornhelmDebugManager();
    if (!rightButton && debug && debug->isDebugModifierDown()) {
        debugSpawn();
        return;
    }
    CPotBase::click(rightButton);
}

bool CNormalPot::debugSpawn()
{
    IVornhelmGameMgr* gameMgr = getVornhelmGameMgr();
    INormalGameLevel* level = getLevel();
    if (!gameMgr || !level)
        return false;
    // The list is cyclic: once the cursor comes back to a place it held, every
    // entry has had its try.
    std::set<int> places{debugSpawnCursor};
    std::string tried;
    for (;;) {
        // The cursor is passed in each round; an empty class is skipped but still counts as a try.
        const std::string cellClass = gameMgr->nextDebugSpawnEntry(debugSpawnCursor);
        // Example: after two tries the text reads "a", "b".
        tried += (tried.empty() ? "\"" : ", \"") + cellClass + "\"";
        if (!cellClass.empty()) {
            const RefPtr<IGameCell> cell = level->spawnCell(cellClass, "normal", "default");
            if (IPotContents* contents = cell ? cell->asPotContents() : nullptr) {
                switchContentsNow(contents);
                return true;
            }
        }
        if (!places.insert(debugSpawnCursor).second)
            break;
    }
    // Reaching here means no entry produced a cell, and the pot's contents stay unchanged.
    if (engine::Engine* engine = engine::getEngine())
        engine->log("WARNING: no class of the debug spawn list made a cell (tried %s); the pot keeps its cell\n",
                    tried.c_str());
    return false;
}
