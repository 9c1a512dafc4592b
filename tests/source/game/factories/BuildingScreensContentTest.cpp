// The chapters' buildings, from the built data as loose files and from the
// archive: every chapter names a building whose layout builds without a
// complaint, holds "mainoffset" and "compositeattach" in one group, its
// darken rectangle and an item for every piece its script drives; every
// tier a level funds is there with a rank for each rank the level prices,
// on a zone of its coin meter; the bonus tier has a statue per variant with
// coins and a basin to throw them from; and every sound, effect, scoring
// event and piece of music the buildings and their levels name exists.

#include "resources/ParticleSystem.h"
#include "resources/Theme.h"
#include "source/data/DataAccess.h"
#include "source/data/GameLevelClass.h"
#include "source/data/VornhelmBuildingClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "tests/support/RealSurfaceEngine.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "ui/GenericScreen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Checks each of the four chapters' buildings, reached through the chapter's buildingScript,
// against the screen its layout builds on the application's theme and against the levels, games
// and theme resources that refer to it. piecesOf flattens every component description of a
// building into one labelled list, which the layout, hiding and sound and effect checks all share.
// Each test runs once per data source given by the instantiation at the end. The layout test also
// requires that building the screens logged no problem.
const char* const kChapters[] = {"ch1", "ch2", "hero1", "hero2"};

// Every component description of a building, with where it stands.
struct Piece {
    // A borrowed pointer taken with get() from the building's group; it is valid only while the
    // building it came from lives.
    const VornhelmBuildingComponentDesc* desc;
    // Labels the group: "root", "timepct N", or the tier name followed by the group's or rank's
    // name. It appears in failure messages, and the hiding check treats "root" specially.
    std::string where;
};

// Order is root first, then each time tier, then for each tier its six groups followed by its
// ranks. For example, root {a}, a time tier at 50 holding {b} and tier "t" with rank "r" holding
// {c} give a/root, b/timepct 50, c/t r. A component named in two groups appears twice.
std::vector<Piece> piecesOf(const VornhelmBuildingClass& building)
{
    std::vector<Piece> pieces;
    auto add = [&pieces](const VornhelmBuildingClass::Components& group, const std::string& where) {
        for (const auto& desc : group)
            pieces.push_back({desc.get(), where});
    };
    add(building.components, "root");
    for (const auto& [pct, group] : building.timeTiers)
        add(group, "timepct " + std::to_string(pct));
    for (const auto& [name, tier] : building.tiers) {
        add(tier->fullTierComponents, name + " fulltier");
        add(tier->preDelayComponents, name + " predelay");
        add(tier->rankCommonComponents, name + " rankcommon");
        add(tier->postDelayComponents, name + " postdelay");
        add(tier->finishComponents, name + " finish");
        add(tier->postFinishComponents, name + " postfinish");
        for (const auto& [rankName, rank] : tier->ranks)
            add(rank->components, name + " " + rankName);
    }
    return pieces;
}

class BuildingScreensContent : public datatest::GameContent {
protected:
    // Null when either the chapter or the building it names is missing; every caller asserts on
    // the result before using it.
    const VornhelmBuildingClass* buildingOf(const char* chapterName)
    {
        const VornhelmChapterClass* chapter = findDataItemAs<VornhelmChapterClass>(chapterName);
        if (!chapter)
            return nullptr;
        return findDataItemAs<VornhelmBuildingClass>(chapter->buildingScript);
    }
};

TEST_P(BuildingScreensContent, EveryChaptersBuildingLayoutHoldsItsAnchorsDarkenRectAndEveryPieceItDrives)
{
    for (const char* chapterName : kChapters) {
        const VornhelmBuildingClass* building = buildingOf(chapterName);
        ASSERT_TRUE(building) << chapterName;
        RefPtr<GenericScreen> screen = new GenericScreen(building->layout, app.theme);
        engine::Component* mainOffset = screen->findComponent("mainoffset", false);
        engine::Component* compositeAttach = screen->findComponent("compositeattach", false);
        ASSERT_TRUE(mainOffset && compositeAttach) << chapterName;
        // Equal parents make the two anchors siblings inside one group.
        EXPECT_EQ(mainOffset->getParent(), compositeAttach->getParent()) << chapterName;
        // An empty name is rejected first, so the lookup below always searches for a real name.
        ASSERT_FALSE(building->darkenRect.empty()) << chapterName;
        EXPECT_TRUE(screen->findComponent(building->darkenRect, false)) << chapterName;

        for (const Piece& piece : piecesOf(*building))
            EXPECT_TRUE(screen->findComponent(piece.desc->componentName, false))
                << chapterName << " " << piece.where << " " << piece.desc->componentName;
        // Anti-components are plain names rather than descriptions, so piecesOf does not list them
        // and they are checked here on their own.
        for (const auto& [name, tier] : building->tiers)
            for (const auto& [rankName, rank] : tier->ranks)
                for (const std::string& anti : rank->antiComponents)
                    EXPECT_TRUE(screen->findComponent(anti, false)) << chapterName << " " << name << " " << anti;
        // Only what the building shows from the start is not hidden at build.
        for (const Piece& piece : piecesOf(*building)) {
            // Every piece outside the root group must be listed in hiddenAtStart; root pieces are
            // not checked either way.
            if (piece.where != "root") {
                EXPECT_EQ(building->hiddenAtStart.count(piece.desc->componentName), 1u)
                    << chapterName << " " << piece.desc->componentName;
            }
        }
    }
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

TEST_P(BuildingScreensContent, EveryTierALevelFundsHasARankOnTheMeterForEachRankTheLevelPrices)
{
    for (const char* chapterName : kChapters) {
        VornhelmChapterClass* chapter = findDataItemAs<VornhelmChapterClass>(chapterName);
        ASSERT_TRUE(chapter) << chapterName;
        const VornhelmBuildingClass* building = buildingOf(chapterName);
        ASSERT_TRUE(building) << chapterName;
        int levels = 0;
        for (const std::string& levelName : chapter->levelProgression) {
            // "__bonus" marks the bonus round's slot in the progression, not a level in
            // privateLevels, so it is skipped and not counted.
            if (levelName == "__bonus")
                continue;
            ++levels;
            // Levels are looked up in the chapter's private set, not in the top data set.
            GameLevelClass* level = findDataItemAs<GameLevelClass>(levelName, chapter->privateLevels.get());
            ASSERT_TRUE(level) << levelName;
            const std::string where = std::string(chapterName) + " " + levelName;
            const auto tier = building->tiers.find(level->buildingTierName);
            ASSERT_NE(tier, building->tiers.end()) << where << " funds " << level->buildingTierName;
            // Both cost and zone tables are keyed by the untimed flag, so a level must price its
            // ranks for the timed and the untimed mode alike.
            for (const bool untimed : {false, true}) {
                const auto costs = level->buildingCosts.find(untimed);
                const auto zones = level->meterZones.find(untimed);
                ASSERT_NE(costs, level->buildingCosts.end()) << where;
                ASSERT_NE(zones, level->meterZones.end()) << where;
                for (const auto& [rankName, cost] : costs->second) {
                    const auto rank = tier->second->ranks.find(rankName);
                    ASSERT_NE(rank, tier->second->ranks.end()) << where << " " << rankName;
                    EXPECT_EQ(zones->second.count(rank->second->meterZone), 1u) << where << " " << rankName;
                    EXPECT_FALSE(rank->second->mainComponents.empty()) << where << " " << rankName;
                }
                // Together with every priced rank being found, equal sizes mean no rank of the
                // tier goes unpriced; for ranks {bronze, silver, gold} and costs {bronze, gold}
                // this fails as 2 against 3.
                EXPECT_EQ(costs->second.size(), tier->second->ranks.size()) << where;
            }
        }
        // Each chapter must hold exactly three non-bonus levels.
        EXPECT_EQ(levels, 3) << chapterName;
        // The best finish of every tier earns the chapter's highest wreath.
        ASSERT_FALSE(chapter->wreathThresholds.empty()) << chapterName;
        // The building's total world points must equal the last of the chapter's wreath
        // thresholds.
        EXPECT_EQ(building->totalWorldPoints, *chapter->wreathThresholds.rbegin()) << chapterName;
    }
}

TEST_P(BuildingScreensContent, TheBonusTierHasAStatueWithCoinsAndABasinForEveryVariant)
{
    for (const char* chapterName : kChapters) {
        const VornhelmBuildingClass* building = buildingOf(chapterName);
        ASSERT_TRUE(building) << chapterName;
        RefPtr<GenericScreen> screen = new GenericScreen(building->layout, app.theme);
        // One statue for the chapter's one bonus slot, whichever round it plays.
        EXPECT_EQ(building->maxBonusStatues, 1) << chapterName;
        ASSERT_EQ(building->bonusTiers, (std::set<std::string>{"statue"})) << chapterName;
        // With maxBonusStatues asserted as 1, the loop checks only "statue_0".
        for (int variant = 0; variant < building->maxBonusStatues; ++variant) {
            const std::string name = "statue_" + std::to_string(variant);
            const auto tier = building->tiers.find(name);
            ASSERT_NE(tier, building->tiers.end()) << chapterName << " " << name;
            EXPECT_GT(tier->second->bonusCoins, 0) << chapterName << " " << name;
            EXPECT_GT(tier->second->coinsPerSecond, 0.0f) << chapterName << " " << name;
            engine::Component* basin = screen->findComponent(tier->second->boundsComponent, false);
            ASSERT_TRUE(basin) << chapterName << " " << name;
            // Bounds are refreshed before they are read, so the basin's area reflects the built
            // layout; an empty area fails.
            basin->updateBounds();
            EXPECT_FALSE(basin->getBounds().isEmpty()) << chapterName << " " << name;
            // A statue is raised with its "__default" rank's pieces.
            EXPECT_EQ(tier->second->ranks.count("__default"), 1u) << chapterName << " " << name;
        }
    }
}

TEST_P(BuildingScreensContent, TheSoundsEffectsEventsAndMusicTheBuildingsNameExist)
{
    // Output argument for getMusic; its value is not checked.
    std::string key;
    for (const char* chapterName : kChapters) {
        const VornhelmBuildingClass* building = buildingOf(chapterName);
        ASSERT_TRUE(building) << chapterName;
        // The set starts from the completion sounds and drops duplicates, so each distinct sound
        // is played once per chapter.
        std::set<std::string> sounds = building->buildingCompleteSounds;
        std::set<std::string> effects;
        for (const Piece& piece : piecesOf(*building)) {
            // An empty name means the piece has no such sound and is skipped; effects below follow
            // the same rule.
            for (const std::string* sound : {&piece.desc->spawnSound, &piece.desc->timedSound, &piece.desc->endSound})
                if (!sound->empty())
                    sounds.insert(*sound);
            for (const std::string* effect : {&piece.desc->spawnFx, &piece.desc->timedFx, &piece.desc->endFx})
                if (!effect->empty())
                    effects.insert(*effect);
        }
        for (const auto& [name, tier] : building->tiers) {
            for (const auto& [rankName, rank] : tier->ranks) {
                if (!rank->startSound.empty())
                    sounds.insert(rank->startSound);
                if (!rank->scoreEvent.empty()) {
                    EXPECT_TRUE(findDataItemAs<VornhelmScoringEventClass>(rank->scoreEvent))
                        << chapterName << " " << name << " " << rank->scoreEvent;
                }
            }
        }
        // Both names must turn up from some source: completion sounds, pieces or ranks.
        EXPECT_TRUE(sounds.count("stonethud") && sounds.count("chisel")) << chapterName;
        for (const std::string& sound : sounds)
            EXPECT_TRUE(app.theme->playSound(sound)) << chapterName << " " << sound;
        for (const std::string& effect : effects) {
            RefPtr<ParticleSystem> system = app.theme->getParticleSystem(effect);
            EXPECT_TRUE(system) << chapterName << " " << effect;
        }

        VornhelmChapterClass* chapter = findDataItemAs<VornhelmChapterClass>(chapterName);
        for (const std::string& levelName : chapter->levelProgression) {
            if (levelName == "__bonus")
                continue;
            GameLevelClass* level = findDataItemAs<GameLevelClass>(levelName, chapter->privateLevels.get());
            ASSERT_TRUE(level) << levelName;
            EXPECT_EQ(level->buildingMusic, "building") << chapterName << " " << levelName;
        }
    }
    // Checked once after the loop, because every level must name the same "building" tune.
    EXPECT_TRUE(app.theme->getMusic("building", key));
    // The statues' coins.
    EXPECT_TRUE(findDataItemAs<VornhelmScoringEventClass>("bonusstatuecoin"));
}

// The map's world completion divides by the game's available points: every
// building at its best makes 100%.
TEST_P(BuildingScreensContent, EachGameOffersTheWorldPointsItsBuildingsHold)
{
    // Each game sums the world points of the chapters it plays, in its chapterProgression.
    for (const char* gameName : {"storygame", "herogame"}) {
        const VornhelmGameMgrClass* game = findDataItemAs<VornhelmGameMgrClass>(gameName);
        ASSERT_TRUE(game) << gameName;
        int sum = 0;
        for (const std::string& chapterName : game->chapterProgression) {
            const VornhelmBuildingClass* building = buildingOf(chapterName.c_str());
            ASSERT_TRUE(building) << chapterName;
            sum += building->totalWorldPoints;
        }
        EXPECT_GT(sum, 0) << gameName;
        // A game whose chapters add up to zero already fails above, so an empty progression cannot
        // pass by matching a zero total.
        EXPECT_EQ(game->totalWorldPointsAvailable, sum) << gameName;
    }
}

// Every TEST_P in the suite runs once per source, and sourceName gives each instance its readable
// name.
INSTANTIATE_TEST_SUITE_P(Sources, BuildingScreensContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
