// Shows the layout the finished level named (its success outro, or a bonus
// level's failure text; often none), then decides: a lost normal level asks
// for a continue (or ends the chapter without one), else the next level or
// the outro.
#pragma once

#include "source/game/StateTemplates.h"
#include "source/game/VornhelmChapter.h"

namespace chapterstates {

class LevelPostBuildingState : public LayoutState<VornhelmChapter::ChapterState> {
public:
    const char* name() const override { return "LevelPostBuilding"; }
    void enter() override;
    void onDone() override;
};

} // namespace chapterstates
