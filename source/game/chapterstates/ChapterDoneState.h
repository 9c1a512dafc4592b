// The chapter's final state: it answers that the chapter is done.
#pragma once

#include "source/game/VornhelmChapter.h"

namespace chapterstates {

class ChapterDoneState : public VornhelmChapter::ChapterState {
public:
    const char* name() const override { return "ChapterDone"; }
    bool isDone() override { return true; }
};

} // namespace chapterstates
