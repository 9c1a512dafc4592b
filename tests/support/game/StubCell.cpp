/*
 * Gives a stub cell its segment and identity, unregisters it from a level on destruction, and
 * records energy passes and kraken coins.
 */
#include "tests/support/game/StubCell.h"

#include "engine/Component.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/board/IdentityTag.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"

namespace testsupport {

StubCell::StubCell(CellClass* cellClass, Kind k)
    : VornhelmClassInstance<CellClass>(cellClass),
      kind(std::move(k)),
      identityTag(nextIdentityTag()),
      segment(new StubSegment(kind.name))
{
    // The segment points back to its host.
    segment->host = this;
    setLayerCount(3);
}

StubCell::~StubCell()
{
    // Cleared so the segment, which may outlive the cell, no longer points at it.
    segment->host = nullptr;
    // As a real cell does: a cell that goes leaves its level (its own, else
    // the game's current one) unless the level let it go first.
    if (skipUnregister)
        return;
    // Falls back to the game's current level, if normal, when none was set.
    INormalGameLevel* owner = level;
    if (!owner)
        if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
            if (IGameLevel* current = manager->currentLevel())
                owner = current->asNormalLevel();
    if (owner)
        owner->onCellGoingAway(this);
}

void StubCell::note(const std::string& call)
{
    // Journal entries carry the kind's name, e.g. "turn cell".
    calls.push_back(call);
    if (journal)
        journal->push_back(call + " " + kind.name);
}

bool StubCell::setImageCondition(const std::string& condition, bool on)
{
    // Returns whether the set changed: true for a new condition or an actual removal.
    if (on)
        return imageConditions.insert(condition).second;
    return imageConditions.erase(condition) > 0;
}

void StubCell::update(float)
{
    ++updates;
}

void StubCell::setPath(const PathID& id, const std::string& pathClass)
{
    paths.emplace_back(id.text(), pathClass);
    segment->pathID = id;
}

void StubCell::collectEnergized(PathSegmentSet& segments)
{
    note("collect");
    // Adds this cell's one segment to the shared set.
    segments.insert(segment.get());
}

void StubCell::finishEnergy(PathSegmentSet& segments)
{
    note("finish");
    // Records how many segments the set held when this cell's finish ran.
    lastFinishSize = static_cast<int>(segments.size());
}

bool StubCell::wantsCoin()
{
    if (coinsWanted <= 0)
        return false;
    // Each accepted coin uses up one of coinsWanted.
    --coinsWanted;
    return true;
}

void StubCell::suckCoin(engine::Component* coin)
{
    coins.push_back(coin);
}

} // namespace testsupport
