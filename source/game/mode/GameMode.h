// One way of playing, story or hero, kept per player under the player's key
// (root 502) as "storymode" or "heromode". While it exists its own key is
// root 504 and it is the process's game mode (getGameMode()). It remembers
// whether a game can be continued, the last chapter played, the current
// chapter's description and whether the chapter select is always offered;
// it holds the chapter-select map, the best buildings and the world points
// of the mode; and its states ask whether to continue, let the player pick a
// chapter, restore or make the game manager ("currentgame") and hand back
// to the title when the game ends.
//
// The application restores a mode, calls start() and then, once per frame,
// update(); a quit request goes to handleQuitRequest() first.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/sigslot.h"
#include "source/data/GameModeClass.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/StateTemplates.h"

#include <cstdint>
#include <string>

class IBuildingCompRegistry;
class IVornhelmGameMgr;
class IVornhelmMap;
class WorldPointRegistry;

class GameMode : public engine::Object, public VornhelmPersistedClassInstance<GameModeClass> {
public:
    // Modes are stored under the current player's key.
    static constexpr int kPersistRoot = kPersistRootPlayer;
    static constexpr const char* kStoryInstanceId = "storymode";
    static constexpr const char* kHeroInstanceId = "heromode";
    static constexpr const char* kAskNewGameLayout = "config/screens/menus/asknewgame.xml";
    // Children under the mode's key (root 504).
    static constexpr const char* kSavedGameId = "currentgame";
    static constexpr const char* kBestBuildingsId = "bestbuildings";
    static constexpr const char* kMapId = "global";
    static constexpr const char* kMapClass = "chapterselect";
    static constexpr const char* kDefaultClass = "__default";

    class GameModeState : public StaticState<GameMode> {
    public:
        // True when the state took the player's quit request itself (the
        // application then opens no quit dialog).
        virtual bool handleQuitRequest() { return false; }
        virtual void start() {}
        // The name logged when the state is entered.
        virtual const char* name() const = 0;
    };

    class InitState : public GameModeState {
    public:
        void start() override;
        const char* name() const override { return "Init"; }
    };

    // Asks whether to continue the saved game; without one it only waits a
    // moment and moves on.
    class CheckNewGameState : public LayoutState<GameModeState> {
    public:
        void enter() override;
        void onAction(const std::string& action) override;
        void onDone() override;
        const char* name() const override { return "CheckNewGame"; }

        GameModeState* next = nullptr;
    };

    // The chapter-select map is open until the player picks or closes it.
    class ChapterSelectState : public GameModeState, public sigslot::HasSlots {
    public:
        void enter() override;
        void exit() override;
        void update(float seconds) override;
        const char* name() const override { return "ChapterSelect"; }

        bool finished = false;
        bool titleRestored = false;

    private:
        void onChapterSelected(const std::string& chapter);
        void onMapClosed();
    };

    // Runs the game manager.
    class ModePlayState : public GameModeState {
    public:
        void enter() override;
        void exit() override;
        void update(float seconds) override;
        bool handleQuitRequest() override;
        const char* name() const override { return "Play"; }

        RefPtr<IVornhelmGameMgr> gameMgr;
    };

    // Hands back to the title.
    class KillState : public GameModeState {
    public:
        void enter() override;
        const char* name() const override { return "Kill"; }
    };

    // Bound to the class and to the key it is restored from.
    GameMode(GameModeClass* modeClass, engine::PersistKey* key);
    ~GameMode() override;

    // The mode of that instance id ("storymode", "heromode") under the
    // current player's key, made of the class (by the "gamemode" item name)
    // when nothing is stored; empty after a reported failure.
    static RefPtr<GameMode> restore(const std::string& instanceId, const std::string& className);

    // --- driven by the application ----------------------------------------------------
    // The current state's start (the Init state goes on to the question).
    void start();
    // The map, then the current state.
    void update(float seconds);
    // The current state's answer to the player's quit request.
    bool handleQuitRequest();

    // --- called by the game manager and the chapter -----------------------------------
    void setAlwaysChapterSelect(bool always);
    // Forgets the saved game: "currentgame" is deleted, the values emptied.
    void clearSavedGame();
    void setChapterDescription(const std::string& text);
    // The game can be continued from the chapter.
    void saveContinuePoint(const std::string& chapter);
    void setLastChapterPlayed(const std::string& chapter);

    // --- reads ---------------------------------------------------------------------------
    bool isTimed() const { return dataClass && dataClass->timedMode; }
    // The mode's class name, as logged ("story", "hero").
    const std::string& getName() const { return name_; }
    GameModeState* getCurrentState() const;
    void changeState(GameModeState* state);
    IVornhelmMap* getMap() const { return map_.get(); }
    IBuildingCompRegistry* getBestBuildings() const { return bestBuildings_.get(); }
    WorldPointRegistry* getWorldPoints() const { return worldPoints_.get(); }
    // The running game's manager (in Play), or null.
    IVornhelmGameMgr* getGameMgr() const { return playState.gameMgr.get(); }
    const std::string& getSavedGame() const { return savedGame_; }
    const std::string& getChosenChapter() const { return chosenChapter_; }
    bool isContinuing() const { return continuing_; }
    const std::string& getLastChapterPlayed() const { return lastChapterPlayed_; }
    const std::string& getChapterDescription() const { return chapterDescription_; }
    bool isAlwaysChapterSelect() const { return alwaysChapterSelect_; }
    bool isChapterPicked() const { return chapterPicked_; }

    InitState initState;
    CheckNewGameState checkNewGameState;
    ChapterSelectState chapterSelectState;
    ModePlayState playState;
    KillState killState;

private:
    // Construction steps after the global pointer: the factories, root 504,
    // the stored values, the registries and the map, then Init.
    void restoreParts(engine::PersistKey* key);
    // The world points the default difficulty's game class can award
    // ("totalworldpointsavailable"); 0 without that class.
    int32_t availableWorldPoints() const;
    // The global pointer and root 504 let go of this mode.
    void releaseGlobals();
    // The map shows fewer than two built keypoints and the select is not forced.
    bool skipsChapterSelect() const;
    void writeString(const char* name, const std::string& value);
    void writeFlag(const char* name, bool value);
    void seal();

    std::string name_;
    std::string savedGame_;
    std::string chosenChapter_;
    bool continuing_ = false;
    RefPtr<IBuildingCompRegistry> bestBuildings_;
    RefPtr<WorldPointRegistry> worldPoints_;
    RefPtr<IVornhelmMap> map_;
    std::string lastChapterPlayed_;
    std::string chapterDescription_;
    bool alwaysChapterSelect_ = false;
    bool chapterPicked_ = false;
    StaticStateMachine<GameMode> states_;
};

// The current game mode, or null while none exists.
GameMode* getGameMode();
