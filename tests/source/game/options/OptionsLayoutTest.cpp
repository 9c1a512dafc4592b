// The game's options layout, from the data folder and from the archive: it
// loads without a warning as an options screen whose six boxes, the
// full-screen group, the two version texts and the three buttons are there
// and fire the actions the game handles, with Escape as "optionsDone".
#include "engine/Scene.h"
#include "source/game/options/VornhelmOptionScreen.h"
#include "tests/support/RealSurfaceEngine.h"
#include "ui/ButtonBase.h"
#include "ui/CheckBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kOptions = "config/screens/menus/options.xml";

class OptionsLayout : public testsupport::GameDataSourceTest {};

struct Recorder : sigslot::HasSlots {
    void onAction(const std::string& action) { actions.push_back(action); }
    std::vector<std::string> actions;
};

TEST_P(OptionsLayout, LoadsWithoutAWarningWithEveryItemTheGameUses)
{
    engine().clearLog();
    RefPtr<VornhelmOptionScreen> screen(new VornhelmOptionScreen);
    ASSERT_TRUE(screen->loadLayout(kOptions, nullptr));
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");

    Recorder recorder;
    screen->actionSignal.connect(&recorder, &Recorder::onAction);
    const struct {
        const char* name;
        const char* action;
        bool box;
    } items[] = {
        {"soundOptionCheck", "toggleSound", true},
        {"musicOptionCheck", "toggleMusic", true},
        {"fullScreenOptionCheck", "toggleFullScreen", true},
        {"customCursorOptionCheck", "togglecustomCursor", true},
        {"timerTextOptionCheck", "toggleTimerText", true},
        {"showTooltipCheckBox", "toggleTooltips", true},
        {"resettooltips", "resettooltips", false},
        {"credits", "credits", false},
        {"optionsDone", "optionsDone", false},
    };
    std::vector<std::string> expected;
    for (const auto& item : items) {
        auto* button = dynamic_cast<ButtonBase*>(screen->findComponent(item.name));
        ASSERT_TRUE(button) << item.name;
        EXPECT_EQ(dynamic_cast<CheckBox*>(button) != nullptr, item.box) << item.name;
        button->clicked.emit(button);
        expected.push_back(item.action);
    }
    screen->setModal(true, false, false, false);
    screen->onKey(27);
    expected.push_back("optionsDone");
    EXPECT_EQ(recorder.actions, expected);

    // Hiding the group hides the full-screen box with its label.
    engine::Component* group = screen->findComponent("fullscreenOptionGrp");
    ASSERT_TRUE(group);
    EXPECT_EQ(screen->findComponent("fullScreenOptionCheck")->getParent(), group);
    EXPECT_TRUE(screen->findTextItem("VersionText"));
    EXPECT_TRUE(screen->findTextItem("revNumber"));
}

INSTANTIATE_TEST_SUITE_P(Sources, OptionsLayout, ::testing::Values(false, true),
                         testsupport::GameDataSourceTest::sourceName);

} // namespace
