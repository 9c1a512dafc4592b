/*
 * Shows the chapter class's outro layout and switches to its outro music on entry. When the layout
 * closes, the chapter goes on to the hero-mode check.
 */
#include "source/game/chapterstates/PostChapterState.h"

#include "source/game/IVornhelmApp.h"
#include "source/game/chapterstates/ChapterStateSupport.h"

namespace chapterstates {

namespace {
constexpr float kOutroCloseDelay = 0.01f;
}

void PostChapterState::enter()
{
    const VornhelmChapterClass* chapterClass = getOwner()->getDataClass();
    showLayout(chapterClass->outroLayout, kOutroCloseDelay, kLayoutFadeIn, false, false, true);
    // Without an app the music is left as it is; the layout is still shown.
    if (IVornhelmApp* app = getVornhelmApp())
        app->setMusic(chapterClass->outroMusic);
}

void PostChapterState::onDone()
{
    getOwner()->changeState(getOwner()->checkHeroModeUnlockState.get());
}

} // namespace chapterstates
