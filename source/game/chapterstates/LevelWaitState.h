// The chapter idles here while the game manager holds it between a level's
// end and what comes next; only a caller's change of state leaves it.
#pragma once

#include "source/game/VornhelmChapter.h"

namespace chapterstates {

class LevelWaitState : public VornhelmChapter::ChapterState {
public:
    const char* name() const override { return "LevelWait"; }
};

} // namespace chapterstates
