// Loads the chapter's "chapterdataset" (normal loader priority); the game
// manager polls it once per frame, then starts the chapter.
#pragma once

#include "source/data/VornhelmLoader.h"
#include "source/game/chapterstates/ChapterLoadingState.h"

namespace chapterstates {

class LoadingChapterDataState : public ChapterLoadingState {
public:
    const char* name() const override { return "LoadingChapterData"; }
    bool isDataLoaded() override { return done_; }
    void startChapter() override { getOwner()->changeState(getOwner()->preChapterState.get()); }

protected:
    const std::string& dataSetName() const override { return getOwner()->getDataClass()->chapterDataSet; }
    int loaderPriority() const override { return VornhelmLoader::kPriorityNormal; }
};

} // namespace chapterstates
