#include "source/game/board/CNormalPot.h"

#include "engine/FatalError.h"
#include "source/game/board/CellSpawningPool.h"
#include "source/game/board/Gameboard.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IPotContents.h"
#include "source/game/gamelevel/INormalGameLevel.h"

CNormalPot::CNormalPot(const PotClass& description) : CPotBase(description) {}

IPotContents* CNormalPot::createInitialContents()
{
    INormalGameLevel* level = getLevel();
    if (!level)
        return nullptr;
    const PotClass& d = description_;
    IGameCell* cell = nullptr;
    if (!d.sourcePoolId.empty() && d.initialCellClass == "normal" && d.sourcePoolId != "__default") {
        CellSpawningPool* pool = level->getSpawningPool(d.sourcePoolId);
        if (!pool)
            engine::fatalError("COULD NOT FIND CELL SPAWNING POOL INSTANCE \"%s\"", d.sourcePoolId.c_str());
        std::vector<std::string> tags;
        cell = pool->spawnCell(tags);
    } else {
        cell = level->spawnCell(d.initialCellClass, d.initialPathClass, d.initialPathId);
    }
    return cell ? cell->asPotContents() : nullptr;
}

void CNormalPot::setContents(IPotContents* contents)
{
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
    if (contents_ && contents_->isLevelDoneSwitchComplete())
        return true;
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
    return switchContents(contents, 100000.0f);
}
