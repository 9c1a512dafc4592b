// The game's player choice layout: it loads without a warning, from the data
// folder and from the archive, as a working player choice screen whose
// buttons and Escape fire the user manager's actions.
#include "dxdriver/RegistryKey.h"
#include "engine/Scene.h"
#include "tests/support/RealSurfaceEngine.h"
#include "tests/support/TempStore.h"
#include "ui/ButtonBase.h"
#include "ui/GenericUserSelectScreen.h"
#include "ui/UserListStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The screen layout under test; the suite's parameter decides whether it is read from the data
// folder or from the archive.
const char* const kUserSelect = "config/screens/users/select.xml";

class UserSelectLayout : public testsupport::GameDataSourceTest {
protected:
    // The registry key factories are installed before the user list store is opened, and TearDown
    // closes the store before the base fixture tears down.
    void SetUp() override
    {
        GameDataSourceTest::SetUp();
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        ASSERT_TRUE(UserListStore::instance().open("Vendor", "Game"));
    }
    void TearDown() override
    {
        UserListStore::instance().close();
        GameDataSourceTest::TearDown();
    }

    testsupport::TempStore temp;
};

// Collects every action name the screen emits, in order, so the test can compare the whole
// sequence at once.
struct Recorder : sigslot::HasSlots {
    void onAction(const std::string& action) { actions.push_back(action); }
    std::vector<std::string> actions;
};

TEST_P(UserSelectLayout, LoadsWithoutAWarningAsAWorkingPlayerChoice)
{
    // Cleared first so that only problems logged by this screen's setup are counted.
    engine().clearLog();
    RefPtr<GenericUserSelectScreen> screen(new GenericUserSelectScreen(kUserSelect, nullptr));
    screen->setup();
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
    EXPECT_GE(screen->getMaxUsers(), 5);

    Recorder recorder;
    screen->actionSignal.connect(&recorder, &Recorder::onAction);
    // Each button's component name in the layout, paired with the action its click must emit.
    const struct {
        const char* name;
        const char* action;
    } buttons[] = {{"new", "userSelectNew"}, {"delete", "userSelectDelete"}, {"select", "userSelectDone"}};
    std::vector<std::string> expected;
    for (const auto& b : buttons) {
        auto* button = dynamic_cast<ButtonBase*>(screen->findComponent(b.name));
        ASSERT_TRUE(button) << b.name;
        // Emits the click signal directly; the expected list grows in the same order, so each
        // action must be recorded before the next button is clicked.
        button->clicked.emit(button);
        expected.push_back(b.action);
    }
    // The screen is made modal before key code 27 (Escape) is sent, and the recording must then
    // end with the cancel action.
    screen->setModal(true, false, false, false);
    screen->onKey(27);
    expected.push_back("userSelectCancel");
    EXPECT_EQ(recorder.actions, expected);
}

// Each test runs twice, with the parameter false and true, named by sourceName.
INSTANTIATE_TEST_SUITE_P(Sources, UserSelectLayout, ::testing::Values(false, true),
                         testsupport::GameDataSourceTest::sourceName);

} // namespace
