// The chapter's first state: it waits for the game manager to begin loading.
#pragma once

#include "source/game/VornhelmChapter.h"

namespace chapterstates {

class InitialChapterState : public VornhelmChapter::ChapterState {
public:
    const char* name() const override { return "Initial"; }
    void beginLoading() override { getOwner()->changeState(getOwner()->loadingPreDataState.get()); }
};

} // namespace chapterstates
