// The game manager's progress through the game: its stored record, the
// chapters and bonus levels it moves through, continues and world points,
// the end of the game and the checkpoints.
#include "source/game/VornhelmGameMgr.h"

#include "engine/FatalError.h"
#include "engine/PersistTransaction.h"
#include "source/data/DataAccess.h"
#include "source/data/PersistRootMap.h"
#include "source/data/RestorePersisted.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/game/IBuildingCompRegistry.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/IVornhelmMap.h"
#include "source/game/app/VornhelmApp.h"
#include "source/game/checkpoint/GameCheckpoint.h"
#include "source/game/mode/GameMode.h"
#include "source/game/users/VornhelmUserManager.h"
#include "source/game/worldpoints/WorldPointRegistry.h"
#include "source/tools/VornhelmDebugManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// The keys of the stored progress record; load and save use the same names.
constexpr const char* kBonusThingyExtraLifeTime = "bonusthingyextralifetime";
constexpr const char* kScore = "score";
constexpr const char* kContinues = "continues";
constexpr const char* kStars = "glimmerockstars";
constexpr const char* kCurrentChapter = "currentchapter";
constexpr const char* kCurrentBonusLevel = "currentbonuslevel";
constexpr const char* kBonusLevelChapterMark = "bonuslevelchaptermark";
constexpr const char* kChapterPersistName = "chapterpersistname";
constexpr const char* kCheckpoint = "checkpoint";

// Where the initial state reports a game that has no chapter to start.
constexpr const char* kFirstChapterLocation = "source/game/VornhelmGameMgr";
// Passed with kFirstChapterLocation to reportFatalError as the reported position.
constexpr unsigned int kFirstChapterLine = 349;

// Returns a reference to a static empty string for an empty list, so the reference stays valid for
// the caller.
const std::string& firstOf(const std::vector<std::string>& list)
{
    static const std::string none;
    return list.empty() ? none : list.front();
}

// The index of the first entry equal to the name; 0 when there is none.
std::size_t indexOf(const std::vector<std::string>& list, const std::string& name)
{
    // A missing name and a name at index 0 both give 0, so callers that care must check membership
    // first, as loadProgress does for the chapter.
    const auto found = std::find(list.begin(), list.end(), name);
    return found == list.end() ? 0 : static_cast<std::size_t>(found - list.begin());
}

} // namespace

// --- GameProgress ------------------------------------------------------------------------

void GameProgress::load()
{
    // Without a key nothing is read, and every field keeps its previous value.
    if (!key)
        return;
    const VornhelmGameMgrClass* managerClass = owner ? owner->dataClass : nullptr;
    const std::string firstChapter = managerClass ? firstOf(managerClass->chapterProgression) : std::string();
    const std::string firstBonus = managerClass ? firstOf(managerClass->bonusLevelProgression) : std::string();
    bonusThingyExtraLifeTime = key->getFloat(kBonusThingyExtraLifeTime, 0.0f);
    score = key->getInt(kScore, 0);
    // A fresh record starts with one continue, the first chapter and the first bonus level of the
    // progression; bonusLevelChapterMark also defaults to the first bonus level.
    continues = key->getInt(kContinues, 1);
    stars = key->getInt(kStars, 0);
    currentChapter = key->getString(kCurrentChapter, firstChapter);
    currentBonusLevel = key->getString(kCurrentBonusLevel, firstBonus);
    bonusLevelChapterMark = key->getString(kBonusLevelChapterMark, firstBonus);
    chapterPersistName = key->getString(kChapterPersistName, "");
    checkpoint = key->getString(kCheckpoint, "");
    // storedScore_ and storedContinues_ mirror what is in the key. bookOnTop adds to these copies
    // without touching the live score.
    storedScore_ = score;
    storedContinues_ = continues;
}

void GameProgress::save()
{
    if (!key)
        return;
    // The record is stored whole or not at all.
    engine::PersistTransaction transaction(key);
    key->setFloat(kBonusThingyExtraLifeTime, bonusThingyExtraLifeTime);
    key->setInt(kScore, score);
    key->setInt(kContinues, continues);
    key->setInt(kStars, stars);
    key->setString(kCurrentChapter, currentChapter);
    key->setString(kCurrentBonusLevel, currentBonusLevel);
    key->setString(kBonusLevelChapterMark, bonusLevelChapterMark);
    key->setString(kChapterPersistName, chapterPersistName);
    key->setString(kCheckpoint, checkpoint);
    // The key is sealed before the commit, as in each GameProgress write. writeCount counts only
    // full saves.
    key->seal();
    transaction.commit();
    ++writeCount;
    storedScore_ = score;
    storedContinues_ = continues;
}

void GameProgress::saveContinues()
{
    if (!key)
        return;
    engine::PersistTransaction transaction(key);
    // Writes continues alone; the rest of the stored record stays as it was last saved.
    key->setInt(kContinues, continues);
    key->seal();
    transaction.commit();
    storedContinues_ = continues;
}

// Adds points to the stored score only, saturating at INT_MAX: a stored 2147483640 plus 10 becomes
// 2147483647, and the live score is untouched. A positive continueReached also adds one stored
// continue, also capped at INT_MAX. Zero or negative points write nothing, even when
// continueReached is set.
void GameProgress::bookOnTop(int points, int continueReached)
{
    if (!key || points <= 0)
        return;
    engine::PersistTransaction transaction(key);
    storedScore_ = static_cast<int>(std::min<int64_t>(int64_t{storedScore_} + points, INT_MAX));
    key->setInt(kScore, storedScore_);
    if (continueReached > 0 && storedContinues_ < INT_MAX) {
        ++storedContinues_;
        key->setInt(kContinues, storedContinues_);
    }
    key->seal();
    transaction.commit();
}

// --- progression -------------------------------------------------------------------------

void VornhelmGameMgr::loadProgress()
{
    progress.load();
    if (!dataClass)
        return;
    const std::vector<std::string>& chapters = dataClass->chapterProgression;
    // The stored chapter is made by its class name: only a chapter of the
    // progression (or the end mark) may be.
    if (progress.currentChapter != kEndName &&
        std::find(chapters.begin(), chapters.end(), progress.currentChapter) == chapters.end()) {
        if (VornhelmDebugManager* debug = getVornhelmDebugManager())
            debug->log("GAMEMGR: stored chapter \"%s\" is not in the progression; starting at \"%s\"\n",
                       progress.currentChapter.c_str(), firstOf(chapters).c_str());
        progress.currentChapter = firstOf(chapters);
    }
    // The end mark is not in the list, so it gets cursor 0; loadChapter returns false for the end
    // mark before it uses the cursor.
    chapterCursor = indexOf(chapters, progress.currentChapter);
    const std::vector<std::string>& bonus = dataClass->bonusLevelProgression;
    const auto found = std::find(bonus.begin(), bonus.end(), progress.currentBonusLevel);
    // An unknown bonus level restarts at 0. The end mark puts the cursor one past the last entry,
    // where currentBonusLevelName returns an empty string.
    if (found != bonus.end())
        bonusCursor = static_cast<std::size_t>(found - bonus.begin());
    else
        bonusCursor = progress.currentBonusLevel == kEndName ? bonus.size() : 0;
}

void VornhelmGameMgr::takeStars()
{
    if (!hud)
        return;
    const int filled = hud->getFilledStars();
    // A negative count from the HUD keeps the stars already recorded.
    if (filled >= 0)
        progress.stars = filled;
}

void VornhelmGameMgr::saveProgressRecord()
{
    takeStars();
    progress.save();
}

void VornhelmGameMgr::saveProgress()
{
    // World points are saved first, by their own registry, before the progress record.
    if (gameMode)
        if (WorldPointRegistry* points = gameMode->getWorldPoints())
            points->save();
    saveProgressRecord();
}

bool VornhelmGameMgr::loadChapter()
{
    if (progress.currentChapter == kEndName)
        return false;
    // The new chapter's record, the progress naming it and its checkpoint
    // land together: a chapter stored without its checkpoint would restore
    // the previous chapter's at its game over.
    engine::PersistTransaction transaction(persistKey.get());
    chapter = restorePersistedRefNamed<IVornhelmChapter, VornhelmChapterClass>(
        kPersistRootGameMgr, IVornhelmChapter::kPersistedTypeName, progress.chapterPersistName,
        progress.currentChapter);
    // An empty persist name before the restore means the chapter was just made, so it gets a
    // checkpoint below.
    const bool isNew = progress.chapterPersistName.empty();
    // The name comes from the restored chapter and is empty when no chapter could be restored.
    progress.chapterPersistName = chapter ? chapter->getPersistName() : std::string();
    saveProgressRecord();
    if (chapter) {
        if (gameMode)
            if (IVornhelmMap* worldMap = gameMode->getMap())
                worldMap->markChapterShown(chapter->getName());
        if (map)
            map->setTargetKeypoint(chapter->getMapKeypoint());
        // After a chapter is picked from the selection, the earlier chapters are built on the map.
        // The bonus cursor then jumps to the chapter's own bonus level, or to 0 when that name is
        // not in the progression. The flag is cleared so this runs only once per pick.
        if (chapterSelected) {
            markChaptersBefore(progress.currentChapter);
            if (dataClass) {
                bonusCursor = indexOf(dataClass->bonusLevelProgression, chapter->getExplicitSelectBonusLevel());
                progress.currentBonusLevel = currentBonusLevelName();
            }
            chapterSelected = false;
        }
    }
    if (isNew && chapter)
        saveCheckpoint();
    transaction.commit();
    // Returns whether a chapter object exists after the restore.
    return chapter;
}

void VornhelmGameMgr::loadFirstChapter()
{
    // The stored chapter could not be loaded, or the game had ended. It retries from the first
    // chapter with no persist name, which makes a fresh chapter.
    if (!loadChapter()) {
        chapterCursor = 0;
        progress.currentChapter = dataClass ? firstOf(dataClass->chapterProgression) : std::string();
        progress.chapterPersistName.clear();
        // Without a first chapter there is nothing to make.
        if (progress.currentChapter.empty() || !loadChapter())
            engine::reportFatalError(kFirstChapterLocation, kFirstChapterLine, engine::ERROR_ACTION_ALL,
                                     "CAN'T LOAD FIRST CHAPTER!");
    }
    if (gameMode && chapter)
        gameMode->setChapterDescription(chapter->getDescription());
}

void VornhelmGameMgr::advanceChapter()
{
    // The finished chapter's record goes with the progress that forgets it:
    // one commit.
    engine::PersistTransaction transaction(persistKey.get());
    // The cursor moves only for a succeeded chapter; past the last chapter, the progress holds the
    // end mark. The chapter's save is dropped in both cases.
    if (chapter && chapter->isSucceeded() && dataClass) {
        ++chapterCursor;
        const std::vector<std::string>& chapters = dataClass->chapterProgression;
        progress.currentChapter = chapterCursor < chapters.size() ? chapters[chapterCursor] : kEndName;
    }
    dropChapterSave();
    if (map)
        map->markCurrentKeypointShown();
    if (gameMode)
        if (IVornhelmMap* worldMap = gameMode->getMap())
            worldMap->markCurrentKeypointShown();
    saveProgressRecord();
    transaction.commit();
}

void VornhelmGameMgr::advanceBonusLevel()
{
    const std::size_t count = dataClass ? dataClass->bonusLevelProgression.size() : 0;
    // With three bonus levels the cursor stops at 3: from 2 it becomes 3 and the name becomes the
    // end mark, and later calls keep both.
    if (bonusCursor < count)
        ++bonusCursor;
    progress.currentBonusLevel = bonusCursor < count ? dataClass->bonusLevelProgression[bonusCursor] : kEndName;
    saveProgressRecord();
}

void VornhelmGameMgr::completeBonusLevel(const std::string& name)
{
    if (gameMode)
        if (IVornhelmMap* worldMap = gameMode->getMap())
            worldMap->addBonusLevel(name);
    if (map)
        map->addBonusLevel(name);
    advanceBonusLevel();
}

void VornhelmGameMgr::markChaptersBefore(const std::string& name)
{
    if (!dataClass || !map)
        return;
    IBuildingCompRegistry* best = gameMode ? gameMode->getBestBuildings() : nullptr;
    // Each chapter before name is built with the best-building registry; a name that is not in the
    // progression builds them all.
    for (const std::string& entry : dataClass->chapterProgression) {
        if (entry == name)
            break;
        map->buildChapterWithRegistry(entry, best);
    }
    const std::string mark = chapter ? chapter->getExplicitSelectBonusLevel() : std::string();
    IVornhelmMap* worldMap = gameMode ? gameMode->getMap() : nullptr;
    const std::vector<std::string> reached = worldMap ? worldMap->getReachedBonusLevels() : std::vector<std::string>();
    // Bonus levels before the current chapter's select mark are added only if the world map has
    // already reached them.
    for (const std::string& entry : dataClass->bonusLevelProgression) {
        if (entry == mark)
            break;
        if (std::find(reached.begin(), reached.end(), entry) != reached.end())
            map->addBonusLevel(entry);
    }
}

std::string VornhelmGameMgr::currentBonusLevelName() const
{
    if (!dataClass || bonusCursor >= dataClass->bonusLevelProgression.size())
        return {};
    return dataClass->bonusLevelProgression[bonusCursor];
}

void VornhelmGameMgr::useContinue()
{
    // Continues never drop below 0, and only the continues field is written.
    progress.continues = std::max(progress.continues - 1, 0);
    progress.saveContinues();
}

void VornhelmGameMgr::recordWorldPoints(const std::string& name, int value)
{
    WorldPointRegistry* points = gameMode ? gameMode->getWorldPoints() : nullptr;
    // Points are filed under the current chapter's name; without a chapter or a registry they are
    // not recorded.
    if (chapter && points)
        points->categories[chapter->getName()][name] = value;
}

bool VornhelmGameMgr::deletePersistedChapter(const std::string& name)
{
    return deletePersistedObject(kPersistRootGameMgr, IVornhelmChapter::kPersistedTypeName, name);
}

void VornhelmGameMgr::dropChapterSave()
{
    // Clears the chapter's own saved state, its persisted record and then the name, so the next
    // loadChapter makes a new chapter.
    if (chapter)
        chapter->forgetSavedState();
    if (!progress.chapterPersistName.empty())
        deletePersistedChapter(progress.chapterPersistName);
    progress.chapterPersistName.clear();
}

// --- end of game --------------------------------------------------------------------------

namespace {

IVornhelmApp::PendingHighScore setPendingHighScore(GameMode* mode, int score)
{
    IVornhelmApp::PendingHighScore pending;
    pending.userName = getCurrentUserName();
    pending.score = score;
    // A game is untimed when there is no mode or the mode is not timed.
    pending.untimed = !(mode && mode->isTimed());
    if (IVornhelmApp* app = getVornhelmApp())
        app->setPendingHighScore(pending);
    return pending;
}

} // namespace

void VornhelmGameMgr::gameOver()
{
    // The pending high score uses the score from before the checkpoint puts an earlier score back.
    setPendingHighScore(gameMode, progress.score);
    {
        // The lost chapter goes with the checkpoint put back: one commit.
        engine::PersistTransaction transaction(persistKey.get());
        dropChapterSave();
        restoreCheckpoint();
        transaction.commit();
    }
    changeState(gameOverState.get());
}

void VornhelmGameMgr::completeGame()
{
    // Unlike gameOver and abandonGame, this also adds the score to the app's high-score list
    // before the saved game ends.
    const IVornhelmApp::PendingHighScore pending = setPendingHighScore(gameMode, progress.score);
    if (IVornhelmApp* app = getVornhelmApp())
        app->addHighScore(pending.userName, pending.score, pending.untimed);
    endSavedGame();
}

void VornhelmGameMgr::abandonGame()
{
    endSavedGame();
}

void VornhelmGameMgr::endSavedGame()
{
    // The mode forgets the game as its chapter's record goes: one commit.
    engine::PersistTransaction transaction(persistKey.get());
    if (gameMode) {
        gameMode->clearSavedGame();
        // After the game ends, the mode always starts with chapter selection.
        gameMode->setAlwaysChapterSelect(true);
    }
    dropChapterSave();
    transaction.commit();
}

// --- checkpoints --------------------------------------------------------------------------

void VornhelmGameMgr::saveCheckpoint()
{
    // GameCheckpoint::restore supplies the checkpoint object, and the name of its key is stored in
    // the progress.
    checkpoint = GameCheckpoint::restore();
    if (!checkpoint)
        return;
    progress.checkpoint = checkpoint->getPersistKey() ? checkpoint->getPersistKey()->getName() : std::string();
    checkpoint->score = progress.score;
    checkpoint->continues = progress.continues;
    checkpoint->currentChapter = progress.currentChapter;
    checkpoint->stars = progress.stars;
    checkpoint->currentBonusLevel = progress.currentBonusLevel;
    // The checkpoint is written before the progress record that names it.
    checkpoint->save();
    progress.save();
}

void VornhelmGameMgr::restoreCheckpoint()
{
    // With no checkpoint in memory one is fetched; with none at all, the progress is left
    // unchanged.
    if (!checkpoint)
        checkpoint = GameCheckpoint::restore();
    if (!checkpoint)
        return;
    ++checkpointRestores;
    progress.score = checkpoint->score;
    // Continue thresholds are rebuilt from the restored score before the continues are set back.
    initContinueThresholds(progress.score);
    // The persist name is cleared so the next loadChapter makes a fresh chapter from the restored
    // chapter name.
    progress.chapterPersistName.clear();
    progress.continues = checkpoint->continues;
    progress.currentChapter = checkpoint->currentChapter;
    progress.stars = checkpoint->stars;
    progress.currentBonusLevel = checkpoint->currentBonusLevel;
    progress.save();
    // The persisted checkpoint is deleted and the pointer is dropped once used; the next
    // saveCheckpoint fetches one again.
    if (engine::PersistKey* key = checkpoint->getPersistKey())
        deletePersistedCheckpoint(key->getName());
    checkpoint = nullptr;
}
