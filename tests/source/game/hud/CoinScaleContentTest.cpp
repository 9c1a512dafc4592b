// The game's coin scale from the built data (loose files and the archive):
// its layout holds the tray, the bound and a group for every stack, the
// coins it lays show frames of the coin animations, and the sounds,
// effects, images and the tooltip it names exist.
#include "dxdriver/ImageFiles.h"
#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "resources/FreezableContainer.h"
#include "resources/ParticleSystem.h"
#include "resources/Theme.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/DataAccess.h"
#include "source/data/VornhelmTooltipClass.h"
#include "source/game/hud/CoinScale.h"
#include "source/game/hud/CoinScaleStack.h"
#include "tests/source/data/GameDataTest.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/game/ScriptedLevel.h"
#include "tests/support/game/StandInGameMgr.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fixture over the game's built data, run once for the loose files and once for the archive by the
// instantiation at the end; the tests read the real "std" scale class instead of a hand-made one.
class CoinScaleContent : public datatest::GameData {
protected:
    CoinScaleContent()
    {
        // A fixed seed makes any random choice the scale makes, such as a tie between stacks,
        // repeat from run to run.
        engine::srand(3);
        // The images are decoded for real: the coins are measured.
        engine().setSurfaceLoader([](const std::string& name, bool direct) {
            // The direct flag picks a file on disk, otherwise a resource, so the coin pictures
            // have their real sizes for the width check below.
            return direct ? dxdriver::loadSurfaceFromFile(name) : dxdriver::loadSurfaceFromResource(name);
        });
        loadAndPush("baseset");
        loadAndPush("main");
        // The fake app hands this theme on, so the scale finds its sounds, effects and images
        // through it.
        app.theme = getCurrentTheme();
        // Members are destroyed in reverse order, so the level goes before the manager; the
        // destructor clears this pointer first so the manager never holds a released level.
        manager.level = level.get();
        // Loading writes to the log; clearing it here lets the WARNING check further down see only
        // what the scale writes.
        engine().clearLog();
    }
    ~CoinScaleContent() override { manager.level = nullptr; }

    testsupport::FakeVornhelmApp app;
    testsupport::StandInGameMgr manager;
    RefPtr<testsupport::ScriptedLevel> level =
        new testsupport::ScriptedLevel(testsupport::ScriptedLevel::Kind::Normal, "content");
};

TEST_P(CoinScaleContent, TheScaleIsBuiltFromItsLayoutAndLaysCoinsOfEveryMetal)
{
    CoinScaleClass* scaleClass = findDataItemAs<CoinScaleClass>("std");
    ASSERT_NE(scaleClass, nullptr);
    RefPtr<CoinScale> scale = new CoinScale(scaleClass);
    // The layout must offer at least three stacks, and each one's scene item must already hang in
    // the scene.
    ASSERT_GE(scale->getStackCount(), 3u);
    for (uint32_t i = 0; i < scale->getStackCount(); ++i) {
        engine::Component* item = scale->getStack(i)->getSceneItem();
        ASSERT_NE(item->getParent(), nullptr) << i;
        // Every stack rides on the tray.
        EXPECT_TRUE(item->isDescendantOf(scale->getTray())) << i;
    }
    EXPECT_GT(scale->getTrayTravel(), 0.0f);
    EXPECT_EQ(scale->getTray()->getPosition().x, 0.0f);
    ASSERT_NE(scale->getCoinsText(), nullptr);
    EXPECT_EQ(scale->getCoinsText()->getString(), "0");

    // Nine coins, three of each metal, are thrown against a goal of nine, each flight lasting 1.0
    // s.
    scale->setGoal(9.0f);
    int value = 1;
    for (const char* coin : {"copperCoinFlip", "silverCoinFlip", "goldCoinFlip"})
        for (int i = 0; i < 3; ++i)
            scale->throwCoin(coin, value++ % 3 + 1, {400.0f, 300.0f}, 1.0f, "");
    // At most 90 frames of a sixtieth of a second (1.5 s), which is enough for the 1.0 s flights
    // to land.
    for (int frame = 0; frame < 90 && scale->isBusy(); ++frame)
        scale->update(1.0f / 60.0f);
    EXPECT_FALSE(scale->isBusy());
    EXPECT_EQ(scale->getCoinsOnScale(), 9.0f);
    EXPECT_EQ(scale->getCoinsText()->getString(), "9");
    // Frames 3 and 9 show the coins face on, the full 32 pixels wide.
    for (uint32_t i = 0; i < scale->getStackCount(); ++i)
        for (const CoinScaleStack::Coin& coin : scale->getStack(i)->getCoins()) {
            ASSERT_NE(coin.image->getSurface(), nullptr);
            EXPECT_EQ(coin.image->getSurface()->getWidth(), 32) << coin.type << " " << coin.variant;
        }
    // The scale logs a warning when a coin type's animation is shorter than the frame it shows, so
    // a clean log means every metal's animation reaches its frames.
    EXPECT_FALSE(engine().logContains("WARNING")) << engine().getLog();
    // At the goal the tray comes to rest a fifth of its travel down.
    for (int frame = 0; frame < 1800; ++frame)
        scale->update(1.0f / 60.0f);
    // With the settled position travel × (coins + 1) / (5 × (goal + 1)), nine coins against a goal
    // of nine give travel × 10 / 50, a fifth; 1800 frames are 30 s for the spring to settle.
    EXPECT_NEAR(scale->getTrayPosition(), scale->getTrayTravel() / 5.0f, 0.1f);
}

// playSound reports whether the theme found the sound, so each check fails on a name the theme
// lacks.
TEST_P(CoinScaleContent, TheAcidAndTheSoundsItNamesAreInTheTheme)
{
    CoinScaleClass* scaleClass = findDataItemAs<CoinScaleClass>("std");
    ASSERT_NE(scaleClass, nullptr);
    Theme* theme = app.theme;
    for (const std::string* sound : {&scaleClass->coinLandSound, &scaleClass->acidLandSound,
                                     &scaleClass->acidEatSound, &scaleClass->acidChompSound})
        EXPECT_TRUE(theme->playSound(*sound)) << *sound;
    EXPECT_TRUE(theme->playSound("levelfail"));
    for (const std::string* effect : {&scaleClass->acidFx, &scaleClass->acidThrowFx}) {
        RefPtr<ParticleSystem> system = theme->getParticleSystem(*effect);
        EXPECT_NE(system, nullptr) << *effect;
    }
    EXPECT_NE(theme->getSurface(scaleClass->acidOnCoinsImg, true), nullptr);
    EXPECT_NE(findDataItemAs<VornhelmTooltipClass>(scaleClass->coinScaleTooltip), nullptr);

    RefPtr<CoinScale> scale = new CoinScale(scaleClass);
    // The coin is laid straight on the stack, so the acid has something to land on without waiting
    // for a flight.
    scale->getStack(0)->addCoin("goldCoinFlip", 9, 3.0f);
    // The flag must be set first; acid thrown without it lands with no effect and no glob.
    scale->setStacksAcidActive(true);
    scale->throwAcid("", {400.0f, 300.0f});
    for (int frame = 0; frame < 90 && scale->isBusy(); ++frame)
        scale->update(1.0f / 60.0f);
    ASSERT_NE(scale->getStack(0)->getAcidGlob(), nullptr);
    // The glob is only checked for holding at least one child, the acid's picture hung on the
    // stack.
    EXPECT_GE(scale->getStack(0)->getAcidGlob()->getChildCount(), 1);
}

// Each test runs once per data source, with its name taken from sourceName.
INSTANTIATE_TEST_SUITE_P(Sources, CoinScaleContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
