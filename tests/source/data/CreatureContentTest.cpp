// The game's creature cells (config/data/cells.xml, board.xml) as the game
// loads them: each is of its kind with its tuning, shows a layer for every
// condition it sets, plays a sound for every event, finds its images,
// effects and sounds in the theme, and the pools that drop creatures and
// fill the pandora name cells that exist.
#include "engine/Params.h"
#include "engine/StringUtil.h"
#include "resources/Theme.h"
#include "source/data/CellClass.h"
#include "source/data/CellSoundEvent.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/ParamSequenceEntryBase.h"
#include "tests/source/data/GameDataTest.h"
#include "tests/support/PoolCellClasses.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixture over datatest::GameData; each test runs once per data source named at the instantiation
// at the end of the file.
class CreatureContent : public datatest::GameData {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp skips the test body if a load fails, so every lookup below may assume
        // both sets are pushed, "main" above "baseset".
        ASSERT_TRUE(loadAndPush("baseset"));
        ASSERT_TRUE(loadAndPush("main"));
    }

    CellClass* cell(const std::string& name)
    {
        // The guard silences the data-access report for this lookup, so a missing or wrongly typed
        // cell comes back as null and the caller's ASSERT_NE names it.
        DataErrorSuppression quiet;
        return findDataItemAs<CellClass>(name);
    }
    // Every cell class the pool can give.
    std::set<std::string> poolClasses(const std::string& pool)
    {
        // This lookup has no suppression guard, unlike cell(), so an absent pool raises the
        // data-access report.
        return testsupport::poolCellClasses(findDataItemAs<CellSpawningPoolClass>(pool));
    }
};

TEST_P(CreatureContent, EachCreatureIsOfItsKindWithItsTuning)
{
    // Each creature's type string must equal its class name, its path tags must be exactly
    // {"creature"}, and its explicit path id must not be "invalid".
    for (const char* kind : {"kraken", "medusa", "minotaur", "pandora"}) {
        const CellClass* creature = cell(kind);
        ASSERT_NE(creature, nullptr) << kind;
        EXPECT_EQ(creature->type, kind);
        EXPECT_EQ(creature->pathTags, std::set<std::string>{"creature"}) << kind;
        EXPECT_NE(creature->explicitPathId, "invalid") << kind;
    }
    // Without damping and a strong pull a coin would never reach the kraken.
    EXPECT_EQ(cell("kraken")->attributes.getFloat("velocitydampmult", 0.0f), 3.0f);
    EXPECT_EQ(cell("kraken")->attributes.getFloat("coinaccel", 0.0f), 2000.0f);
    // With the empty default, a medusa that doesn't write spawncell fails the next check.
    const std::string stone = cell("medusa")->attributes.getString("spawncell", "");
    EXPECT_EQ(stone, "stonecell");
    // ASSERT, not EXPECT, because the next two lines dereference the stone cell.
    ASSERT_NE(cell(stone), nullptr);
    EXPECT_EQ(cell(stone)->type, "normal");
    EXPECT_TRUE(cell(stone)->canHostPaths);
    // The medusa's victims: cells that may be switched.
    EXPECT_TRUE(cell("normal")->cellSwitchAllowed);
    // With this default, a minotaur that doesn't write rubblecellclass has "crumblecell" checked
    // instead.
    const std::string rubble = cell("minotaur")->attributes.getString("rubblecellclass", "crumblecell");
    ASSERT_NE(cell(rubble), nullptr);
    EXPECT_TRUE(cell(rubble)->canHostPaths);
    // This pool name is the one the last test requires to exist and to give only real cells.
    EXPECT_EQ(cell("pandora")->attributes.getString("usespawningpoolclass", ""), "pandorabox");
}

TEST_P(CreatureContent, EveryConditionShowsALayerAndEveryEventPlaysASound)
{
    // Conditions must each appear in some layer's view groups; events must each key at least one
    // entry in the cell's sounds.
    const struct {
        const char* cell;
        std::vector<std::string> conditions;
        std::vector<std::string> events;
    } rows[] = {
        {"normal", {"beingzapped"}, {"medusazapped", "minotaurcrushedme"}},
        {"kraken", {"swirly", "coinchomp"}, {}},
        {"medusa", {"abouttozap", "zapping"}, {"medusaabouttozap", "medusazap"}},
        {"minotaur", {"abouttocrush", "crushing"}, {"minotaurabouttocrush"}},
        {"pandora", {}, {}},
        {"stonecell", {}, {}},
        {"crumblecell", {}, {}},
    };
    Theme* theme = getCurrentTheme();
    ASSERT_NE(theme, nullptr);
    for (const auto& row : rows) {
        const CellClass* c = cell(row.cell);
        ASSERT_NE(c, nullptr) << row.cell;
        // The union of every layer's view groups, so a condition passes if any one layer lists it.
        std::set<std::string> shown;
        for (const auto& [name, layer] : c->layers)
            shown.insert(layer->viewGroups.begin(), layer->viewGroups.end());
        for (const std::string& condition : row.conditions)
            EXPECT_EQ(shown.count(condition), 1u) << row.cell << " " << condition;
        std::vector<std::string> events = row.events;
        // Every row but "normal" must also carry the seven shared events. For "medusa" that makes
        // nine required events: its own two plus these seven.
        if (std::string(row.cell) != "normal")
            events.insert(events.end(), {"onreward", "sparkleentered", "sparklecrossed", "sparkleexited",
                                         "switchfrom", "switchto", "fastswitchto"});
        for (const std::string& event : events)
            EXPECT_EQ(c->sounds.count(event), 1u) << row.cell << " " << event;
        // This loop covers every registered sound, including events not named in the row, and each
        // must make the theme's playSound return true.
        for (const auto& [event, sounds] : c->sounds)
            for (const RefPtr<CellSoundEvent>& sound : sounds)
                EXPECT_TRUE(theme->playSound(sound->sound, 0.0f)) << row.cell << " " << event;
    }
}

TEST_P(CreatureContent, TheThemeHasTheCreaturesLooksEffectsAndSounds)
{
    // The theme is read as raw text and checked by text search, not parsed.
    std::ifstream file(std::string(VH_GAMEDATA_DIR) + "/config/themes/base.xml");
    const std::string themeText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that failed to open reads as empty and stops the test here. Without this, every
    // search below would fail with npos and hide the real cause.
    ASSERT_FALSE(themeText.empty());
    for (const char* name : {"kraken", "medusa", "minotaur", "pandora", "stonecell", "crumblecell", "normal"}) {
        for (const auto& [layerName, layer] : cell(name)->layers) {
            // Layers without a resource are skipped; only named resources must appear in the
            // theme.
            if (!layer->resource.empty()) {
                // The search is for the quoted attribute value, so a resource named "kraken" isn't
                // satisfied by a theme entry "kraken2".
                EXPECT_NE(themeText.find("name=\"" + layer->resource + "\""), std::string::npos)
                    << name << " " << layer->resource;
            }
        }
    }
    // If the kraken doesn't write chompfx, the search falls back to "bonusFx".
    std::vector<std::string> effects = {cell("kraken")->attributes.getString("chompfx", "bonusFx"),
                                        cell("medusa")->attributes.getString("eyefx", "")};
    for (const std::string& effect : effects)
        EXPECT_NE(themeText.find("particleEffect name=\"" + effect + "\""), std::string::npos) << effect;
    std::vector<std::string> sounds;
    splitCommaList(cell("minotaur")->attributes.getString("crushsounds", ""), sounds);
    // An absent crushsounds attribute splits to nothing and fails here, rather than passing the
    // loop vacuously.
    EXPECT_FALSE(sounds.empty());
    for (const std::string& sound : sounds)
        EXPECT_TRUE(getCurrentTheme()->playSound(sound, 0.0f)) << sound;
}

TEST_P(CreatureContent, ThePoolsDropCreaturesAndFillTheBoxWithCellsThatExist)
{
    // The specials pool must be able to give all four creatures.
    const std::set<std::string> specials = poolClasses("specials");
    for (const char* creature : {"kraken", "medusa", "minotaur", "pandora"})
        EXPECT_EQ(specials.count(creature), 1u) << creature;
    const std::set<std::string> box = poolClasses("pandorabox");
    // An empty box would pass the loop below vacuously, so emptiness fails first.
    EXPECT_FALSE(box.empty());
    for (const std::string& name : box)
        EXPECT_NE(cell(name), nullptr) << name;
}

// One instance only, reading loose files; sourceName turns the source into the instance's name.
INSTANTIATE_TEST_SUITE_P(Sources, CreatureContent, ::testing::Values(datatest::Source::LOOSE_FILES),
                         datatest::sourceName);

} // namespace
