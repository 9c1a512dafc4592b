/*
 * Plays the level at the chapter's cursor. Enter records baselines, makes the level and hooks it
 * into the HUD and scene, or ends the chapter as a success when none is left. Update passes the
 * frame on and routes the finish: a success that counts coins goes to the building state, every
 * other outcome to post-building. A finish-now request goes straight to the post-chapter state.
 * Exit unhooks and destroys the level.
 */
#include "source/game/chapterstates/ChapterLevelPlayState.h"

#include "engine/Container.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/building/VornhelmBuilding.h"
#include "source/game/chapterstates/ChapterStateSupport.h"
#include "source/tools/ISceneObject.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <vector>

namespace chapterstates {

void ChapterLevelPlayState::enter()
{
    VornhelmChapter* chapter = getOwner();
    VornhelmGameMgr* manager = gameMgr();
    // Baselines as the level begins, 0 without a manager.
    chapter->levelStartScore = manager ? manager->progress.score : 0;
    chapter->levelStartPointsBookedLate = manager ? manager->getPointsBookedLate() : 0;
    chapter->lastLevelSucceeded = false;
    // A tier the building finished is put away before the next level.
    if (VornhelmBuilding* building = chapter->getBuilding())
        if (VornhelmBuilding::BuildingState* state = building->getCurrentState())
            state->finishTier();

    level_ = chapter->createCurrentLevel();
    chapter->currentLevel = level_;
    // Cleared before the level is made, so a previous level's set never lingers; with no level it
    // stays empty.
    chapter->prohibitedTooltips.clear();
    if (level_) {
        std::vector<std::string> prohibited;
        level_->getProhibitedTooltips(prohibited);
        chapter->prohibitedTooltips.insert(prohibited.begin(), prohibited.end());
    }
    if (!level_) {
        // The list is used up: the chapter ends as a success.
        chapter->lastLevelSucceeded = true;
        chapter->chapterFailed = false;
        // The hero-mode check comes in place of the level flow.
        chapter->changeState(chapter->checkHeroModeUnlockState.get());
        return;
    }
    // The level starts before its debug texts, HUD and scene hookup.
    level_->startLevel(chapter);
    if (GenericScreen* screen = level_->getLevelScreen()) {
        // Debug texts are filled only when the level screen has these items.
        if (TextItem* build = screen->findTextItem("dbgbuild")) {
            IVornhelmApp* app = getVornhelmApp();
            build->setString(app ? app->formatVersionText() : std::string());
        }
        if (TextItem* levelName = screen->findTextItem("dbglevelname"))
            levelName->setString(chapter->getCursorEntry());
    }
    if (IVornhelmHud* hud = gameHud())
        hud->beginLevel(level_.get());
    ISceneObject* levelObject = level_->asSceneObject();
    auto* chapterItem = dynamic_cast<engine::Container*>(chapter->getSceneItem());
    // The level's item joins the chapter's only when both exist and the chapter's item is a
    // Container.
    if (levelObject && chapterItem && levelObject->getSceneItem())
        chapterItem->addChild(levelObject->getSceneItem());
}

void ChapterLevelPlayState::exit()
{
    // With no level, as after an empty cursor in enter, there is nothing to unhook.
    if (!level_)
        return;
    if (IVornhelmHud* hud = gameHud())
        hud->endLevel(level_.get());
    getOwner()->currentLevel = nullptr;
    // level_ is cleared before selfDestruct, with a local reference keeping the level alive for
    // the call.
    const RefPtr<IGameLevel> leaving = level_;
    level_ = nullptr;
    leaving->selfDestruct();
}

void ChapterLevelPlayState::update(float seconds)
{
    VornhelmChapter* chapter = getOwner();
    // A finish-now request comes before the level's own update: a bonus level is completed, the
    // level finished, the flag cleared, then the chapter leaves.
    if (chapter->finishNowRequested) {
        if (level_ && level_->asBonusLevel())
            completeBonusLevel();
        chapter->finishLevel();
        chapter->finishNowRequested = false;
        chapter->changeState(chapter->postChapterState.get());
        return;
    }
    if (!level_)
        return;
    level_->update(seconds);
    // Checked right after this frame's update, so the finish is handled in the same frame.
    if (level_->isFinished())
        onLevelFinished();
}

void ChapterLevelPlayState::onLevelFinished()
{
    VornhelmChapter* chapter = getOwner();
    // A local reference, because changeState exits this state, which clears level_ and destroys
    // the level.
    const RefPtr<IGameLevel> level = level_;
    const bool succeeded = level->isSucceeded();
    chapter->lastLevelSucceeded = succeeded;
    // Only a failed normal level fails the chapter.
    chapter->chapterFailed = !succeeded && level->isNormalLevel();
    if (succeeded) {
        chapter->postLevelLayout = level->getPostLevelLayout();
        level->getStatsLine();
        if (level->asBonusLevel())
            completeBonusLevel();
        chapter->finishLevel();
        // Levels that count coins go through the building state first; others skip to
        // post-building.
        chapter->changeState(level->countsCoins() ? chapter->levelBuildingState.get()
                                                  : chapter->levelPostBuildingState.get());
        return;
    }
    if (!chapter->chapterFailed) {
        // A lost bonus level is passed.
        chapter->advanceLevel();
        chapter->saveProgress();
    }
    chapter->postLevelLayout = level->getExtraText();
    chapter->changeState(chapter->levelPostBuildingState.get());
}

void ChapterLevelPlayState::completeBonusLevel()
{
    if (VornhelmBuilding* building = getOwner()->getBuilding())
        building->raiseStatue(std::string());
    if (VornhelmGameMgr* manager = gameMgr())
        manager->completeBonusLevel(getOwner()->getCurrentLevelName());
}

bool ChapterLevelPlayState::canShowTooltips()
{
    // Tooltips may show with no level, or while the board is quiet.
    return !level_ || level_->isBoardQuiet();
}

bool ChapterLevelPlayState::isBoardShown()
{
    return level_ && level_->isFadedIn();
}

void ChapterLevelPlayState::onMouseDown(const engine::Vector2<int>& point, int button)
{
    if (level_)
        level_->onMouseDown(point, button);
}

void ChapterLevelPlayState::onMouseWheel(const engine::Vector2<int>& point, int delta)
{
    if (level_)
        level_->onMouseWheel(point, delta);
}

void ChapterLevelPlayState::skip()
{
    if (level_)
        level_->notifyState();
}

} // namespace chapterstates
