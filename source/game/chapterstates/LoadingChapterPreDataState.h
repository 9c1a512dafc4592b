// Loads the chapter's "chapterpredataset" (loader priority above normal);
// the game manager polls it blocking, then asks for the data.
#pragma once

#include "source/data/VornhelmLoader.h"
#include "source/game/chapterstates/ChapterLoadingState.h"

namespace chapterstates {

class LoadingChapterPreDataState : public ChapterLoadingState {
public:
    const char* name() const override { return "LoadingChapterPreData"; }
    bool isPreDataLoaded() override { return done_; }
    void beginDataLoading() override { getOwner()->changeState(getOwner()->loadingDataState.get()); }

protected:
    const std::string& dataSetName() const override { return getOwner()->getDataClass()->chapterPreDataSet; }
    int loaderPriority() const override { return VornhelmLoader::kPriorityAboveNormal; }
};

} // namespace chapterstates
