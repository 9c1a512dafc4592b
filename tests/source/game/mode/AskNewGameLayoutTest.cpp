// The game's question over a saved game, from the data folder and from the
// archive: it loads without a warning, holds the chapter line the game mode
// fills or hides, and answers with its three buttons and Escape.
#include "source/game/mode/GameMode.h"
#include "tests/support/RealSurfaceEngine.h"
#include "ui/ButtonBase.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AskNewGameLayout : public testsupport::GameDataSourceTest {};

struct Recorder : sigslot::HasSlots {
    void onAction(const std::string& action) { actions.push_back(action); }
    std::vector<std::string> actions;
};

TEST_P(AskNewGameLayout, TheQuestionAnswersWithItsButtonsAndEscape)
{
    engine().clearLog();
    RefPtr<GenericScreen> question(new GenericScreen(GameMode::kAskNewGameLayout, nullptr));
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
    engine::Container* group = question->findGroup("chapterprogresstextgroup");
    ASSERT_TRUE(group);
    TextItem* chapter = question->findTextItem("chapternametext");
    ASSERT_TRUE(chapter);
    bool inGroup = false;
    for (engine::Component* at = chapter; at && !inGroup; at = at->getParent())
        inGroup = at == group;
    EXPECT_TRUE(inGroup);

    Recorder recorder;
    question->actionSignal.connect(&recorder, &Recorder::onAction);
    for (const char* name : {"continuegame", "newgame", "back"}) {
        auto* button = dynamic_cast<ButtonBase*>(question->findComponent(name));
        ASSERT_TRUE(button) << name;
        button->clicked.emit(button);
    }
    question->setModal(true, false, false, false);
    question->onKey(27);
    EXPECT_EQ(recorder.actions, (std::vector<std::string>{"continuegame", "newgame", "back", "back"}));
}

INSTANTIATE_TEST_SUITE_P(Sources, AskNewGameLayout, ::testing::Values(false, true),
                         testsupport::GameDataSourceTest::sourceName);

} // namespace
