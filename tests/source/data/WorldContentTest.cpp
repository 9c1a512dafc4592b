// The game's campaign data around the levels (config/data/world.xml) loads
// through the "main" list above "baseset" as the game loads it: the unlock
// processor, the bonus level with its thingy script and motion paths, and
// the world maps, with the theme entries they show.

#include "resources/Theme.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/BonusLevelThingySequenceClass.h"
#include "source/data/DataAccess.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameboardClass.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/data/VornhelmBuildingClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmMapClass.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "tests/source/data/GameDataTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class WorldContent : public datatest::GameData {
protected:
    void SetUp() override
    {
        // baseset is pushed first, so main loads above it, in the order the game loads them.
        ASSERT_TRUE(loadAndPush("baseset"));
        ASSERT_TRUE(loadAndPush("main"));
    }
};

TEST_P(WorldContent, TheUnlockProcessorBonusLevelAndMapsLoadWithoutAWarning)
{
    // The log must contain neither word after both lists have loaded.
    for (const char* bad : {"WARNING", "ERROR"})
        EXPECT_EQ(engine().getLog().find(bad), std::string::npos) << engine().getLog();
    const UnlockProcessorClass* unlock = findDataItemAs<UnlockProcessorClass>("default");
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->endpointBonuses, (std::vector<int>{0, 0, 50, 100, 200}));
    ASSERT_EQ(unlock->sparkles.size(), 1u);
    // The sparkle list holds one item, so pick has only that one to return.
    EXPECT_EQ(unlock->sparkles.pick()->fireSound, "sparklefire");
    EXPECT_EQ(unlock->tallySplat, "_path_completed");
    ASSERT_EQ(unlock->tagEvents.size(), 1u);
    EXPECT_EQ(unlock->tagEvents[0].tags, std::set<std::string>{"creature"});
    // The tag event's splat and the tally splat must both name scoring events that exist.
    EXPECT_NE(findDataItemAs<VornhelmScoringEventClass>(unlock->tagEvents[0].splat), nullptr);
    EXPECT_NE(findDataItemAs<VornhelmScoringEventClass>(unlock->tallySplat), nullptr);
    EXPECT_EQ(unlock->lengthPopSounds, (std::map<int, std::string>{{3, "pop3"}, {5, "pop5"}, {8, "pop8"}}));

    const BonusLevelClass* bonus = findDataItemAs<BonusLevelClass>("bonus1");
    ASSERT_NE(bonus, nullptr);
    const BonusLevelThingySequenceClass* sequence =
        findDataItemAs<BonusLevelThingySequenceClass>(bonus->bonusLevelSequence);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->thingyDefs.size(), 4u);
    // Every event at every time must name one of the sequence's defined thingies.
    for (const auto& [time, events] : sequence->events)
        for (const auto& event : events)
            EXPECT_EQ(sequence->thingyDefs.count(event->thingy), 1u) << event->thingy;

    const VornhelmMapClass* map = findDataItemAs<VornhelmMapClass>("std");
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->spline, nullptr);
    EXPECT_EQ(map->chapterKeypoints.at(true).at("ch1"), "ch1");
    EXPECT_EQ(map->chapterKeypoints.at(false).at("hero2"), "ch2");
    // The rounds raise the ranks of the map's one statue in play order.
    EXPECT_EQ(map->bonusLevelStatueAttach.at("bonus1"), "statue_0");
    EXPECT_EQ(map->bonusLevelStatueAttach.at("bonus2"), "statue_1");
    const VornhelmMapClass* select = findDataItemAs<VornhelmMapClass>("chapterselect");
    ASSERT_NE(select, nullptr);
    // The chapter select map uses the same path object as "std".
    EXPECT_EQ(select->spline, map->spline);
    EXPECT_TRUE(select->allowBuildingSelect);
}

TEST_P(WorldContent, TheThemeHasWhatTheyShowAndPlay)
{
    // Collects the names of every image the bonus round, its thingies and the sparkles use.
    std::set<std::string> images;
    const BonusLevelClass* bonus = findDataItemAs<BonusLevelClass>("bonus1");
    ASSERT_NE(bonus, nullptr);
    images.insert({bonus->thingyImg, bonus->goldThingyImg});
    for (const auto& [name, thingy] : findDataItemAs<BonusLevelThingySequenceClass>("bonus1seq")->thingyDefs)
        images.insert(thingy->img);
    for (const auto& [sparkle, total] : findDataItemAs<UnlockProcessorClass>("default")->sparkles.getItems())
        images.insert(sparkle->img);
    // Surfaces need a display; the entries are looked for in the theme file.
    std::ifstream file(std::string(VH_GAMEDATA_DIR) + "/config/themes/base.xml");
    const std::string themeText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(themeText.empty());
    for (const std::string& image : images)
        EXPECT_NE(themeText.find("name=\"" + image + "\""), std::string::npos) << image;
    EXPECT_NE(themeText.find("name=\"" + bonus->potFx + "\""), std::string::npos);

    Theme* theme = getCurrentTheme();
    ASSERT_NE(theme, nullptr);
    const VornhelmMapClass* map = findDataItemAs<VornhelmMapClass>("std");
    // Each sound must play through the current theme, and playSound returns true for it.
    for (const std::string& sound : {bonus->perfectSound, bonus->failSound, map->buildingSound, map->walkingSound,
                                     map->buildingRevealedSound})
        EXPECT_TRUE(theme->playSound(sound, 0.0f)) << sound;
    // What the unlock processor plays and its sparkles show and fire.
    const UnlockProcessorClass* unlock = findDataItemAs<UnlockProcessorClass>("default");
    // A set keeps each sound name once, however many lists name it.
    std::set<std::string> sounds(unlock->previewSounds.begin(), unlock->previewSounds.end());
    sounds.insert(unlock->pathLockedInSounds.begin(), unlock->pathLockedInSounds.end());
    sounds.insert(unlock->rewardSounds.begin(), unlock->rewardSounds.end());
    for (const auto& [length, sound] : unlock->lengthPopSounds)
        sounds.insert(sound);
    for (const auto& [sparkle, total] : unlock->sparkles.getItems()) {
        sounds.insert(sparkle->fireSound);
        // A sparkle's fx must appear as a particleEffect entry in the theme file.
        EXPECT_NE(themeText.find("particleEffect name=\"" + sparkle->fx + "\""), std::string::npos) << sparkle->fx;
    }
    for (const std::string& sound : sounds)
        EXPECT_TRUE(theme->playSound(sound, 0.0f)) << sound;
}

TEST_P(WorldContent, ChaptersTheirLevelsAndBuildingsLoad)
{
    for (const char* bad : {"WARNING", "ERROR"})
        EXPECT_EQ(engine().getLog().find(bad), std::string::npos) << engine().getLog();
    // The two plain chapters and the two hero chapters.
    for (const char* name : {"ch1", "ch2", "hero1", "hero2"}) {
        VornhelmChapterClass* chapter = findDataItemAs<VornhelmChapterClass>(name);
        ASSERT_NE(chapter, nullptr) << name;
        ASSERT_NE(chapter->privateLevels, nullptr) << name;
        for (const std::string& levelName : chapter->levelProgression) {
            // "__bonus" marks a bonus slot, not a level, so it is not looked up.
            if (levelName == "__bonus")
                continue;
            GameLevelClass* level = findDataItemAs<GameLevelClass>(levelName, chapter->privateLevels.get());
            ASSERT_NE(level, nullptr) << name << " " << levelName;
            // Only the chapters whose names start with 'h' have timed levels.
            EXPECT_EQ(level->isTimed(), name[0] == 'h') << name << " " << levelName;
            // The chest holds jackpots through about the networks a level
            // takes, and a chest kept pays a bonus.
            EXPECT_EQ(level->jackpotTarget, 10) << levelName;
            EXPECT_GT(level->jackpotBonus, 0) << levelName;
            // A level with its own data set looks up its board there, and otherwise in the
            // chapter's private levels.
            DataSet* boards = level->privateDataSet ? level->privateDataSet.get() : chapter->privateLevels.get();
            GameboardClass* board = findDataItemAs<GameboardClass>(level->boardId, boards);
            ASSERT_NE(board, nullptr) << levelName;
            EXPECT_EQ(board->cellSpawningPools.count("__default"), 1u);
            EXPECT_EQ(board->cellSpawningPools.count("special"), 1u);
        }
    }
    EXPECT_EQ(findDataItemAs<VornhelmChapterClass>("hero1")->mapKeypoint, "ch1");
    for (const char* name : {"ch1b", "ch2b"}) {
        const VornhelmBuildingClass* building = findDataItemAs<VornhelmBuildingClass>(name);
        ASSERT_NE(building, nullptr) << name;
        // Three levels plus the bonus slot's statue give 4 tiers.
        EXPECT_EQ(building->tiers.size(), 4u) << "a tier per level and the bonus slot's statue";
    }
}

// Every bonus round funds the bonus tier; the chapter's bonus slot turns it
// into one of the tier's statues ("maxbonustatues" of them, by the slot's
// place in the chapter), which a statue raises only with coins, the bounds it
// throws them from and the rank "__default" it shows. Each building has
// exactly one statue per bonus slot of its chapters: a statue no slot reaches
// would never stand.
TEST_P(WorldContent, EveryBonusRoundsTierIsABonusTierWithAStatueForEverySlot)
{
    std::set<std::string> roundTiers;
    // Every round must name the same tier, so the set must end up with exactly one name.
    for (const char* round : {"bonus1", "bonus2"}) {
        const BonusLevelClass* bonus = findDataItemAs<BonusLevelClass>(round);
        ASSERT_NE(bonus, nullptr) << round;
        roundTiers.insert(bonus->buildingTierName);
    }
    ASSERT_EQ(roundTiers.size(), 1u) << "the rounds fund the same tier";
    const std::string tierName = *roundTiers.begin();
    std::map<std::string, int> slots;  // building -> the most bonus slots of a chapter of it
    for (const char* name : {"ch1", "ch2", "hero1", "hero2"}) {
        const VornhelmChapterClass* chapter = findDataItemAs<VornhelmChapterClass>(name);
        ASSERT_NE(chapter, nullptr) << name;
        // The number of "__bonus" entries is the number of bonus slots in the chapter.
        const int count = static_cast<int>(
            std::count(chapter->levelProgression.begin(), chapter->levelProgression.end(), "__bonus"));
        // Chapters that share a building keep the largest slot count among them.
        slots[chapter->buildingScript] = std::max(slots[chapter->buildingScript], count);
    }
    EXPECT_EQ(slots, (std::map<std::string, int>{{"ch1b", 1}, {"ch2b", 1}}));
    for (const auto& [name, slotCount] : slots) {
        const VornhelmBuildingClass* building = findDataItemAs<VornhelmBuildingClass>(name);
        ASSERT_NE(building, nullptr) << name;
        EXPECT_EQ(building->bonusTiers, std::set<std::string>{tierName}) << name;
        // The bonus tier itself is not a tier of the building, only its numbered statues are.
        EXPECT_EQ(building->tiers.count(tierName), 0u) << "only its statues are tiers";
        ASSERT_EQ(building->maxBonusStatues, slotCount) << name << ": one statue per slot";
        std::set<std::string> statues;
        for (const auto& [tier, tierClass] : building->tiers)
            if (tier.rfind(tierName + "_", 0) == 0)
                statues.insert(tier);
        std::set<std::string> reached;
        // Slots 0 to slotCount-1 reach the statues "T_0", "T_1" and so on.
        for (int slot = 0; slot < slotCount; ++slot)
            reached.insert(tierName + "_" + std::to_string(slot));
        EXPECT_EQ(statues, reached) << name << ": every statue reached by a slot, every slot's statue there";
        for (const std::string& statue : reached) {
            ASSERT_EQ(building->tiers.count(statue), 1u) << name << " " << statue;
            const VornhelmBuildingTierClass& tier = *building->tiers.at(statue);
            EXPECT_GT(tier.bonusCoins, 0) << name << " " << statue;
            EXPECT_FALSE(tier.boundsComponent.empty()) << name << " " << statue;
            ASSERT_EQ(tier.ranks.count("__default"), 1u) << name << " " << statue;
            // A statue's default rank shows just the component named after the statue.
            EXPECT_EQ(tier.ranks.at("__default")->mainComponents, std::set<std::string>{statue});
        }
    }
}

// Runs only with the loose files source, and sourceName gives the instance its name.
INSTANTIATE_TEST_SUITE_P(Sources, WorldContent, ::testing::Values(datatest::Source::LOOSE_FILES),
                         datatest::sourceName);

} // namespace
