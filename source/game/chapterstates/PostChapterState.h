// The chapter's outro layout with its outro music; then the hero-mode check.
#pragma once

#include "source/game/StateTemplates.h"
#include "source/game/VornhelmChapter.h"

namespace chapterstates {

class PostChapterState : public LayoutState<VornhelmChapter::ChapterState> {
public:
    const char* name() const override { return "PostChapter"; }
    void enter() override;
    void onDone() override;
};

} // namespace chapterstates
