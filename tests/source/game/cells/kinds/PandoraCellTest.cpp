// The pandora on a real board: the star it gives in a click frenzy, the box
// that opens into the next entry of its spawning pool, the pool its reward
// colour or its class names and shares between boxes, and the empty box.
#include "source/data/CellSpawningPoolClass.h"
#include "source/game/board/Gameboard.h"
#include "source/game/cells/kinds/CPandoraCell.h"
#include "tests/source/game/cells/kinds/CreatureFixture.h"
#include "tests/support/game/SequenceItems.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class Pandora : public CreatureFixture {
protected:
    void SetUp() override
    {
        pandoraClass = addCreature("pandora", "pandora");
        RefPtr<CellSpawningPoolClass> box = new CellSpawningPoolClass;
        testsupport::addItem(*box, {{"cellclass", "first"}, {"pathclass", "normal"}, {"pathid", "14"}});
        testsupport::addItem(*box, {{"cellclass", "second"}, {"pathclass", "normal"}, {"pathid", "25"}});
        testData->addItem(dataItemKey<CellSpawningPoolClass>("pandorabox"), box);
        addCellClass("first", "normal");
        addCellClass("second", "normal");
        place(0, 0, "pandora");
        place(1, 0, "pandora");
    }

    CPandoraCell* pandoraAt(int column) { return dynamic_cast<CPandoraCell*>(cellAt(column, 0)); }
    // The board's pools but the level's own special pool.
    std::vector<std::string> poolNames()
    {
        std::vector<std::string> names;
        for (const auto& [name, pool] : board->getSpawningPools())
            if (name != levelClass->specialSpawningPool)
                names.push_back(name);
        return names;
    }

    CellClass* pandoraClass = nullptr;
};

TEST_F(Pandora, GivesAStarInAClickFrenzyWithoutOpening)
{
    pandoraClass->attributes.set("usespawningpoolclass", "pandorabox");
    start();
    startFrenzy();
    EXPECT_EQ(pandoraAt(0)->getRewardName(), "star");
    EXPECT_TRUE(poolNames().empty());
    EXPECT_EQ(pandoraAt(0)->getSwitchTargetClass(), "");
}

// Two boxes of one class share the pool made for the first, named after
// the class, the pool class and the reward colour when the colour has a
// reward of its own that names the pool; they draw successive entries.
class SharedBox : public Pandora, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(SharedBox, BoxesOfOneClassShareOnePoolNamedForTheirColourReward)
{
    const auto [colour, pool] = GetParam();
    pandoraClass->attributes.set("usespawningpoolclass", "pandorabox");
    pandoraClass->colourRewards["gold"].attributes.set("usespawningpoolclass", "pandorabox");
    start();
    pandoraAt(0)->startReward(colour);
    pandoraAt(1)->startReward(colour);
    EXPECT_EQ(pandoraAt(0)->getSwitchTargetClass(), "first");
    EXPECT_EQ(pandoraAt(1)->getSwitchTargetClass(), "second");
    EXPECT_EQ(poolNames(), (std::vector<std::string>{pool}));
    EXPECT_EQ(pandoraAt(0)->getContentsPool(), pandoraAt(1)->getContentsPool());
}

INSTANTIATE_TEST_SUITE_P(Colours, SharedBox,
                         ::testing::Values(std::make_pair("gold", "pandora_pandoraboxgold"),
                                           std::make_pair("silver", "pandora_pandorabox")),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(Pandora, ABoxWithoutAPoolOpensEmptyAndGivesNothing)
{
    pandoraClass->switchToOnPop = "first";
    start();
    EXPECT_EQ(pandoraAt(0)->getRewardName(), "__noreward");
    pandoraAt(0)->startReward("gold");
    EXPECT_EQ(pandoraAt(0)->getContentsPool(), nullptr);
    EXPECT_EQ(pandoraAt(0)->getSwitchTargetClass(), "first");
}

} // namespace
