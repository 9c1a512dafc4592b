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
#include "source/data/CellClass.h"
#include "source/data/CellRewardClass.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameStringClass.h"
#include "source/data/GameTimerClass.h"
#include "source/data/GameboardClass.h"
#include "source/data/MidasDudeClass.h"
#include "source/data/PathImageClass.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/data/VSpanInstance.h"
#include "source/data/VornhelmAppClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmMapClass.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/data/VornhelmTooltipClass.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "tests/support/PoolCellClasses.h"
#include "tests/support/game/CampaignReach.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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

// A reward or scoring event that no level of the campaign reaches is never
// paid or fired in play: a player (or the computer player) never meets it,
// and its code goes untried on the shipped data.
TEST_P(CampaignContent, EveryRewardAndScoringEventTheDataDefinesIsReachedFromTheCampaign)
{
    RefPtr<DataSet> top = getDataSetStack().getTop();
    ASSERT_TRUE(top);
    testsupport::CampaignReach reach(*top);
    reach.followGames();
    EXPECT_TRUE(reach.problems.empty()) << testing::PrintToString(reach.problems);
    // The chain reaches the campaign's whole cast.
    for (const std::string& kind : kKindsMet)
        EXPECT_EQ(reach.cells.count(kind), 1u) << kind;

    const std::set<std::string> defined = reach.definedRewards();
    // The visit finds the rewards the data defines (the ones once never paid among them).
    for (const char* name : {"luckycoin", "star", "lightning", "coinshower", "coin_copper"})
        EXPECT_EQ(defined.count(name), 1u) << name;
    for (const std::string& name : defined)
        EXPECT_EQ(reach.rewards.count(name), 1u) << "reward " << name << " is paid in no level";
    const std::set<std::string> events = reach.definedEvents();
    for (const std::string& name : events)
        EXPECT_EQ(reach.events.count(name), 1u) << "scoring event " << name << " is fired in no level";
    EXPECT_GE(events.size(), 30u);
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
