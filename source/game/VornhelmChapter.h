// One chapter in play: it walks the chapter's level list (with its "__bonus"
// entries) with a cursor, makes each level and hosts it while it runs, keeps
// the chapter's statistics and the world points its levels earn, loads the
// chapter's two datasets, and stores its place so that a saved game resumes
// at the same level. Its behaviour over time is a machine of thirteen states,
// made by the chapter states' library (setStatesMaker); making a chapter
// while none is registered is a fatal error naming the missing maker.
//
// After loading, the chapter owns its building (the class's "buildingscript",
// stored under the game's key as "building"): the level funds it, darkens it
// and advances it through the chapter, and while it stands idle behind a fully
// shown board it is drawn once into a snapshot. A chapter whose class names no
// building has none, and its building operations do nothing (or answer 0 or
// nothing).
#pragma once

#include "engine/Object.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/ChapterPersist.h"
#include "source/game/ILevelHost.h"
#include "source/game/IVornhelmChapter.h"
#include "source/tools/SceneObjectMixin.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Component;
class Image;
class Surface;
} // namespace engine
class GameStats;
class IGameLevel;
class VornhelmBuilding;

class VornhelmChapter : public VornhelmPersistedClassInstance<VornhelmChapterClass>,
                        public sigslot::HasSlots,
                        public engine::Object,
                        public SceneObjectMixin,
                        public ILevelHost,
                        public IVornhelmChapter {
public:
    // The list entry standing for the game's next bonus level.
    static constexpr const char* kBonusEntry = "__bonus";
    // The stored current level of a finished list.
    static constexpr const char* kEndName = "__end";

    // A state of the chapter's machine, with the defaults the chapter answers
    // through when a state does not say otherwise.
    class ChapterState : public StaticState<VornhelmChapter> {
    public:
        virtual bool canShowTooltips() { return false; }
        virtual bool isDone() { return false; }
        // Whether the board is shown in full (the building may be drawn
        // once into the snapshot).
        virtual bool isBoardShown() { return false; }
        virtual int reserved() { return 0; }
        virtual void onMouseDown(const engine::Vector2<int>& /*point*/, int /*button*/) {}
        virtual void onMouseWheel(const engine::Vector2<int>& /*point*/, int /*delta*/) {}
        virtual void skip() {}
        virtual bool isDataLoaded() { return true; }
        virtual void beginDataLoading() {}
        virtual void beginLoading() {}
        virtual bool isPreDataLoaded() { return true; }
        virtual void startChapter() {}
        // The name logged on entry ("STATE chapter <chapter>: <name>").
        virtual const char* name() const = 0;
    };

    // The states' library makes the thirteen states of a new chapter
    // (filling the members below).
    using StatesMaker = void (*)(VornhelmChapter& chapter);
    static void setStatesMaker(StatesMaker maker);

    // Bound to the class and its own key (may be null in tests): restores
    // the stored place and statistics, places the cursor, saves, and enters
    // the initial state.
    VornhelmChapter(VornhelmChapterClass* chapterClass, engine::PersistKey* key);
    ~VornhelmChapter() override;
    VornhelmChapter(const VornhelmChapter&) = delete;
    VornhelmChapter& operator=(const VornhelmChapter&) = delete;

    // --- IVornhelmChapter ----------------------------------------------------------------
    std::string getCurrentLevelName() override;
    void beginLoading() override;
    bool isPreDataLoaded() override;
    void showLoadingScreen() override;
    int getIntroJournalPageCount() override;
    std::string getIntroJournalPage(int index) override;
    void beginDataLoading() override;
    bool isDataLoaded() override;
    void finishLoading() override;
    int getOutroJournalPageCount() override;
    std::string getOutroJournalPage(int index) override;
    VornhelmBuilding* getBuilding() override;
    ISceneObject* getSceneObject() override;
    void onMouseDown(float x, float y, int button) override;
    void onMouseWheel(float x, float y, int delta) override;
    void skip() override;
    void update(float seconds) override;
    std::string getBuildingLayout() override;
    void startChapter() override;
    IGameLevel* getCurrentLevel() override;
    bool isDone() override;
    void startStatueCoins() override;
    void waitForLevel() override;
    void finishChapterNow() override;
    float getChapterTime() override;
    std::string getThresholdText(int value) override;
    int getBonusLevelIndex() override;
    void toggleBuildingVisible() override;
    void applyBuildingDarkness() override;
    std::string getPersistName() override;
    bool isSucceeded() override;
    bool isAtFirstLevel() override;
    void forgetSavedState() override;
    std::string getName() override;
    std::string getDescription() override;
    void setBufferedWorldPoints(const std::string& name, int points) override;
    std::string getExplicitSelectBonusLevel() override;
    std::string getMapKeypoint() override;
    GameStats* getStats() override;
    float getBuildingDarkness() override;
    void setBuildingDarkness(float darkness, bool keepFloor, bool keepCap) override;
    sigslot::signal0* getHostGoneSignal() override { return &hostGone; }
    bool isTooltipProhibited(const std::string& key) override;
    bool canShowTooltips() override;
    bool isAtEnd() override;

    // --- ILevelHost ----------------------------------------------------------------------
    void setBuildingTier(const std::string& tier) override;
    void getTierRanks(std::vector<RankRecord>& out) override;
    void fundBuildingTier(const std::string& rank) override;
    void setLevelValue(const std::string& name, int value) override;
    bool getLevelValue(const std::string& name, int& out) override;
    void setBuildProgress(float fraction) override;
    void advanceFinalBuild(float seconds) override;
    void resetBuilding() override;
    void registerBuildingComponent(const std::string& tier, const std::string& rank, int points) override;

    // --- the level list (used by the states) ---------------------------------------------
    const std::vector<std::string>& levelList() const;
    bool isCursorAtEnd() const;
    // The entry at the cursor is "__bonus".
    bool isCursorOnBonus() const;
    // The entry at the cursor; "" at the end.
    std::string getCursorEntry() const;
    // Places the cursor on a stored current level (a level name,
    // "__bonus/<n>" for the (n+1)-th bonus entry, or "__end"); a name the
    // list does not hold restarts at the first entry.
    void seekLevel(const std::string& saved);
    // Moves past the current entry and names the new one in the stored
    // record (written only by saveProgress).
    void advanceLevel();
    // The level at the cursor (count 0: the caller takes the first
    // reference), or null: the list is used up, the game's bonus levels are
    // used up at a bonus entry, or the name makes no level (which stops the
    // game: "CANNOT MAKE LEVEL \"%s\" IN CHAPTER %s").
    IGameLevel* createCurrentLevel();
    // After a level ended with success or on a finish-now request: advance,
    // buffer the level's world points, at the list's end hand them to the
    // game when they reach its best and record the building component,
    // save, and mark the continue point.
    void finishLevel();
    // The game's progress, this record (sealed), the chapter's statistics,
    // then the game's.
    void saveProgress();

    // Shades the scene's "background" and "skybg" layers for a building of
    // that darkness: darker while the camera rests on "land", back to normal
    // as it slides away (colour mode 0 at full brightness).
    static void shadeBackdrop(float darkness);
    // Draws the idle building into the snapshot behind a fully shown board,
    // and back to the live building when that no longer holds.
    void updateSnapshot();

    // --- states ----------------------------------------------------------------------------
    // Enters a state, logging "STATE chapter <name>: <state>" while the log is on.
    void changeState(ChapterState* state);
    ChapterState* getCurrentState() const;

    // --- members ---------------------------------------------------------------------------
    // Index in the level list; its size at the end.
    std::size_t cursor = 0;
    ChapterPersist persist;
    // Values the levels keep for the chapter while it lives (not stored).
    std::map<std::string, int> levelValues;
    RefPtr<GameStats> stats;
    std::string buildingTierName;
    std::string buildingRankName;
    // Fired first thing in the destructor: a level fading out forgets us.
    sigslot::signal0 hostGone;
    bool lastLevelSucceeded = false;
    // A normal level was lost.
    bool chapterFailed = false;
    // The layout the post-level state shows.
    std::string postLevelLayout;
    // The "loadingimg" of the loading screen.
    RefPtr<engine::Component> loadingImage;
    bool finishNowRequested = false;
    float chapterTime = 0.0f;
    // "__bonus" entries at or before the cursor.
    int bonusEntriesPassed = 0;
    RefPtr<IGameLevel> currentLevel;
    // First parts of the tooltip keys the running level forbids.
    std::set<std::string> prohibitedTooltips;
    // The game's score when the current level started, and the points the
    // game manager had booked late by then (those landing later are the
    // earlier levels', which a lost attempt does not take back).
    int levelStartScore = 0;
    int64_t levelStartPointsBookedLate = 0;
    // Null until finishLoading (and for a class that names no building).
    RefPtr<VornhelmBuilding> building;
    // The idle building drawn once behind a fully shown board (800 x 600).
    RefPtr<engine::Surface> snapshotSurface;
    RefPtr<engine::Image> snapshotImage;
    bool snapshotActive = false;

    // The thirteen states (made by the states' library).
    std::unique_ptr<ChapterState> initialState;
    std::unique_ptr<ChapterState> loadingPreDataState;
    std::unique_ptr<ChapterState> loadingDataState;
    std::unique_ptr<ChapterState> preChapterState;
    std::unique_ptr<ChapterState> statuesThrowingCoinsState;
    std::unique_ptr<ChapterState> levelPlayState;
    std::unique_ptr<ChapterState> levelBuildingState;
    std::unique_ptr<ChapterState> levelPostBuildingState;
    std::unique_ptr<ChapterState> checkContinueState;
    std::unique_ptr<ChapterState> postChapterState;
    std::unique_ptr<ChapterState> checkHeroModeUnlockState;
    std::unique_ptr<ChapterState> chapterDoneState;
    std::unique_ptr<ChapterState> levelWaitState;
    StaticStateMachine<VornhelmChapter> stateMachine{this};
};

// The chapter's factory (the "VornhelmChapterClass" slot's maker): a chapter
// of the class under the key passed as the argument.
AbstractClassInstance* makeVornhelmChapter(VornhelmChapterClass* chapterClass, void* argument);
