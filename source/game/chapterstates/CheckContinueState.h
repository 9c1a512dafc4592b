// A normal level is lost and continues are left: the dialog offers one. "no"
// signs the book with the score, abandons the game and returns to the title.
// Any other answer spends one continue (the coin scale starts over, the
// score goes back to where the level started) and closes the dialog; further
// answers of the same dialog spend nothing. Then the same level again.
#pragma once

#include "source/game/StateTemplates.h"
#include "source/game/VornhelmChapter.h"

namespace chapterstates {

class CheckContinueState : public LayoutState<VornhelmChapter::ChapterState> {
public:
    static constexpr const char* kHighScoreLayout = "config/screens/askcontinue.xml";
    static constexpr const char* kNoHighScoreLayout = "config/screens/askcontinuenohs.xml";

    const char* name() const override { return "CheckContinue"; }
    void enter() override;
    void onAction(const std::string& action) override;
    void onDone() override;

private:
    void giveUp();
    void takeContinue();

    bool answered_ = false;
};

} // namespace chapterstates
