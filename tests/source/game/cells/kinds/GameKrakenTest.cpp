// The game's own kraken, tuned by the game's data: a coin thrown 300 px
// from it spirals in and is swallowed within 2 s (without damping and a
// strong pull a coin would circle for ever); and a level of the game throws
// it the game's own coins, which its theme holds as animations.
#include "engine/Container.h"
#include "resources/AnimatedImage.h"
#include "resources/AnimationData.h"
#include "source/data/CellClass.h"
#include "source/data/GameLevelClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/game/cells/kinds/CKrakenCell.h"
#include "source/game/gamelevel/GameLevel.h"
#include "tests/source/data/GameDataTest.h"
#include "tests/support/FakeVornhelmApp.h"

#include <gtest/gtest.h>

namespace {

class GameKraken : public datatest::GameData {
protected:
    // The game's kraken with the game's tuning, without its looks (pictures
    // need a display).
    RefPtr<CKrakenCell> makeKraken()
    {
        const CellClass* game = findDataItemAs<CellClass>("kraken");
        EXPECT_NE(game, nullptr);
        if (!game)
            return RefPtr<CKrakenCell>();
        tuning = new CellClass;
        tuning->name = game->name;
        tuning->type = game->type;
        tuning->attributes = game->attributes;
        return RefPtr<CKrakenCell>(new CKrakenCell(tuning.get()));
    }

    RefPtr<CellClass> tuning;
};

TEST_P(GameKraken, SwallowsACoinFrom300PixelsWithinTwoSeconds)
{
    ASSERT_TRUE(loadAndPush("baseset"));
    ASSERT_TRUE(loadAndPush("main"));
    testsupport::FakeVornhelmApp app;
    RefPtr<CKrakenCell> kraken = makeKraken();
    ASSERT_TRUE(kraken);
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

// The level made the coin a kraken takes as a plain image of the coin's
// name, which the game's theme holds only as an animation: the first coin
// a kraken took stopped the game with "COULDN'T LOAD SURFACE".
TEST_P(GameKraken, RegressionAKrakenTakesTheGamesOwnCoinsAsTheirSpinningAnimations)
{
    ASSERT_TRUE(loadAndPush("baseset"));
    ASSERT_TRUE(loadAndPush("main"));
    testsupport::FakeVornhelmApp app;
    app.theme = getCurrentTheme();
    ASSERT_NE(app.theme, nullptr);
    // A level of the story's first chapter (the chapter keeps its levels in a set of its own).
    VornhelmChapterClass* chapter = findDataItemAs<VornhelmChapterClass>("ch1");
    ASSERT_NE(chapter, nullptr);
    ASSERT_TRUE(chapter->privateLevels);
    GameLevelClass* levelClass = findDataItemAs<GameLevelClass>("l1a", chapter->privateLevels.get());
    ASSERT_NE(levelClass, nullptr);
    RefPtr<GameLevel> level = new GameLevel(levelClass);
    for (const char* coin : {"copperCoinFlip", "silverCoinFlip", "goldCoinFlip"}) {
        RefPtr<CKrakenCell> kraken = makeKraken();
        ASSERT_TRUE(kraken);
        level->krakens.clear();
        level->krakens.insert(kraken.get());
        // The game's kraken lets two coins pass and takes the third.
        for (int i = 0; i < 3; ++i)
            level->throwCoin(coin, 1, kraken->getWorldPosition() + engine::Vector2<float>(200.0f, 0.0f));
        ASSERT_EQ(kraken->getSuckCoins().size(), 1u) << coin;
        const engine::Container* taken = dynamic_cast<const engine::Container*>(kraken->getSuckCoins()[0]->coin.get());
        ASSERT_NE(taken, nullptr) << coin;
        ASSERT_EQ(taken->getChildCount(), 1) << coin;
        const auto* spinning = dynamic_cast<const AnimatedImage*>(taken->getChild(0));
        ASSERT_NE(spinning, nullptr) << coin;
        EXPECT_EQ(spinning->getAnimationData(), app.theme->getAnimationData(coin)) << coin;
        EXPECT_EQ(spinning->getDirection(), 1) << coin;
        level->krakens.clear();
    }
    EXPECT_FALSE(engine().logContains("FATAL")) << engine().getLog();
}

INSTANTIATE_TEST_SUITE_P(Sources, GameKraken, ::testing::Values(datatest::Source::LOOSE_FILES),
                         datatest::sourceName);

} // namespace
