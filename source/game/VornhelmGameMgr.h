// The game manager: the one object that runs a game in progress. It walks the
// chapter progression, owns the current chapter, the HUD, the in-game world
// map, the journal, the splat factory and the level container, keeps the
// player's progress (score, continues, stars, chapter, bonus level) in a
// stored record, awards continues, multiplies scores, queues tooltips and
// routes input and time to its state machine. The game mode restores or makes
// it as "currentgame" (the "gameoptions" class, stored kind
// "vornhelmgamemgr"); while it lives it is getVornhelmGameMgr() and its key is
// persist root 503.
#pragma once

#include "engine/Container.h"
#include "engine/Object.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "engine/StaticStateMachine.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/ContinueSchedule.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/StateTemplates.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Component;
struct UpdateContext;
}
class CoinFlip;
class GameCheckpoint;
class GameStats;
class GenericScreen;
class IBuildingCompRegistry;
class IVornhelmChapter;
class IVornhelmMap;
class Splat;
class SplatFactory;
class ThemedImage;
class VornhelmJournal;
class VornhelmTooltip;

// One growing star on its way to the click-frenzy meter.
class StarGrow;

class VornhelmGameMgr;

// The game's progress record; its values live in the game manager's key.
class GameProgress {
public:
    explicit GameProgress(VornhelmGameMgr* owner = nullptr) : owner(owner) {}

    // Reads the nine values in their stored order; an absent value takes its
    // default (chapter and bonus names: the progressions' first entries).
    void load();
    // Writes the nine values in the same order and seals the key.
    void save();

    // Writes "continues" alone and seals the key.
    void saveContinues();
    // Points that landed after the record was written, having set off before
    // it, go onto the record as it stands: its score grows by them and its
    // continues by the one continue (0 or 1) they reach from that score. The
    // score in memory is not written (it may hold points of the level begun
    // since, which that level's end books), nor is anything else; this is not
    // a write of the record.
    void bookOnTop(int points, int continueReached);

    // How often the record has been written (by this object).
    unsigned writes() const { return writeCount; }
    // The score the record holds, as last read, written or booked on.
    int storedScore() const { return storedScore_; }

    VornhelmGameMgr* owner;  // not counted
    engine::PersistKey* key = nullptr;  // the owner's key; not counted
    float bonusThingyExtraLifeTime = 0.0f;
    int score = 0;
    int continues = 1;
    int stars = 0;
    std::string currentChapter;
    std::string currentBonusLevel;
    std::string bonusLevelChapterMark;
    std::string chapterPersistName;
    std::string checkpoint;

private:
    unsigned writeCount = 0;
    int storedScore_ = 0;
    int storedContinues_ = 1;
};

class VornhelmGameMgr : public sigslot::HasSlots,
                        public engine::Object,
                        public VornhelmPersistedClassInstance<VornhelmGameMgrClass>,
                        public IVornhelmGameMgr {
public:
    // The stored progress names.
    static constexpr const char* kEndName = "__end";
    static constexpr const char* kStatScreenPrefix = "__statscreen/";

    // A state of the game manager's machine. Six run the campaign in turn
    // (init, chapter intro, play, chapter outro, map, game over); four are
    // overlays over the current state (pause, in-game map, quit and end-game
    // confirmations).
    class GameState : public StaticState<VornhelmGameMgr> {
    public:
        // The player asked to quit (the window's close).
        virtual void requestQuit() {}
        virtual void mouseDown(int /*x*/, int /*y*/, int /*button*/) {}
        virtual void mouseWheel(int /*x*/, int /*y*/, int /*delta*/) {}
        virtual bool isPauseState() { return false; }
        virtual void holdPause(const void* /*holder*/) {}
        virtual void releasePause(const void* /*holder*/) {}
        // A level's notice of its state change.
        virtual void levelNotice() {}
        virtual void begin() {}
        virtual bool canPause() { return true; }
        virtual bool isPlaying() { return false; }
        // The name logged on entry ("STATE gamemgr: <name>").
        virtual const char* name() const = 0;
    };
    using OverlayState = StaticSubState<GameState>;

    // The states' library makes the ten states of a new manager (filling
    // the members below); making a manager while none is registered is a
    // fatal error naming the missing maker.
    using StatesMaker = void (*)(VornhelmGameMgr& manager);
    static void setStatesMaker(StatesMaker maker);

    // Bound to the class and its key (may be null in tests); becomes the
    // game manager and root 503, reads and saves its progress and files a
    // checkpoint factory in the current dataset.
    VornhelmGameMgr(VornhelmGameMgrClass* managerClass, engine::PersistKey* key);
    ~VornhelmGameMgr() override;
    VornhelmGameMgr(const VornhelmGameMgr&) = delete;
    VornhelmGameMgr& operator=(const VornhelmGameMgr&) = delete;

    // --- IVornhelmGameMgr ----------------------------------------------------------------
    IGameLevel* currentLevel() override;
    IVornhelmHud* getHud() override;
    int getScore() override { return progress.score; }
    IVornhelmChapter* getCurrentChapter() override { return chapter.get(); }
    bool isBoardCovered() override;
    bool overlayTakesClicks() override;
    RefPtr<VornhelmScoringEvent> fireEvents(const std::string& names, const engine::Vector2<float>& position,
                                            int points, const std::string& text) override;
    void addScore(int points) override;
    Splat* spawnSplat(const std::string& name, const engine::Vector2<float>& position, PointsCallback landing,
                      const std::string& format, int points) override;
    void updateStats(const std::vector<std::string>& names, float value) override;
    bool showTooltipsFor(const std::string& trigger, ITooltipFocus* focus) override;
    bool showTooltipsAt(const std::string& trigger, const engine::Vector2<float>& position) override;
    std::string nextDebugSpawnEntry(int& cursor) override;
    void acidSpit(const std::string& flight, const engine::Vector2<float>& position) override;
    bool isTimedGame() override;
    void start(GameMode* mode) override;
    void selectStartChapter(const std::string& chapter) override;
    void begin() override;
    void update(float seconds) override;
    void requestQuit() override;
    std::string getPersistedName() override;
    // The current state's levelNotice; nothing without a current state.
    void notifyLevelState() override;

    // --- lifecycle and progression (game manager) ---------------------------------------
    void loadProgress();
    // Takes the stars from the frenzy meter (when the HUD has one) and saves.
    void saveProgressRecord();
    // Saves the game mode's world points, takes the stars, saves the progress.
    void saveProgress();
    // False at "__end" or when no chapter could be made.
    bool loadChapter();
    // The initial state's begin: the saved chapter, else the first one, else
    // the fatal "CAN'T LOAD FIRST CHAPTER!"; then the mode's description.
    void loadFirstChapter();
    void advanceChapter();
    void advanceBonusLevel();
    void completeBonusLevel(const std::string& name);
    void markChaptersBefore(const std::string& chapter);
    std::string currentBonusLevelName() const;
    void useContinue();
    void recordWorldPoints(const std::string& name, int value);
    void gameOver();
    void completeGame();
    void abandonGame();
    // Deletes a stored chapter (its id or its whole key name) under root 503.
    bool deletePersistedChapter(const std::string& name);
    // The chapter forgets its saved state, its key goes, the name is cleared.
    void dropChapterSave();
    // The game's end (completed or given up): the mode forgets the saved
    // game and offers the chapter select from now on, and the chapter's
    // record goes, in one commit.
    void endSavedGame();

    // --- checkpoints ---------------------------------------------------------------------
    void saveCheckpoint();
    void restoreCheckpoint();

    // --- screens and input ----------------------------------------------------------------
    void pushScreen(GenericScreen* screen) override;
    void onPushedScreenButton(const std::string& action);
    void onScreenPopped(GenericScreen* screen);
    void onLeftMouseDown(const engine::Vector2<int>& position);
    void onRightMouseDown(const engine::Vector2<int>& position);
    void onMouseWheel(const engine::Vector2<int>& position, int delta);
    void onMouseMove(const engine::Vector2<int>& position);
    void onKeyDown(int key);
    void onKeyUp(int key);
    void onFocusChanged(bool focused);
    void onWindowRestored();

    // --- states, pause and the in-game menu ----------------------------------------------
    // Enters a state (logging "STATE gamemgr: <name>" while the log is on).
    void changeState(GameState* state);
    GameState* getCurrentState() const;
    // The overlay's parent is the current state, which is suspended.
    void enterOverlay(OverlayState* overlay);
    // The overlay exits; its parent becomes current and resumes.
    void returnFromOverlay(OverlayState* overlay);
    // The holder holds the pause: the current pause state's, or the one
    // below a dialog over it; else the pause state is entered first.
    void holdPause(const void* holder);
    // The holder lets go of that same pause state.
    void releasePause(const void* holder);
    // The current state when it is a pause state, else the one below the
    // overlays over it; null without one.
    GameState* activePauseState() const;
    void requestPause() override;
    // Step 7 of update: the menu slides in over the sky and holds the pause.
    void openInGameMenu();
    void showInGameMap();
    void resumeGame();
    void releaseMenuPause();
    void onMenuButton(const std::string& action);

    // --- scoring, events and continues -----------------------------------------------------
    static void addScoreCallback(int points);
    // Where the record stood when points set off on a splat: the record's
    // writes and the checkpoint restores so far.
    struct PointsSetOff {
        unsigned recordWrites = 0;
        unsigned checkpointRestores = 0;
    };
    PointsSetOff pointsSetOffNow() const { return {progress.writes(), checkpointRestores}; }
    // After points that set off then have landed: when the record was written
    // while they flew (a level's end books the score before the coin meter's
    // last points land), they are booked on top of the record as written
    // (GameProgress::bookOnTop), however much the next level has earned since;
    // points of an attempt a checkpoint restore threw away are not booked.
    void bookLandedPoints(const PointsSetOff& setOff, int points);
    // All the points booked on top of the record so far: they belong to a
    // level already booked, so a lost level that came after them keeps them.
    int64_t getPointsBookedLate() const { return pointsBookedLate; }
    // The scoring event started, or null when the name was none.
    RefPtr<VornhelmScoringEvent> fireEvent(const std::string& name, const engine::Vector2<float>& position,
                                           int points, const std::string& text);
    void setScoreMultiplier(float factor, const std::string& source, bool show) override;
    void enableScoreMultipliers(bool enabled) override;
    int getSavedStars() override { return progress.stars; }
    void setSavedStars(int stars) override { progress.stars = stars; }
    bool isPlayPaused() override;
    float getTimeDivisor() const override { return timeScale; }
    GenericScreen* getInGameMenuScreen() const override { return menuScreen.get(); }
    float getScoreMultiplier() const override { return multiplier; }
    void updateStat(const std::string& name, float value);
    void startStarGrow(engine::Container* container, bool keep, float targetScale) override;
    void clearStarGrows() override;
    bool hasStarGrows() const override { return !starGrows.empty(); }
    void updateStarGrows(float seconds);
    void initContinueThresholds(int score);

    // --- tooltips and debug ------------------------------------------------------------------
    bool queueTooltipAt(const std::string& key, const std::string& placement, const engine::Vector2<float>& position);
    bool queueTooltipFor(const std::string& key, const std::string& placement, ITooltipFocus* focus);
    bool isTooltipAllowed(const std::string& key);
    void closeTooltips(const std::string& trigger) override;
    bool closeTooltipIfNamed(VornhelmTooltip* tooltip, const std::string& trigger);
    void dismissAllTooltips();
    void forgetTooltipFocus(ITooltipFocus* focus) override;
    void updateTooltips(float seconds);
    void onDebugKeyDown(int key);
    void updateDebugAutoPlay(float seconds);
    // The animation and value of a weighted random "randcoin"; "" and 0
    // without coins.
    std::pair<std::string, int> pickRandomCoin();
    void spawnDebugCoin();
    void flipDebugScaleCoin();
    void addDebugStars();

    // The fader of the scene's background layers towards white while the
    // camera is away from the land (the game-over screen's backdrop).
    class BackgroundFader;

    // --- members --------------------------------------------------------------------------
    VornhelmGameMgrClass* dataClass;  // not counted
    RefPtr<engine::PersistKey> persistKey;
    bool pauseRequested = false;
    RefPtr<GameCheckpoint> checkpoint;
    unsigned checkpointRestores = 0;
    int64_t pointsBookedLate = 0;
    std::size_t chapterCursor = 0;  // index in the chapter progression
    std::size_t bonusCursor = 0;    // index in the bonus-level progression (size: at the end)
    GameMode* gameMode = nullptr;   // not counted
    RefPtr<IVornhelmChapter> chapter;
    RefPtr<engine::Container> levelContainer;
    RefPtr<IVornhelmHud> hud;
    RefPtr<GenericScreen> menuScreen;
    RefPtr<IBuildingCompRegistry> buildingRegistry;
    RefPtr<GameStats> gameStats;
    RefPtr<GenericScreen> pushedScreen;
    RefPtr<SplatFactory> splats;
    RefPtr<IVornhelmMap> map;
    RefPtr<VornhelmJournal> journal;
    float timeScale = 1.0f;
    // Debug auto-play.
    bool autoPlayA = false;
    bool autoPlayB = false;
    bool shiftDown = false;
    float autoPlayAccumulator = 1.0f;
    std::list<RefPtr<CoinFlip>> debugFlips;
    bool coinScaleDebug = false;
    // Tooltips.
    std::list<RefPtr<VornhelmTooltip>> tooltipQueue;
    int tooltipCount = 0;
    RefPtr<VornhelmTooltip> shownTooltip;
    bool focusLost = false;
    // Continues: where the next one falls (placed for the class's thresholds
    // by initContinueThresholds).
    ContinueSchedule continueSchedule{{}};
    float elapsed = 0.0f;
    GameProgress progress;
    bool chapterSelected = false;
    std::map<std::string, float> multiplierSources;
    float multiplier = 1.0f;
    bool multipliersEnabled = false;
    float pauseSlideTime = 1.0f;
    // True when the pause state is entered, false when it is left.
    sigslot::signal1<bool> paused;
    // Profiling of fireEvents: calls and high-resolution ticks spent.
    int64_t fireEventsCalls = 0;
    int64_t fireEventsTicks = 0;

    // The ten states (made by the states' library) and the star grows.
    std::unique_ptr<GameState> gameInitState;
    std::unique_ptr<GameState> chapterIntroState;
    std::unique_ptr<GameState> playState;
    std::unique_ptr<GameState> chapterOutroState;
    std::unique_ptr<GameState> mapState;
    std::unique_ptr<GameState> gameOverState;
    std::unique_ptr<OverlayState> pauseState;
    std::unique_ptr<OverlayState> inGameMapState;
    std::unique_ptr<OverlayState> quitConfirmState;
    std::unique_ptr<OverlayState> endGameConfirmState;
    // Shared pointers: a star grow is made and destroyed where its class is
    // known.
    std::list<std::shared_ptr<StarGrow>> starGrows;
    StaticStateMachine<VornhelmGameMgr> stateMachine{this};

private:
    // Virtual-key codes: Escape and Space pause the game; with the debug
    // actions on, Space drives the auto-play.
    static constexpr int kKeyEscape = 27;
    static constexpr int kKeySpace = 32;

    void connectInput();
    void buildScene();
    void loadDataset();
    // Takes the stars from the HUD's frenzy meter when there is one.
    void takeStars();
};

// The running game manager (the concrete class), or null outside a game.
VornhelmGameMgr* getRunningGameMgr();

