// The whole campaign's content, from the built data as loose files and from
// the archive: every name the game looks up by itself resolves (tooltips,
// the character's quotes, events, sounds, effects, cells, path images,
// rewards, music); each kind of cell met in play has its first-meeting
// tooltip and the character's event; the story's levels bring new kinds
// one after another, up to a last level with every kind; the tunes heard
// one after another differ.

#include "music/GameMusicClip.h"
#include "resources/ParticleSystem.h"
#include "resources/Theme.h"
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
#include "source/data/CoinScaleClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/data/GameStringClass.h"
#include "source/data/GameTimerClass.h"
#include "source/data/GameboardClass.h"
#include "source/data/MidasDudeClass.h"
#include "source/data/PathImageClass.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/data/VSpanInstance.h"
#include "source/data/VornhelmAppClass.h"
#include "source/data/VornhelmBuildingClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/data/VornhelmMapClass.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/data/VornhelmTooltipClass.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "tests/support/PoolCellClasses.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Every kind of cell a player meets on the board.
const std::vector<std::string> kKindsMet = {"sidecell", "copperendpoint", "silverendpoint", "goldendpoint",
                                            "timecell", "bonuscell",      "kraken",         "pandora",
                                            "siren",    "spinner",        "starglob",       "acidglob",
                                            "medusa",   "minotaur"};

class CampaignContent : public datatest::GameContent {
protected:
    template <class T>
    T* item(const std::string& name, DataSet* set = nullptr)
    {
        return findDataItemAs<T>(name, set);
    }

    std::string fileText(const std::string& path)
    {
        std::ifstream file(std::string(VH_GAMEDATA_DIR) + "/" + path);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    // The tooltip of that name exists and shows a layout of its own.
    void expectTooltip(const std::string& name, const std::string& where)
    {
        const VornhelmTooltipClass* tooltip = item<VornhelmTooltipClass>(name);
        ASSERT_NE(tooltip, nullptr) << where << ": " << name;
        EXPECT_FALSE(fileText(tooltip->contentLayout).empty()) << where << ": " << tooltip->contentLayout;
    }

    // Each quote of the list names a game string with text; at least one.
    void expectQuotes(const MidasDudeEventClass::Quotes& quotes, const std::string& where)
    {
        EXPECT_FALSE(quotes.getItems().empty()) << where;
        for (const auto& [quote, total] : quotes.getItems()) {
            const GameStringClass* text = item<GameStringClass>(quote->string);
            ASSERT_NE(text, nullptr) << where << ": " << quote->string;
            EXPECT_FALSE(text->text.empty()) << where << ": " << quote->string;
        }
    }

    bool hasEffect(const std::string& name)
    {
        RefPtr<ParticleSystem> system = getCurrentTheme()->getParticleSystem(name);
        return system != nullptr;
    }

    // The cell classes a pool class can drop.
    std::set<std::string> poolKinds(const std::string& poolClassName)
    {
        return testsupport::poolCellClasses(item<CellSpawningPoolClass>(poolClassName));
    }

    // The kinds of cell a level can show: its board's side cells, the
    // meter's endpoints and what its own pools (or its board's) drop.
    std::set<std::string> levelKinds(GameLevelClass& level, DataSet& levels)
    {
        std::set<std::string> kinds;
        DataSet* boards = level.privateDataSet ? level.privateDataSet.get() : &levels;
        GameboardClass* board = item<GameboardClass>(level.boardId, boards);
        EXPECT_NE(board, nullptr) << level.levelName;
        if (!board)
            return kinds;
        for (const RefPtr<VSpanInstance>& entry : board->layout)
            if (entry->singlePot && entry->pot.sidePot)
                kinds.insert("sidecell");
        std::map<std::string, std::string> pools = board->cellSpawningPools;
        for (const auto& [name, poolClass] : level.cellSpawningPools)
            pools[name] = poolClass;
        for (const auto& [name, poolClass] : pools)
            for (const std::string& kind : poolKinds(poolClass))
                kinds.insert(kind);
        for (const PathLengthMeterTier& tier : item<PathLengthMeterClass>(level.pathLengthMeterClass)->tiers)
            kinds.insert(tier.spawnClass);
        kinds.erase("normal");
        return kinds;
    }
};

// What the campaign's games can pay and fire, followed from their levels
// down: the cells each level can show (its board, pools, spawners, limiters
// and meter, and what those cells become or let out), the rewards those
// cells pay and the rewards, sequences and random rewards those name; the
// scoring events of the rewards, the cells' unlock processors, the levels'
// meters, the chapters' buildings and statistics pages, the bonus levels and
// their thingies, the HUD and its timer and frenzy meter, the game's own
// fixed events, and the sub-events of each event reached.
class CampaignReach {
public:
    explicit CampaignReach(DataSet& top) : top_(top) {}

    // Follows every game class of the data.
    void followGames()
    {
        for (const auto& [name, game] : items<VornhelmGameMgrClass>())
            followGame(*game);
        for (const char* event : kGameEvents)
            addEvents(event);
        followCells();
        followRewards();
        followEvents();
    }

    // The names of every item of class T in the data.
    template <class T>
    std::map<std::string, T*> items()
    {
        std::map<std::string, T*> found;
        const std::string prefix = dataClassTypeName<T>() + " / ";
        top_.visitItems(prefix, [&](const std::string& key, IBaseDataItem* item) {
            if (T* typed = dynamic_cast<T*>(item))
                found.emplace(key.substr(prefix.size()), typed);
        });
        return found;
    }

    std::set<std::string> cells;
    std::set<std::string> rewards;
    std::set<std::string> events;
    // Where each level's chain went wrong ("" when it did not).
    std::vector<std::string> problems;

private:
    // The events the game's code fires by their own names.
    static constexpr const char* kGameEvents[] = {
        "perfectclickfrenzy", "perfectclickfrenzyabspos", "jackpot", "postjackpot", "popacoin", "chestlockpop",
        "lostbonuschest",     "bready",                   "bset",    "bgo",         "bonusstatuecoin", "heromodeunlock"};

    template <class T>
    T* find(const std::string& name, DataSet* set = nullptr)
    {
        return dynamic_cast<T*>((set ? *set : top_).findItem(dataItemKey<T>(name)));
    }

    void addEvents(const std::string& list)
    {
        std::vector<std::string> names;
        splitCommaList(list, names);
        for (const std::string& name : names)
            if (events.insert(name).second)
                eventQueue_.push_back(name);
    }
    void addCell(const std::string& name)
    {
        if (!name.empty() && cells.insert(toLowerCopy(name)).second)
            cellQueue_.push_back(toLowerCopy(name));
    }
    void addReward(const std::string& name)
    {
        if (!name.empty() && rewards.insert(toLowerCopy(name)).second)
            rewardQueue_.push_back(toLowerCopy(name));
    }
    void addPool(const std::string& poolClass)
    {
        for (const std::string& kind : testsupport::poolCellClasses(find<CellSpawningPoolClass>(poolClass)))
            addCell(kind);
    }

    void followGame(VornhelmGameMgrClass& game)
    {
        for (const std::string& chapterName : game.chapterProgression) {
            auto* chapter = find<VornhelmChapterClass>(chapterName);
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
            if (auto* timer = hud->gameTimerClass.empty() ? nullptr : find<GameTimerClass>(hud->gameTimerClass)) {
                addEvents(timer->countdownEvent);
                addEvents(timer->superCountdownEvent);
                for (const GameTimerClass::Segment& segment : timer->segments)
                    addEvents(segment.explodeEvent);
            }
        }
        if (auto* meter = find<ClickFrenzyMeterClass>("std"))
            for (const std::string* list :
                 {&meter->starScoreEvent, &meter->overflowStarScoreEvent, &meter->onCellClickScoreEvent,
                  &meter->onCellClickScoreEventMeterFull, &meter->startClickFrenzySplat, &meter->eventOnActive,
                  &meter->eventOnReady, &meter->countdownStarEvent})
                addEvents(*list);
    }

    void followChapter(VornhelmChapterClass& chapter)
    {
        DataSet* levels = chapter.privateLevels ? chapter.privateLevels.get() : &top_;
        for (const std::string& entry : chapter.levelProgression) {
            if (entry == "__bonus")
                continue;
            auto* level = find<GameLevelClass>(entry, levels);
            if (!level) {
                problems.push_back("no level " + entry);
                continue;
            }
            followLevel(*level, *levels);
        }
        if (auto* building = find<VornhelmBuildingClass>(chapter.buildingScript))
            for (const auto& [tierName, tier] : building->tiers)
                for (const auto& [rankName, rank] : tier->ranks)
                    addEvents(rank->scoreEvent);
        const std::string statsPage = "__statscreen/";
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

    void followLevel(GameLevelClass& level, DataSet& levels)
    {
        // Every level has plain cells, and each ends in the tiles of its end.
        addCell("normal");
        addCell("cellonleveldone");
        DataSet* boards = level.privateDataSet ? level.privateDataSet.get() : &levels;
        auto* board = find<GameboardClass>(level.boardId, boards);
        if (!board) {
            problems.push_back("no board " + level.boardId + " for level " + level.levelName);
            return;
        }
        for (const RefPtr<VSpanInstance>& entry : board->layout)
            if (entry->singlePot && entry->pot.sidePot)
                addCell("sidecell");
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

    void followCells()
    {
        while (!cellQueue_.empty()) {
            const std::string name = cellQueue_.front();
            cellQueue_.pop_front();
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
            addReward(cell->frenzyReward.empty() ? "frenzyreward" : cell->frenzyReward);
            // A pandora opened during a click frenzy pays a star.
            if (cell->type == "pandora")
                addReward("star");
            addCell(cell->switchToOnPop);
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

    void followRewards()
    {
        while (!rewardQueue_.empty()) {
            const std::string name = rewardQueue_.front();
            rewardQueue_.pop_front();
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

    void followEvents()
    {
        while (!eventQueue_.empty()) {
            const std::string name = eventQueue_.front();
            eventQueue_.pop_front();
            auto* event = find<VornhelmScoringEventClass>(name);
            if (!event)
                continue;  // a splat or a sound
            for (const auto* list : {&event->subEvents, &event->splats, &event->fx})
                for (const VornhelmScoringEventClass::ItemDesc& item : *list) {
                    if (list == &event->subEvents)
                        addEvents(item.name);
                    addEvents(item.killEvent);
                }
        }
    }

    DataSet& top_;
    std::deque<std::string> cellQueue_;
    std::deque<std::string> rewardQueue_;
    std::deque<std::string> eventQueue_;
};

// A reward or scoring event that no level of the campaign reaches is never
// paid or fired in play: a player (or the computer player) never meets it,
// and its code goes untried on the shipped data.
TEST_P(CampaignContent, EveryRewardAndScoringEventTheDataDefinesIsReachedFromTheCampaign)
{
    RefPtr<DataSet> top = getDataSetStack().getTop();
    ASSERT_TRUE(top);
    CampaignReach reach(*top);
    reach.followGames();
    EXPECT_TRUE(reach.problems.empty()) << testing::PrintToString(reach.problems);
    // The chain reaches the campaign's whole cast.
    for (const std::string& kind : kKindsMet)
        EXPECT_EQ(reach.cells.count(kind), 1u) << kind;

    std::set<std::string> defined;
    for (const auto& [name, reward] : reach.items<CellRewardClass>())
        defined.insert(name);
    for (const auto& [name, sequence] : reach.items<CellRewardSequenceClass>())
        defined.insert(name);
    for (const auto& [name, random] : reach.items<CellRewardRandomClass>())
        defined.insert(name);
    // The visit finds the rewards the data defines (the ones once never paid among them).
    for (const char* name : {"luckycoin", "star", "lightning", "coinshower", "coin_copper"})
        EXPECT_EQ(defined.count(name), 1u) << name;
    for (const std::string& name : defined)
        EXPECT_EQ(reach.rewards.count(name), 1u) << "reward " << name << " is paid in no level";
    std::size_t events = 0;
    for (const auto& [name, event] : reach.items<VornhelmScoringEventClass>()) {
        EXPECT_EQ(reach.events.count(name), 1u) << "scoring event " << name << " is fired in no level";
        ++events;
    }
    EXPECT_GE(events, 30u);
}

TEST_P(CampaignContent, EveryTooltipTheGameNamesExists)
{
    std::vector<std::pair<std::string, std::string>> named = {{"scoremult", "the HUD"},
                                                              {"bonuschesttooltip", "the chest"},
                                                              {"clickfrenzytooltip", "the frenzy"}};
    named.emplace_back(item<ClickFrenzyMeterClass>("std")->tooltip, "the frenzy meter");
    named.emplace_back(item<CoinScaleClass>("std")->coinScaleTooltip, "the coin scale");
    int segmentTips = 0;
    for (const GameTimerClass::Segment& segment : item<GameTimerClass>("std")->segments)
        if (!segment.tooltip.empty()) {
            named.emplace_back(segment.tooltip, "the timer");
            ++segmentTips;
        }
    EXPECT_GT(segmentTips, 0) << "the sun timer explains itself";
    for (const std::string& kind : kKindsMet)
        named.emplace_back(item<CellClass>(kind)->tooltip, kind);
    for (const auto& [name, where] : named)
        expectTooltip(name, where);
}

// The character's states and events that say something each have a line
// with text.
TEST_P(CampaignContent, EveryStateAndEventOfTheCharacterThatSpeaksHasItsLines)
{
    const MidasDudeClass* midas = item<MidasDudeClass>("std");
    ASSERT_NE(midas, nullptr);
    for (const char* state :
         {"normalidle", "bonusidle", "bonuslevelsucceeded", "bonuslevelfailed", "clickfrenzy", "sleep", "gamefailed"}) {
        ASSERT_EQ(midas->states.count(state), 1u) << state;
        expectQuotes(midas->states.at(state)->quotes, state);
    }
    for (const char* event : {"lastcoin", "losechest", "tapchest"}) {
        ASSERT_EQ(midas->events.count(event), 1u) << event;
        expectQuotes(midas->events.at(event)->quotes, event);
    }
}

// Each kind met in play is introduced: a tooltip when it first lands and
// the character's reaction, which has something to show.
TEST_P(CampaignContent, EachKindMetInPlayHasItsTooltipAndTheCharactersEvent)
{
    const MidasDudeClass* midas = item<MidasDudeClass>("std");
    ASSERT_NE(midas, nullptr);
    std::set<std::string> tooltips;
    for (const std::string& kind : kKindsMet) {
        SCOPED_TRACE(kind);
        const CellClass* cell = item<CellClass>(kind);
        ASSERT_NE(cell, nullptr);
        ASSERT_FALSE(cell->tooltip.empty());
        EXPECT_TRUE(tooltips.insert(cell->tooltip).second) << "a hint of its own: " << cell->tooltip;
        expectTooltip(cell->tooltip, kind);
        ASSERT_FALSE(cell->midasSpawnEvent.empty());
        ASSERT_EQ(midas->events.count(cell->midasSpawnEvent), 1u) << cell->midasSpawnEvent;
        const auto& event = midas->events.at(cell->midasSpawnEvent);
        EXPECT_FALSE(event->visuals.getItems().empty() && event->quotes.getItems().empty());
        for (const auto& [quote, total] : event->quotes.getItems())
            EXPECT_NE(item<GameStringClass>(quote->string), nullptr) << quote->string;
    }
}

// The game's own events resolve as scoring events whose sounds, effects and
// splats exist; the sounds, effects, cells, path images, rewards and the
// unlock processor it asks for by name are there.
TEST_P(CampaignContent, EveryEventSoundEffectAndClassTheGameNamesExists)
{
    Theme* theme = getCurrentTheme();
    ASSERT_NE(theme, nullptr);
    const std::string splats = fileText("splats/starter.xml");
    for (const char* event : {"perfectclickfrenzy", "perfectclickfrenzyabspos", "jackpot", "postjackpot", "popacoin",
                              "chestlockpop", "lostbonuschest", "bready", "bset", "bgo", "bonusstatuecoin",
                              "heromodeunlock"}) {
        SCOPED_TRACE(event);
        const VornhelmScoringEventClass* scoring = item<VornhelmScoringEventClass>(event);
        ASSERT_NE(scoring, nullptr);
        EXPECT_FALSE(scoring->sounds.empty() && scoring->fx.empty() && scoring->splats.empty());
        for (const auto& sound : scoring->sounds)
            EXPECT_TRUE(theme->playSound(sound.name, 0.0f)) << sound.name;
        for (const auto& fx : scoring->fx)
            EXPECT_TRUE(hasEffect(fx.name)) << fx.name;
        for (const auto& splat : scoring->splats)
            EXPECT_NE(splats.find("<splat name=\"" + splat.name + "\""), std::string::npos) << splat.name;
    }
    for (const char* sound : {"pathexplode13+", "timerfreezebreak", "gameover", "acidspit", "menuclick",
                              "levelcomplete", "acideat", "spinnercountdown"})
        EXPECT_TRUE(theme->playSound(sound, 0.0f)) << sound;
    for (const char* effect : {"icedebris", "bonusFx", "regCellPop"})
        EXPECT_TRUE(hasEffect(effect)) << effect;
    for (const char* cell : {"normal", "sidecell", "cellonleveldone", "crumblecell", "copperendpoint"})
        EXPECT_NE(item<CellClass>(cell), nullptr) << cell;
    for (const char* image : {"preview", "sparkle"})
        EXPECT_NE(item<PathImageClass>(image), nullptr) << image;
    EXPECT_NE(item<UnlockProcessorClass>("default"), nullptr);
    for (const char* reward : {"frenzyreward", "star"})
        EXPECT_NE(item<CellRewardClass>(reward), nullptr) << reward;
}

// Each level of the story brings a kind not met before and keeps the ones
// met; the story's last level has every kind.
TEST_P(CampaignContent, TheStorysLevelsBringNewKindsUpToALastLevelWithEveryKind)
{
    const VornhelmGameMgrClass* story = item<VornhelmGameMgrClass>("storygame");
    ASSERT_NE(story, nullptr);
    std::vector<std::pair<std::string, std::set<std::string>>> levels;
    for (const std::string& chapterName : story->chapterProgression) {
        VornhelmChapterClass* chapter = item<VornhelmChapterClass>(chapterName);
        ASSERT_NE(chapter, nullptr) << chapterName;
        for (const std::string& levelName : chapter->levelProgression) {
            if (levelName == "__bonus")
                continue;
            GameLevelClass* level = item<GameLevelClass>(levelName, chapter->privateLevels.get());
            ASSERT_NE(level, nullptr) << levelName;
            levels.emplace_back(levelName, levelKinds(*level, *chapter->privateLevels));
        }
    }
    ASSERT_EQ(levels.size(), 6u);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const auto& [before, met] = levels[i - 1];
        const auto& [name, kinds] = levels[i];
        for (const std::string& kind : met)
            EXPECT_EQ(kinds.count(kind), 1u) << name << " keeps " << kind;
        EXPECT_GT(kinds.size(), met.size()) << name << " brings a new kind after " << before;
    }
    EXPECT_EQ(levels.back().second, std::set<std::string>(kKindsMet.begin(), kKindsMet.end()))
        << levels.back().first;
}

// The music of the title, the levels and their hurry-up, the building, the
// in-game menu, the frenzy, the map, the bonus round and the chapters'
// intro and outro: each name exists, and each is a tune of its own.
TEST_P(CampaignContent, EachPlaceHasItsOwnTune)
{
    Theme* theme = getCurrentTheme();
    ASSERT_NE(theme, nullptr);
    VornhelmChapterClass* chapter = item<VornhelmChapterClass>("ch1");
    ASSERT_NE(chapter, nullptr);
    GameLevelClass* level = item<GameLevelClass>("l1b", chapter->privateLevels.get());
    VornhelmChapterClass* hero = item<VornhelmChapterClass>("hero1");
    ASSERT_NE(hero, nullptr);
    GameLevelClass* timed = item<GameLevelClass>("l1b", hero->privateLevels.get());
    ASSERT_TRUE(level && timed);
    const std::map<std::string, std::string> places = {
        {"title", item<VornhelmAppClass>("std")->titleMusic},
        {"level", level->music},
        {"hurry-up", timed->hurryUpMusic},
        {"building", level->buildingMusic},
        {"menu", item<VornhelmGameMgrClass>("storygame")->inGameMenuMusic},
        {"frenzy", item<ClickFrenzyMeterClass>("std")->music},
        {"map", item<VornhelmMapClass>("std")->music},
        {"chapter intro", chapter->introMusic},
        {"chapter outro", chapter->outroMusic},
    };
    std::map<std::string, std::string> placeOfFile;
    for (const auto& [place, name] : places) {
        std::string key;
        GameMusicClip* clip = name.empty() ? nullptr : theme->getMusic(name, key);
        ASSERT_NE(clip, nullptr) << place << ": " << name;
        const auto [at, fresh] = placeOfFile.emplace(clip->getFile(), place);
        EXPECT_TRUE(fresh) << place << " sounds like " << at->second;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, CampaignContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
