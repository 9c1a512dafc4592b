// Shows no layout: its time-out of "fadetime" + "warmuptime" runs while the
// board fades in, then the play tip (when any) and Play.
#pragma once

#include "source/game/gamelevel/GameLevel.h"
#include "source/game/StateTemplates.h"

class GameLevel::LevelIntroState : public LayoutState<GameLevel::LevelState> {
public:
    const char* getName() const override { return "Intro"; }
    void enter() override;
    void onDone() override;
};
