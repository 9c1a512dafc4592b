// The game's three player layouts, from the data folder and from the
// archive: the user manager builds its screens from them without a warning;
// the name entry signs on Return and goes back on Escape, and the deletion
// question names the player and answers with its two buttons and Escape.
#include "dxdriver/RegistryKey.h"
#include "source/game/users/VornhelmUserManager.h"
#include "tests/support/RealSurfaceEngine.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/TempStore.h"
#include "ui/ButtonBase.h"
#include "ui/EditBox.h"
#include "ui/TextItem.h"
#include "ui/UserListStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs for both sources, the data folder and the archive; SetUp clears the log just before the
// manager is built from the three layouts, so the log holds only what building them wrote.
class PlayerLayouts : public testsupport::GameDataSourceTest {
protected:
    void SetUp() override
    {
        GameDataSourceTest::SetUp();
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        app.company = "Glimmerock";
        app.product = "Game";
        engine().clearLog();
        manager = RefPtr<VornhelmUserManager>(new VornhelmUserManager);
        manager->init("config/screens/users/select.xml", "config/screens/users/delete.xml",
                      "config/screens/users/entry.xml");
    }
    void TearDown() override
    {
        // The manager is released before the user list is closed and the base fixture is torn
        // down.
        manager.reset();
        UserListStore::instance().close();
        GameDataSourceTest::TearDown();
    }

    testsupport::TempStore temp;
    testsupport::FakeVornhelmApp app;
    RefPtr<VornhelmUserManager> manager;
};

using testsupport::ActionRecorder;

TEST_P(PlayerLayouts, TheManagerBuildsItsScreensWithoutAWarning)
{
    // No problem is reported in the log, and the select screen takes at least five players.
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
    EXPECT_GE(manager->getSelectScreen()->getMaxUsers(), 5);
    EXPECT_TRUE(dynamic_cast<EditBox*>(manager->getEntryScreen()->findComponent("nameEntry")));
}

TEST_P(PlayerLayouts, TheNameEntrySignsOnReturnAndGoesBackOnEscape)
{
    GenericScreen* entry = manager->getEntryScreen();
    ActionRecorder recorder;
    entry->actionSignal.connect(&recorder, &ActionRecorder::fired);
    // Keys reach the entry only while it is modal; 13 is Return and 27 Escape.
    entry->setModal(true, false, false, false);
    entry->onKey(13);
    entry->onKey(27);
    EXPECT_EQ(recorder.names, (std::vector<std::string>{"userEntryDone", "userEntryCancel"}));
}

TEST_P(PlayerLayouts, TheDeletionQuestionNamesThePlayer)
{
    // The percent sign checks that the name is shown as given inside the question.
    ASSERT_TRUE(UserListStore::instance().addUser("Ada 100%"));
    manager->getSelectScreen()->setup();
    manager->onAction("userSelectDelete");
    GenericScreen* question = manager->getDeleteScreen();
    ASSERT_TRUE(question->findTextItem("confirmString"));
    EXPECT_EQ(question->findTextItem("confirmString")->getString(), "Erase the player Ada 100%?");

    ActionRecorder recorder;
    question->actionSignal.connect(&recorder, &ActionRecorder::fired);
    // Each button is clicked by emitting its signal; Escape then answers a second time as
    // "deleteUserNo".
    for (const char* name : {"deleteUserYes", "deleteUserNo"}) {
        auto* button = dynamic_cast<ButtonBase*>(question->findComponent(name));
        ASSERT_TRUE(button) << name;
        button->clicked.emit(button);
    }
    question->setModal(true, false, false, false);
    question->onKey(27);
    EXPECT_EQ(recorder.names, (std::vector<std::string>{"deleteUserYes", "deleteUserNo", "deleteUserNo"}));
}

// Two instances, false and true for the two sources, named by sourceName.
INSTANTIATE_TEST_SUITE_P(Sources, PlayerLayouts, ::testing::Values(false, true),
                         testsupport::GameDataSourceTest::sourceName);

} // namespace
