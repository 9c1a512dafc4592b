#include "source/game/chapterstates/ChapterLoadingState.h"

#include "engine/Component.h"
#include "engine/FatalError.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSetStack.h"
#include "source/data/IVornhelmDataSet.h"

namespace chapterstates {

namespace {

void showLoadingImage(VornhelmChapter* chapter, bool shown)
{
    if (engine::Component* image = chapter->loadingImage.get()) {
        if (shown)
            image->clearMaskFlags(engine::Component::FLAG_VISIBLE);
        else
            image->setMaskFlags(engine::Component::FLAG_VISIBLE);
    }
}

} // namespace

ChapterLoadingState::~ChapterLoadingState()
{
    joinLoader();
}

void ChapterLoadingState::enter()
{
    done_ = false;
    showLoadingImage(getOwner(), true);
    loadingName_ = dataSetName();
    if (loadingName_.empty())
        return;
    joinLoader();
    loader_ = createDataSetLoader(loadingName_);
    if (loader_)
        loader_->start(loaderPriority());
}

void ChapterLoadingState::exit()
{
    joinLoader();
}

void ChapterLoadingState::update(float)
{
    if (loader_ && loader_->isPaused())
        loader_->resume();
    done_ = !loader_ || loader_->isDone();
    if (loader_) {
        // The error text names files and may hold anything: never a format.
        const std::string error = loader_->errorText();
        if (!error.empty())
            engine::fatalError("%s", error.c_str());
    }
    showLoadingImage(getOwner(), !done_);
    if (done_ && loader_) {
        RefPtr<IVornhelmDataSet> set(loader_->takeDataSet());
        if (set && set->getDataSet())
            getDataSetStack().push(set->getDataSet(), loadingName_);
        loader_ = nullptr;
    }
}

void ChapterLoadingState::joinLoader()
{
    if (!loader_)
        return;
    // The state holds the only reference: letting go of a cancelled loader
    // joins its worker thread (an error it ended with is not reported here).
    loader_->cancel();
    loader_ = nullptr;
}

} // namespace chapterstates
