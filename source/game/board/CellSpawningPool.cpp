/*
 * Draws spawn entries from the pool's parameter sequence and turns them into cells through the
 * level. A limit-checked draw may pass over entries the level would replace, while a peek reads
 * the next entry's class and tags.
 */
#include "source/game/board/CellSpawningPool.h"

#include "engine/Params.h"
#include "engine/StringUtil.h"
#include "source/game/INormalGameLevel.h"

#include <algorithm>

namespace {

const char* const kDefaultSpawnTag = "__default";

void readSpawnTags(const engine::Params& params, std::vector<std::string>& tags)
{
    tags.clear();
    // An entry without "spawntags" gets the single default tag.
    splitCommaList(params.getString("spawntags", kDefaultSpawnTag), tags);
}

} // namespace

CellSpawningPool::CellSpawningPool(CellSpawningPoolClass* poolClass)
    : VornhelmClassInstance<CellSpawningPoolClass>(poolClass), ParamSequenceInstanceBase(poolClass)
{
}

bool CellSpawningPool::nextSpawnParams(std::string& cellClassOut, std::string& pathClassOut,
                                       std::string& pathIDOut, std::vector<std::string>& spawnTagsOut,
                                       bool limitCheck)
{
    if (!level_ || !dataClass)
        return false;
    // Extra entries allowed after the first: maxAdvance only when auto-advance is on, capped at
    // kMaxAdvanceCap. Example: maxAdvance 3 allows up to four entries in one call.
    int tries = dataClass->autoAdvanceOnLimited ? dataClass->maxAdvance : 0;
    if (tries < 0)
        return false;
    tries = std::min(tries, kMaxAdvanceCap);

    std::string cellClass;
    std::string pathClass;
    std::string pathID;
    std::vector<std::string> tags;
    for (;;) {
        const engine::Params* params = takeNextParams();
        if (params) {
            cellClass = params->getString("cellclass");
            // Path class and ID are read only for entries naming a cell class, else the previous
            // entry's stay.
            if (!cellClass.empty()) {
                pathClass = params->getString("pathclass", "normal");
                pathID = params->getString("pathid", "default");
            }
        }
        bool accepted = true;
        if (limitCheck) {
            std::string limited;
            // An entry passes when the level maps its class to itself, compared
            // case-insensitively; an empty class never passes.
            accepted = !cellClass.empty() &&
                       toLowerCopy(level_->limitCellClass(limited, cellClass, false)) == toLowerCopy(cellClass);
        }
        if (accepted) {
            if (params)
                readSpawnTags(*params, tags);
            break;
        }
        if (--tries < 0)
            break;  // every candidate refused: the last one goes, without tags
    }

    // Outputs are written only on success.
    if (cellClass.empty())
        return false;
    cellClassOut = cellClass;
    pathClassOut = pathClass;
    pathIDOut = pathID;
    spawnTagsOut = tags;
    return true;
}

IGameCell* CellSpawningPool::spawnCell(std::vector<std::string>& spawnTags)
{
    std::string cellClass;
    std::string pathClass;
    std::string pathID;
    if (!nextSpawnParams(cellClass, pathClass, pathID, spawnTags, true))
        return nullptr;
    return level_->spawnLimitedCell(cellClass, pathClass, pathID, false);
}

std::string CellSpawningPool::peekNextCellClass(std::vector<std::string>& spawnTags)
{
    const engine::Params* params = peekNextParams();
    if (!params)
        return std::string();
    std::string cellClass = params->getString("cellclass");
    // Tags are read only when the entry names a class; otherwise spawnTags is left untouched.
    if (!cellClass.empty())
        readSpawnTags(*params, spawnTags);
    return cellClass;
}
