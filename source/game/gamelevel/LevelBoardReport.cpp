/*
 * Builds a one-line report of a level's board. It reads the level's own collections: endpoint
 * cells against the class's wanted count, pending cells with their state names, the active unlock
 * processors' states and the HUD's timer text. listCells sorts the names, so one board always
 * gives the same text whatever order its set holds. logStandstill sends that text to the engine
 * log. reportBusy calls logStandstill only on the frame where a busy time first crosses
 * kBusyReported.
 */
#include "source/game/gamelevel/LevelBoardReport.h"

#include "engine/Engine.h"
#include "source/data/GameLevelClass.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/gamelevel/GameLevel.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The cells' names, sorted so that one board reads the same every time.
std::string listCells(const GameCellSet& cells, bool withState)
{
    std::vector<std::string> names;
    for (IGameCell* cell : cells) {
        std::string name = cell->getDebugName();
        if (withState) {
            name += ' ';
            name += cell->getStateName();
        }
        names.push_back(std::move(name));
    }
    // Sorting removes the set's order from the text: cells "b/(1,0)" and "a/(0,1)" always read
    // "a/(0,1), b/(1,0)".
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty())
            text += ", ";
        text += name;
    }
    return text;
}

} // namespace

std::string LevelBoardReport::describe(GameLevel& level)
{
    const GameLevelClass* levelClass = level.getDataClass();
    std::string text = "endpoints " + std::to_string(level.energyCells.size()) + " of " +
                       std::to_string(levelClass ? levelClass->desiredEndpoints : 0);
    if (!level.energyCells.empty())
        text += ": " + listCells(level.energyCells, false);
    text += "; busy cells " + std::to_string(level.pendingCells.size());
    if (!level.pendingCells.empty())
        text += ": " + listCells(level.pendingCells, true);
    const auto& processors = level.unlockProcessors.getActive();
    text += "; unlock processors " + std::to_string(processors.size());
    for (std::size_t i = 0; i < processors.size(); ++i)
        text += (i == 0 ? ": " : ", ") + processors[i]->getStateName();
    IVornhelmHud* hud = level.getHud();
    text += "; " + (hud ? hud->describeTimer() : std::string("no HUD"));
    return text;
}

void LevelBoardReport::logStandstill(GameLevel& level, const std::string& why)
{
    // With no engine present, nothing is logged and describe is not called.
    if (engine::Engine* engine = engine::getEngine())
        engine->log("LEVEL COULD NOT GO ON (%s): %s\n", why.c_str(), describe(level).c_str());
}

void LevelBoardReport::reportBusy(GameLevel& level, float busyFor, float dt, const char* where)
{
    // True on one frame only, the one whose step crosses the limit. With the limit 60 and dt 0.02,
    // busyFor 60.01 passes because 59.99 < 60. The next frame, 60.03 - 0.02 = 60.01 is not below
    // 60, so there is no repeat. A caller that resets busyFor to 0 gets a new line if it climbs
    // past 60 again.
    if (busyFor >= kBusyReported && busyFor - dt < kBusyReported)
        logStandstill(level, "the board busy for " + std::to_string(static_cast<int>(kBusyReported)) + " s" + where);
}
