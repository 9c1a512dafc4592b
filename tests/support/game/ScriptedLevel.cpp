/*
 * Implements the scripted level. The slot fillers build one per level data class, named by a
 * normal level's item name or a bonus level's building tier name, and the constructor takes the
 * matching outcome from the shared script and adds itself to the script's made and live lists.
 * update counts played time only between startLevel and the finish, ending the level once the
 * outcome's time is reached; finish acts once and, on success, funds the outcome's tier through
 * the host.
 */
#include "tests/support/game/ScriptedLevel.h"

#include "source/data/BonusLevelClass.h"
#include "source/data/GameLevelClass.h"
#include "source/game/ILevelHost.h"

#include <algorithm>

namespace testsupport {

void ScriptedLevel::fillSlots(ScopedFactorySlots& slots)
{
    slots.fill<GameLevelClass>([](GameLevelClass* levelClass, void*) -> AbstractClassInstance* {
        return new ScriptedLevel(Kind::Normal, levelClass ? levelClass->levelName : std::string());
    });
    slots.fill<BonusLevelClass>([](BonusLevelClass* levelClass, void*) -> AbstractClassInstance* {
        return new ScriptedLevel(Kind::Bonus, levelClass ? levelClass->buildingTierName : std::string());
    });
}

ScriptedLevel::ScriptedLevel(Kind k, const std::string& levelName) : kind(k), name(levelName)
{
    Script& s = script();
    const auto it = s.byName.find(name);
    // An unknown name takes a copy of the default outcome; later edits to the script never reach a
    // level already made.
    outcome = it != s.byName.end() ? it->second : s.otherwise;
    if (!outcome.screenLayout.empty())
        screen = new GenericScreen(outcome.screenLayout, nullptr);
    s.made.push_back(kind == Kind::Bonus ? "bonus:" + name : name);
    s.live.push_back(this);
}

ScriptedLevel::~ScriptedLevel()
{
    std::erase(script().live, this);
}

void ScriptedLevel::update(float dt)
{
    if (!started || finished)
        return;
    played += dt;
    // With afterSeconds 0 the level ends on its first update after the start.
    if (outcome.afterSeconds >= 0.0f && played >= outcome.afterSeconds)
        finish(outcome.succeeds);
}

void ScriptedLevel::startLevel(ILevelHost* levelHost)
{
    host = levelHost;
    started = true;
    boardFade = 1.0f;
    note("startLevel");
}

void ScriptedLevel::selfDestruct()
{
    if (destructed)
        return;
    destructed = true;
    boardFade = 0.0f;
    note("selfDestruct");
}

void ScriptedLevel::getBuildingFunding(std::string& tierName, std::string& rankName, std::string& worldPointName,
                                       int& worldPoints)
{
    // Without a fund tier the level's own name is reported as the tier.
    tierName = outcome.fundTier.empty() ? name : outcome.fundTier;
    rankName = outcome.fundRank;
    worldPointName.clear();
    worldPoints = 0;
}

void ScriptedLevel::finish(bool success)
{
    if (finished)
        return;
    finished = true;
    succeeded = success;
    if (success && host && !outcome.fundTier.empty()) {
        host->setBuildingTier(outcome.fundTier);
        host->fundBuildingTier(outcome.fundRank);
    }
}

} // namespace testsupport
