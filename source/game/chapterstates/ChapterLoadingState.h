// Loads one of the chapter's datasets on a loader thread while the chapter's
// loading image shows: the loader is run when it waits, its error is fatal,
// and once it is finished its dataset is pushed under the dataset's name. A
// loader still running when the state goes is cancelled and joined first.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/ILoadingThread.h"
#include "source/game/VornhelmChapter.h"

#include <string>

namespace chapterstates {

class ChapterLoadingState : public VornhelmChapter::ChapterState {
public:
    ~ChapterLoadingState() override;

    void enter() override;
    void exit() override;
    void update(float seconds) override;

protected:
    // The dataset this state loads and the loader thread's priority.
    virtual const std::string& dataSetName() const = 0;
    virtual int loaderPriority() const = 0;

    bool done_ = false;

private:
    void joinLoader();

    RefPtr<ILoadingThread> loader_;
    std::string loadingName_;
};

} // namespace chapterstates
