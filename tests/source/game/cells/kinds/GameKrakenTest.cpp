// The game's own kraken, tuned by the game's data: a coin thrown 300 px
// from it spirals in and is swallowed within 2 s (without damping and a
// strong pull a coin would circle for ever).
#include "engine/Container.h"
#include "source/data/CellClass.h"
#include "source/game/cells/kinds/CKrakenCell.h"
#include "tests/source/data/GameDataTest.h"
#include "tests/support/FakeVornhelmApp.h"

#include <gtest/gtest.h>

namespace {

class GameKraken : public datatest::GameData {};

TEST_P(GameKraken, SwallowsACoinFrom300PixelsWithinTwoSeconds)
{
    ASSERT_TRUE(loadAndPush("baseset"));
    ASSERT_TRUE(loadAndPush("main"));
    testsupport::FakeVornhelmApp app;
    const CellClass* game = findDataItemAs<CellClass>("kraken");
    ASSERT_NE(game, nullptr);
    // The game's tuning without its looks (pictures need a display).
    RefPtr<CellClass> tuning = new CellClass;
    tuning->name = game->name;
    tuning->type = game->type;
    tuning->attributes = game->attributes;
    RefPtr<CKrakenCell> kraken = new CKrakenCell(tuning.get());
    RefPtr<engine::Container> coin = new engine::Container("coin");
    coin->setPosition(kraken->getWorldPosition() + engine::Vector2<float>(300.0f, 0.0f));
    kraken->suckCoin(coin.get());
    ASSERT_EQ(kraken->getSuckCoins().size(), 1u);
    const float dt = 1.0f / 60.0f;
    float flown = 0.0f;
    while (!kraken->getSuckCoins().empty() && flown < 3.0f) {
        kraken->update(dt);
        flown += dt;
    }
    EXPECT_LT(flown, 2.0f);
    EXPECT_TRUE(coin->getOwnFlags() & engine::Component::FLAG_DELETE_PENDING);
}

INSTANTIATE_TEST_SUITE_P(Sources, GameKraken, ::testing::Values(datatest::Source::LOOSE_FILES),
                         datatest::sourceName);

} // namespace
