// Placeholder bodies of the level's path recomputation, unlock processors and
// states, so that the level links while they are written in
// GameLevelPaths.cpp and GameLevelStates.cpp; this file goes when they land.
#include "source/game/gamelevel/GameLevel.h"
#include "source/game/gamelevel/GameLevelStates.h"

// Gives the level's network, unlock-processor, frenzy and self-destruct hooks, and the operations
// of the Intro, Play, frenzy and self-destruct states, bodies that do nothing or answer fixed
// values. A completed network is dropped, no cell ever gets an owning processor, and the board
// always counts as settled. markBoardChanged alone keeps state: it sets the mark, which
// settleBoard here neither reads nor clears.
void GameLevel::onNetworkCompleted(PathSegmentList&) {}
// Answers the level's class and changes nothing else, so an unlock leaves the time mark, the
// chest-tap flag and the special countdown as they were.
GameLevelClass* GameLevel::onNetworkUnlocked()
{
    return dataClass;
}
void GameLevel::announceCell(IGameCell*) {}
void GameLevel::markBoardChanged(const std::string&)
{
    boardChanged = true;
}
// Answers true whatever the arguments, so callers always see a board at rest, and a set mark stays
// set.
bool GameLevel::settleBoard(float, bool, bool)
{
    return true;
}
void GameLevel::tickUnlockProcessors(float) {}
void GameLevel::recomputePaths() {}
void GameLevel::refreshPathImages() {}
void GameLevel::setCellUnlockProcessor(IGameCell*, IUnlockProcessor*) {}
void GameLevel::clearCellUnlockProcessor(IGameCell*) {}
void GameLevel::dropCellPaths(IGameCell*) {}
// With no processor kept, this answers null and areUnlockProcessorsIdle answers true, so a caller
// that waits for idle processors goes on at once.
IUnlockProcessor* GameLevel::getCellUnlockProcessor(IGameCell*)
{
    return nullptr;
}
bool GameLevel::areUnlockProcessorsIdle()
{
    return true;
}
void GameLevel::onFrenzyCellRewarded(IGameCell*) {}
void GameLevel::selfDestruct() {}
void GameLevel::onSelfDestructFrame(float) {}

// Each state operation below returns at once: entering, leaving or updating a state changes
// nothing, and input sent to Play or the frenzy states is dropped.
void GameLevel::LevelIntroState::enter() {}
void GameLevel::LevelIntroState::onDone() {}
void GameLevel::LevelPlayState::enter() {}
void GameLevel::LevelPlayState::exit() {}
void GameLevel::LevelPlayState::suspend() {}
void GameLevel::LevelPlayState::resume() {}
void GameLevel::LevelPlayState::update(float) {}
void GameLevel::LevelPlayState::endPlay() {}
void GameLevel::LevelPlayState::onMouseDown(const engine::Vector2<int>&, int) {}
void GameLevel::LevelPlayState::onMouseMove(const engine::Vector2<int>&) {}
void GameLevel::LevelPlayState::onMouseWheel(const engine::Vector2<int>&, int) {}
void GameLevel::LevelClickFrenzyState::enter() {}
void GameLevel::LevelClickFrenzyState::exit() {}
void GameLevel::LevelClickFrenzyState::update(float) {}
void GameLevel::LevelClickFrenzyState::onMouseDown(const engine::Vector2<int>&, int) {}
void GameLevel::LevelClickFrenzyState::onMouseMove(const engine::Vector2<int>&) {}
void GameLevel::LevelClickFrenzyState::onMouseWheel(const engine::Vector2<int>&, int) {}
void GameLevel::LevelClickFrenzyCooldownState::enter() {}
void GameLevel::LevelClickFrenzyCooldownState::exit() {}
void GameLevel::LevelClickFrenzyCooldownState::update(float) {}
void GameLevel::SelfDestructState::enter() {}
void GameLevel::SelfDestructState::update(float) {}
