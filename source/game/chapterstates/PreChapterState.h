// The chapter's start: it books the chapter's automatic statistics and shows
// the chapter's intro layout; then the first level, or the outro when the
// list is already used up.
#pragma once

#include "source/game/StateTemplates.h"
#include "source/game/VornhelmChapter.h"

namespace chapterstates {

class PreChapterState : public LayoutState<VornhelmChapter::ChapterState> {
public:
    const char* name() const override { return "PreChapter"; }
    void enter() override;
    void onDone() override;
};

} // namespace chapterstates
