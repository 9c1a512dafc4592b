// The debug manager on the game's own data: the theme's debug font, the
// sounds and effect of the access code, the debug font at its fixed path and
// the tree-statistics layout all load without a warning.
#include "engine/RefPtr.h"
#include "resources/ParticleSystem.h"
#include "resources/Theme.h"
#include "source/data/DataAccess.h"
#include "source/tools/VornhelmDebugManager.h"
#include "tests/source/data/GameDataTest.h"
#include "tests/support/FakeVornhelmApp.h"
#include "ui/DebugHud.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

namespace {

// SetUp loads "baseset" and then "main", each pushed on the stack in that order, and a failed load
// stops the test. The destructor releases the debug manager so that the next source does not see
// it.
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
    // The sounds and the effect are looked up in the current theme, which is the one from the last
    // pushed set.
    Theme* theme = getCurrentTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_NE(theme->getFont("debugFont"), nullptr);
    for (const char* sound : {"levelcomplete", "acideat"})
        EXPECT_TRUE(theme->playSound(sound, 0.0f)) << sound;
    RefPtr<ParticleSystem> effect = theme->getParticleSystem("bonusFx");
    EXPECT_NE(effect, nullptr);

    // The fake app gets the theme before the manager is created.
    testsupport::FakeVornhelmApp app;
    app.theme = theme;
    RefPtr<VornhelmDebugManager> manager = new VornhelmDebugManager(nullptr);
    GenericScreen* treeStats = manager->getTreeStatsScreen();
    // The tree-statistics screen carries the manager's fixed layout name, and both its text item
    // and the HUD text have a font.
    EXPECT_EQ(treeStats->getName(), VornhelmDebugManager::kTreeStatsLayout);
    ASSERT_NE(treeStats->findTextItem("treeStatsText"), nullptr);
    EXPECT_NE(treeStats->findTextItem("treeStatsText")->getFont(), nullptr);
    EXPECT_NE(manager->getHud()->getText(0)->getFont(), nullptr);

    // The whole log is checked for warnings and errors and is printed when either one appears.
    for (const char* bad : {"WARNING", "ERROR"})
        EXPECT_EQ(engine().getLog().find(bad), std::string::npos) << engine().getLog();
}

// Every check runs twice, once on loose files and once on the archive.
INSTANTIATE_TEST_SUITE_P(Sources, DebugContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
