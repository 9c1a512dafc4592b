// The debug manager on the game's own data: the theme's debug font, the
// sounds and effect of the access code, the debug font at its fixed path and
// the tree-statistics layout all load without a warning; the debug coin
// throw flies the theme's coin flips.
#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "resources/CoinFlip.h"
#include "resources/ParticleSystem.h"
#include "resources/Theme.h"
#include "source/data/DataAccess.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/tools/VornhelmDebugManager.h"
#include "tests/source/data/GameDataTest.h"
#include "tests/support/FakeSceneHost.h"
#include "ui/DebugHud.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

namespace {

class DebugContent : public datatest::GameData {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loadAndPush("baseset"));
        ASSERT_TRUE(loadAndPush("main"));
    }
    ~DebugContent() override { releaseVornhelmDebugManager(); }
};

TEST_P(DebugContent, TheManagersFontLayoutSoundsAndEffectLoadWithoutAWarning)
{
    Theme* theme = getCurrentTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_NE(theme->getFont("debugFont"), nullptr);
    for (const char* sound : {"levelcomplete", "acideat"})
        EXPECT_TRUE(theme->playSound(sound, 0.0f)) << sound;
    RefPtr<ParticleSystem> effect = theme->getParticleSystem("bonusFx");
    EXPECT_NE(effect, nullptr);

    testsupport::FakeSceneHost app;
    app.theme = theme;
    RefPtr<VornhelmDebugManager> manager = new VornhelmDebugManager(nullptr);
    GenericScreen* treeStats = manager->getTreeStatsScreen();
    EXPECT_EQ(treeStats->getName(), VornhelmDebugManager::kTreeStatsLayout);
    ASSERT_NE(treeStats->findTextItem("treeStatsText"), nullptr);
    EXPECT_NE(treeStats->findTextItem("treeStatsText")->getFont(), nullptr);
    EXPECT_NE(manager->getHud()->getText(0)->getFont(), nullptr);

    for (const char* bad : {"WARNING", "ERROR"})
        EXPECT_EQ(engine().getLog().find(bad), std::string::npos) << engine().getLog();
}

// The debug coins were once the cell rewards' names with coin worths of
// 10, 50 and 100: every throw flew no coin and flooded the log with range
// warnings. Each debug coin is a coin flip of the theme of the coin kinds a
// flight carries (1 copper to 3 gold).
TEST_P(DebugContent, RegressionDebugCoinsAreThemeCoinFlipsOfACoinKind)
{
    Theme* theme = getCurrentTheme();
    ASSERT_NE(theme, nullptr);
    testsupport::FakeSceneHost app;
    app.theme = theme;
    RefPtr<engine::Container> layer = new engine::Container("coins");
    for (const char* gameClass : {"storygame", "herogame"}) {
        const VornhelmGameMgrClass* game = findDataItemAs<VornhelmGameMgrClass>(gameClass);
        ASSERT_NE(game, nullptr) << gameClass;
        ASSERT_FALSE(game->randomCoins.empty()) << gameClass;
        for (const auto& [coin, weight] : game->randomCoins.getItems()) {
            std::string data;
            std::string sequence;
            const bool animated = theme->findAnimation(coin->anim, data, sequence);
            EXPECT_TRUE(animated) << gameClass << " " << coin->anim;
            if (!animated)
                continue;
            EXPECT_GE(coin->value, 1) << gameClass << " " << coin->anim;
            EXPECT_LE(coin->value, 3) << gameClass << " " << coin->anim;
            RefPtr<CoinFlip> flight = new CoinFlip(coin->anim, "", coin->value, layer.get(), 300.0f, {100.0f, 100.0f},
                                                   {300.0f, 200.0f}, 1.0f);
            EXPECT_EQ(layer->getChildCount(), 1u) << coin->anim;
        }
    }
    EXPECT_EQ(engine().getLog().find("WARNING"), std::string::npos) << engine().getLog();
}

INSTANTIATE_TEST_SUITE_P(Sources, DebugContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
