/*
 * Walks the campaign data outward from each game manager class and collects, lower-cased, the
 * cells, rewards and scoring events it can reach, with each broken link recorded in problems.
 * followGame, followChapter and followLevel seed three queues through addCell, addReward and
 * addEvents, which queue a name only the first time its set takes it, so each name is followed
 * once and cycles end. followGames then drains the queues in the order cells, rewards, events.
 * Cells feed all three queues, rewards feed rewards and events, and events feed only events, so no
 * queue refills once it has been drained. Lookups go through find, which searches top_ unless a
 * chapter's or level's private data set is passed.
 */
#include "tests/support/game/CampaignReach.h"

#include "engine/StringUtil.h"
#include "source/data/AutoCellLimiterClass.h"
#include "source/data/AutoCellSpawnerClass.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/BonusLevelThingyClass.h"
#include "source/data/BonusLevelThingySequenceClass.h"
#include "source/data/CellClass.h"
#include "source/data/CellRewardClass.h"
#include "source/data/CellRewardRandomClass.h"
#include "source/data/CellRewardSequenceClass.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/data/GameTimerClass.h"
#include "source/data/GameboardClass.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/data/VSpanInstance.h"
#include "source/data/VornhelmBuildingClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "tests/support/PoolCellClasses.h"

namespace testsupport {

namespace {

// The events the game's code fires by their own names.
constexpr const char* kGameEvents[] = {
    "perfectclickfrenzy", "perfectclickfrenzyabspos", "jackpot", "postjackpot", "popacoin", "chestlockpop",
    "lostbonuschest",     "bready",                   "bset",    "bgo",         "bonusstatuecoin", "heromodeunlock"};

} // namespace

void CampaignReach::followGames()
{
    for (const auto& [name, game] : items<VornhelmGameMgrClass>())
        followGame(*game);
    // The fixed names are queued only after every game has been seeded, and they are followed
    // through their sub-events like any event reached from the data.
    for (const char* event : kGameEvents)
        addEvents(event);
    // The order matters: each drain runs once, so followEvents must come last to see the events
    // that cells and rewards add, and followRewards must come after followCells to see the rewards
    // cells pay.
    followCells();
    followRewards();
    followEvents();
}

std::set<std::string> CampaignReach::definedRewards()
{
    std::set<std::string> defined;
    // items strips the type prefix from each key, so a name defined in two of the three reward
    // kinds counts once in the set.
    for (const auto& [name, reward] : items<CellRewardClass>())
        defined.insert(toLowerCopy(name));
    for (const auto& [name, sequence] : items<CellRewardSequenceClass>())
        defined.insert(toLowerCopy(name));
    for (const auto& [name, random] : items<CellRewardRandomClass>())
        defined.insert(toLowerCopy(name));
    return defined;
}

std::set<std::string> CampaignReach::definedEvents()
{
    std::set<std::string> defined;
    for (const auto& [name, event] : items<VornhelmScoringEventClass>())
        defined.insert(toLowerCopy(name));
    return defined;
}

void CampaignReach::addEvents(const std::string& list)
{
    std::vector<std::string> names;
    splitCommaList(list, names);
    // Each piece of the list is lower-cased before the insert, and only a name the set did not yet
    // hold is queued, so "Jackpot" and "jackpot" are followed once.
    for (const std::string& name : names)
        if (events.insert(toLowerCopy(name)).second)
            eventQueue_.push_back(toLowerCopy(name));
}

void CampaignReach::addCell(const std::string& name)
{
    // Empty names are dropped here, and a cell is queued at most once, so a cell that switches
    // back into itself on pop cannot loop.
    if (!name.empty() && cells.insert(toLowerCopy(name)).second)
        cellQueue_.push_back(toLowerCopy(name));
}

void CampaignReach::addReward(const std::string& name)
{
    if (!name.empty() && rewards.insert(toLowerCopy(name)).second)
        rewardQueue_.push_back(toLowerCopy(name));
}

void CampaignReach::addPool(const std::string& poolClass)
{
    for (const std::string& kind : poolCellClasses(find<CellSpawningPoolClass>(poolClass)))
        addCell(kind);
}

void CampaignReach::followGame(VornhelmGameMgrClass& game)
{
    for (const std::string& chapterName : game.chapterProgression) {
        auto* chapter = find<VornhelmChapterClass>(chapterName);
        // A missing chapter is recorded and skipped, and the rest of the game is still followed.
        if (!chapter) {
            problems.push_back("no chapter " + chapterName);
            continue;
        }
        followChapter(*chapter);
    }
    for (const std::string& bonusName : game.bonusLevelProgression) {
        auto* bonus = find<BonusLevelClass>(bonusName);
        if (!bonus) {
            problems.push_back("no bonus level " + bonusName);
            continue;
        }
        for (const std::string* list : {&bonus->clickScoreEvent, &bonus->perfectSplat, &bonus->popFromPotScoreEvent})
            addEvents(*list);
        if (auto* sequence = find<BonusLevelThingySequenceClass>(bonus->bonusLevelSequence))
            for (const auto& [name, thingy] : sequence->thingyDefs) {
                // A thingy with no score events adds nothing. One with "hit" also reaches "hit_2"
                // and "hit_3".
                if (thingy->scoreEvents.empty())
                    continue;
                // A click that takes two or three thingies fires the combo's.
                for (const char* suffix : {"", "_2", "_3"})
                    addEvents(thingy->scoreEvents + suffix);
            }
    }
    if (auto* hud = find<VornhelmHUDClass>(game.hudClass)) {
        for (const std::string* list :
             {&hud->continueSplat, &hud->jackpotSplat, &hud->scoreEventsOnScoreMult, &hud->scoreEventsOnScoreNormal,
              &hud->scoreEventsOnScoreMultReenable, &hud->scoreEventsOnScoreNormalUnenable})
            addEvents(*list);
        // The timer is looked up only when the HUD names one.
        if (auto* timer = hud->gameTimerClass.empty() ? nullptr : find<GameTimerClass>(hud->gameTimerClass)) {
            addEvents(timer->countdownEvent);
            addEvents(timer->superCountdownEvent);
            for (const GameTimerClass::Segment& segment : timer->segments)
                addEvents(segment.explodeEvent);
        }
    }
    // The meter is always the class "std", whatever the game, so several games follow it again.
    // The events set keeps the repeats out of the queue.
    if (auto* meter = find<ClickFrenzyMeterClass>("std"))
        for (const std::string* list :
             {&meter->starScoreEvent, &meter->overflowStarScoreEvent, &meter->onCellClickScoreEvent,
              &meter->onCellClickScoreEventMeterFull, &meter->startClickFrenzySplat, &meter->eventOnActive,
              &meter->eventOnReady, &meter->countdownStarEvent})
            addEvents(*list);
}

void CampaignReach::followChapter(VornhelmChapterClass& chapter)
{
    // A chapter with private levels keeps those levels, and by default their boards, in that set.
    // Otherwise the top data set serves.
    DataSet* levels = chapter.privateLevels ? chapter.privateLevels.get() : &top_;
    for (const std::string& entry : chapter.levelProgression) {
        // Bonus slots in the progression are not levels. Bonus levels are reached through the
        // game's bonusLevelProgression instead.
        if (entry == "__bonus")
            continue;
        auto* level = find<GameLevelClass>(entry, levels);
        if (!level) {
            problems.push_back("no level " + entry);
            continue;
        }
        followLevel(*level, *levels);
    }
    // The building and the statistics screens are looked up in top_, even for a chapter with
    // private levels.
    if (auto* building = find<VornhelmBuildingClass>(chapter.buildingScript))
        for (const auto& [tierName, tier] : building->tiers)
            for (const auto& [rankName, rank] : tier->ranks)
                addEvents(rank->scoreEvent);
    const std::string statsPage = "__statscreen/";
    // Only pages with the prefix name a statistics screen: "__statscreen/final" follows the screen
    // "final", and any other page is left alone.
    for (const std::string& page : chapter.outroJournalPages)
        if (page.compare(0, statsPage.size(), statsPage) == 0)
            if (auto* screen = find<GameStatsScreenClass>(page.substr(statsPage.size()))) {
                addEvents(screen->finalScoreEvent);
                for (const GameStatsScreenClass::Stat& row : screen->rows) {
                    addEvents(row.medalScoreEvent);
                    addEvents(row.failScoreEvent);
                }
            }
}

void CampaignReach::followLevel(GameLevelClass& level, DataSet& levels)
{
    // Every level has plain cells, and each ends in the tiles of its end.
    addCell("normal");
    addCell("cellonleveldone");
    // The two cells above are added even if the board lookup below fails. A level's private set
    // holds its board, otherwise the chapter's set does (top_ when the chapter has none).
    DataSet* boards = level.privateDataSet ? level.privateDataSet.get() : &levels;
    auto* board = find<GameboardClass>(level.boardId, boards);
    if (!board) {
        problems.push_back("no board " + level.boardId + " for level " + level.levelName);
        return;
    }
    // Only a single pot that is also a side pot brings in "sidecell".
    for (const RefPtr<VSpanInstance>& entry : board->layout)
        if (entry->singlePot && entry->pot.sidePot)
            addCell("sidecell");
    // The level's pools replace the board's pools of the same name. For board {a: P1} and level
    // {a: P2}, only P2 is followed for a.
    std::map<std::string, std::string> pools = board->cellSpawningPools;
    for (const auto& [name, poolClass] : level.cellSpawningPools)
        pools[name] = poolClass;
    for (const auto& [name, poolClass] : pools)
        addPool(poolClass);
    for (const RefPtr<AutoCellSpawnerClass>& spawner : level.autoSpawners)
        for (const std::string& kind : spawner->spawnClasses)
            addCell(kind);
    for (const RefPtr<AutoCellLimiterClass>& limiter : level.cellLimiters)
        addCell(limiter->convertToClass);
    for (const auto& [kind, convertTo] : level.cellCooldownConvertTo)
        addCell(convertTo);
    if (auto* meter = find<PathLengthMeterClass>(level.pathLengthMeterClass))
        for (const PathLengthMeterTier& tier : meter->tiers) {
            addCell(tier.spawnClass);
            addEvents(tier.scoreEvent);
        }
}

void CampaignReach::followCells()
{
    // Cells queued while this loop runs are followed in the same loop. That includes cells from
    // colour rewards, switches, attributes and pools.
    while (!cellQueue_.empty()) {
        const std::string name = cellQueue_.front();
        cellQueue_.pop_front();
        // Cell classes are looked up in top_ only, even for cells reached from a level's private
        // set.
        auto* cell = find<CellClass>(name);
        if (!cell) {
            problems.push_back("no cell class " + name);
            continue;
        }
        for (const auto& [colour, paid] : cell->colourRewards) {
            addReward(paid.reward);
            addReward(paid.extraReward);
            addCell(paid.switchToOnPop);
        }
        // A cell with no frenzy reward of its own pays "frenzyreward".
        addReward(cell->frenzyReward.empty() ? "frenzyreward" : cell->frenzyReward);
        // A pandora opened during a click frenzy pays a star.
        if (cell->type == "pandora")
            addReward("star");
        addCell(cell->switchToOnPop);
        // These attributes name further cells. Missing attributes read as "" and are dropped by
        // addCell.
        for (const char* key : {"spawncell", "rubblecellclass"})
            addCell(cell->attributes.getString(key, ""));
        const std::string contents = cell->attributes.getString("usespawningpoolclass", "");
        if (!contents.empty())
            addPool(contents);
        if (auto* processor = find<UnlockProcessorClass>(cell->unlockProcessor)) {
            addEvents(processor->tallySplat);
            for (const UnlockProcessorClass::TagEvent& tagEvent : processor->tagEvents)
                addEvents(tagEvent.splat);
        }
    }
}

void CampaignReach::followRewards()
{
    while (!rewardQueue_.empty()) {
        const std::string name = rewardQueue_.front();
        rewardQueue_.pop_front();
        // A name is tried as a plain reward first, then as a sequence, then as a random reward.
        // The first match wins, and a name that is none of these is recorded as a problem.
        if (auto* reward = find<CellRewardClass>(name))
            addEvents(reward->scoreEvent);
        else if (auto* sequence = find<CellRewardSequenceClass>(name))
            for (const std::string& child : sequence->sequence)
                addReward(child);
        else if (auto* random = find<CellRewardRandomClass>(name))
            for (const auto& [child, total] : random->rewards.getItems())
                addReward(child);
        else
            problems.push_back("no reward " + name);
    }
}

void CampaignReach::followEvents()
{
    while (!eventQueue_.empty()) {
        const std::string name = eventQueue_.front();
        eventQueue_.pop_front();
        auto* event = find<VornhelmScoringEventClass>(name);
        if (!event)
            continue;  // a splat or a sound
        // Only sub-events are followed by name. Splats and effects add just their kill events, and
        // the list pointer comparison tells the three lists apart.
        for (const auto* list : {&event->subEvents, &event->splats, &event->fx})
            for (const VornhelmScoringEventClass::ItemDesc& item : *list) {
                if (list == &event->subEvents)
                    addEvents(item.name);
                addEvents(item.killEvent);
            }
    }
}

} // namespace testsupport
