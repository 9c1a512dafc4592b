// The game's application object, the root of everything the game shows. It
// is made from the data class "appoptions" at start (createApplication),
// configures the window, builds the game scene and the two menu stacks,
// runs its state machine once per frame and offers the rest of the game its
// services (IVornhelmApp): theme, scene, menu stacks, effects, sounds, the
// music stack, the frame-rate throttle, named messages and the two
// high-score tables. Persisted under the application's store key (root 501)
// as "__rootapprestore".
#pragma once

#include "engine/FatalError.h"
#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/data/MessageMap.h"
#include "source/data/VornhelmAppClass.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/ITitleHost.h"
#include "source/game/IVornhelmApp.h"
#include "ui/GenericApplication.h"
#include "source/game/options/IOptionScreenHost.h"
#include "source/game/users/CurrentPlayer.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Component;
class DrawContext;
class Engine;
class PersistKey;
struct UpdateContext;
}
class BassMusicPlayer;
class DataSet;
class GameMode;
class HighScoreScreen;
class MenuStack;
class MouseCursorMgr;
class TextItem;
class VornhelmOptionScreen;
class VornhelmOptions;
class VornhelmScene;
class VornhelmJournal;
class VornhelmUserManager;

class VornhelmApp : public GenericApplication,
                    public sigslot::HasSlots,
                    public IVornhelmApp,
                    public IOptionScreenHost,
                    public ITitleHost,
                    public VornhelmPersistedClassInstance<VornhelmAppClass> {
public:
    static constexpr int kPersistRoot = 501;
    static constexpr const char* kInstanceId = "__rootapprestore";
    static constexpr const char* kClassName = "std";
    static constexpr int kIconId = 203;
    // Virtual-key code of the overdraw switch (with the debug modifier held).
    static constexpr int kKeyOverdraw = 79;
    // The highest score a table takes after rounding up to a multiple of 10.
    static constexpr int kHighestRoundedScore = 2147483640;
    // Music volume change per second while fading.
    static constexpr float kMusicFadeRate = 2.5f;
    // Values of the application's key naming the two high-score tables.
    static constexpr const char* kTimedTableValue = "timedhighscoresrestore";
    static constexpr const char* kUntimedTableValue = "untimedhighscoresrestore";
    // The journal class of the credits and high-score books, and the credits' page.
    static constexpr const char* kBookClass = "naked";
    static constexpr const char* kCreditsPage = "config/screens/menus/storyCredits.xml";
    // The high-score book opens with one scroll step of this length, at
    // most this far down.
    static constexpr float kBookOpenStep = 0.01f;
    static constexpr int kHighScoreScrollCap = 10000;

    // A state of the application's machine: Loading, Title, Play and
    // ResettingToTitle derive from it.
    class AppState : public StaticState<VornhelmApp> {
    public:
        // The quit dialog opens at the next update.
        virtual void onCloseRequested();
        virtual bool isInGame() { return false; }
        // Whether the world (scene, users, sound, music, the state) updates.
        virtual bool mayUpdate() { return true; }
        // Shutdown: the state ends what it runs.
        virtual void finish() {}
        // The name logged when the state is entered.
        virtual const char* name() const = 0;
    };
    class LoadingState;
    class TitleState;
    class AppPlayState;
    class ResettingToTitleState;

    // Bound to the class and to the key it is restored from (may be null).
    VornhelmApp(VornhelmAppClass* appClass, engine::PersistKey* key);
    ~VornhelmApp() override;

    // --- engine::Application -------------------------------------------------------
    void configure(engine::WindowConfig& config) override;
    void init(engine::Engine* engine) override;
    void runScreenSaver(engine::Engine*) override {}
    void showSettings(engine::InstanceHandle, engine::WindowHandle) override {}
    void shutdown() override;

    // --- GenericApplication and IOptionScreenHost -------------------------------------
    void setSoundEnabled(bool on) override { GenericApplication::setSoundEnabled(on); }
    void setMusicEnabled(bool on) override;
    // Sound and music are available while the sound system runs.
    bool isSoundAvailable() override;
    bool isMusicAvailable() override;
    // Pushes the credits book (sky, no popup, new input layer); logged and
    // nothing else while there is none.
    void openCredits() override;
    VornhelmUserData* getUserData() override { return currentPlayer.getData(); }
    Theme* getCustomTheme() override;
    // Plays through the current theme while sounds are on: the theme's play
    // handle, or null (sounds off, no theme, or no such sound).
    simplesound::SoundHandle* playSound(const std::string& name, float volume, float pitch) override;

    // --- IVornhelmApp ------------------------------------------------------------------
    Theme* getTheme() override;
    VornhelmScene* getScene() override { return scene.get(); }
    void suppressThrottle(bool suppress) override;
    const std::string& getCompanyName() override { return dataClass->vendorName; }
    const std::string& getProductName() override { return dataClass->gameKey; }
    bool pushScreen(GenericScreen* screen, bool sky, bool popup, bool newInputLayer) override;
    void requestPopScreen(GenericScreen* screen) override;
    ParticleSystem* spawnEffect(const std::string& name, engine::Container* layer) override;
    void spawnEffectAt(const std::string& name, const engine::Vector2<float>& position) override;
    MessageMap& getMessageMap() override { return namedMessages; }
    MouseCursorMgr* getMouseCursorMgr() override { return cursorMgr.get(); }

    // One frame, in a fixed order: music fade, quit request, pending pops,
    // full screen, cursor, run time, the stacks' regions, then (when the
    // world may update) sound, music and the state. The scene is not updated
    // here: it runs from the engine's signal before this.
    virtual void update(engine::UpdateContext* context);
    // Connected ahead of the scene: its switch for this frame is whether the
    // world may update (false while the loader runs a job the main thread
    // must not disturb).
    void switchSceneForFrame(engine::UpdateContext* context);
    virtual void onActivate(bool active);
    // Clears the back surface to black before the scene draws (the engine's
    // draw signal).
    virtual void draw(engine::DrawContext* context);

    // --- music stack -------------------------------------------------------------------
    void setMusic(const std::string& name) override;
    void pushMusic(const std::string& name) override;
    void popMusic() override;
    // Asks the playing music to stop; false without a music player.
    bool stopMusic() override;
    // A random-group name is resolved anew the next time it is asked for.
    void clearMusicChoices();
    const std::deque<std::string>& getMusicStack() const { return musicStack_; }
    const std::string& getCurrentMusic() const { return currentMusic_; }

    // --- throttle ----------------------------------------------------------------------
    void setThrottleReason(const std::string& reason, bool on);
    // The frame rate asked of the engine now.
    int getTargetFps() const;

    // --- menu stacks -------------------------------------------------------------------
    bool popScreenNow(GenericScreen* screen) override;
    bool isInMenuStacks(GenericScreen* screen) const override;
    bool isTimerTextOn() const override;
    // The screens asked to leave their stacks at the frame's end, in the order asked.
    const std::vector<GenericScreen*>& getPendingPops() const { return pendingPops_; }
    void clearPendingPops() override { pendingPops_.clear(); }

    // --- high scores --------------------------------------------------------------------
    // Rounds a positive score up to a multiple of 10, at most
    // kHighestRoundedScore; others stay as they are.
    static int roundHighScore(int score);
    void addHighScore(const std::string& userName, int score, bool untimed) override;
    // Whether the score would enter the table of the mode being played (the
    // timed one in a timed game, else the untimed one); that table answers.
    bool isHighScore(int score) override;
    // The pending high score, filled by the game before addHighScore.
    void setPendingHighScore(const PendingHighScore& pending) override { pendingHighScore = pending; }
    PendingHighScore getPendingHighScore() override { return pendingHighScore; }

    // --- players -------------------------------------------------------------------------
    // Holds the user manager and connects its signals: a change of player
    // (onUserChanged), a player about to be deleted (its data are dropped
    // unsaved) and the end of the player screens (onUserDone).
    void setUserManager(VornhelmUserManager* manager);
    // Holds the options screen, gives it the application and the options
    // and refreshes its controls.
    void setOptionScreen(VornhelmOptionScreen* screen);
    // Saves the old player's data, makes the named player current and shows
    // it on the title and the options screen. A name that cannot be a
    // player changes nothing.
    void onUserChanged(const std::string& name);
    void onUserDeleting(const std::string& name);
    // Asks to pop the user manager's screen.
    void onUserDone();
    // The title's "welcome" shown and "welcomeback" hidden (with a title
    // screen and a current player).
    void showWelcome();
    // The title's hero-mode buttons from the player's hero-mode flag (with a
    // title screen and a current player).
    void updateHeroModeButtons();

    // --- full screen, input, errors ---------------------------------------------------
    // Also refreshes the options screen's full-screen box.
    void syncFullScreen(bool wanted) override;
    void onDisplayChanged();
    void onCloseRequested();
    void onFatalError(const char* location, unsigned int line, engine::ERROR_ACTION actions, const std::string& message);
    void onKey(int key);
    void onHoverEnter(engine::Component* component);
    void onHoverLeave(engine::Component* component);
    void onLeftDown(const engine::Vector2<int>& position);
    void onLeftUp(const engine::Vector2<int>& position);
    void onRightDown(const engine::Vector2<int>& position);
    void onRightUp(const engine::Vector2<int>& position);

    // Enters a state (logging "STATE app: <name>" while the log is on).
    void changeState(AppState* state);
    AppState* getCurrentState() const;

    // "Game Version: <gameversion>.<gamebuild>".
    std::string formatVersionText() const override;

    bool isActive() const { return active_; }
    bool isFullScreen() const { return fullScreen_; }
    bool isQuitRequested() const { return quitRequested; }
    float getRunTime() const { return runTime_; }
    float getMusicVolume() const { return musicVolume_; }
    float getMusicTarget() const { return musicTarget_; }
    DataSet* getCustomDataSet() const { return customDataSet_.get(); }
    engine::Engine* getEngine() const { return engine_; }

    // --- the parts the game's states, modes, managers and tests reach ------------------
    MenuStack* getSkyStack() const { return skyStack.get(); }
    MenuStack* getLandStack() const { return landStack.get(); }
    GenericScreen* getTitleScreen() const { return titleScreen.get(); }
    GenericScreen* getQuitDialog() const { return quitDialog.get(); }
    GenericScreen* getWindowOverlay() const { return windowOverlay.get(); }
    VornhelmJournal* getCreditsBook() const { return creditsBook.get(); }
    VornhelmJournal* getHighScoreBook() const { return highScoreBook.get(); }
    engine::Component* getCreditsButton() const { return creditsButton.get(); }
    VornhelmUserManager* getUserManager() const { return userManager.get(); }
    VornhelmOptionScreen* getOptionScreen() const { return optionScreen.get(); }
    TextItem* getUserNameText() const { return userNameText.get(); }
    HighScoreScreen* getTimedHighScores() const { return timedHighScores.get(); }
    HighScoreScreen* getUntimedHighScores() const { return untimedHighScores.get(); }
    BassMusicPlayer* getMusicPlayer() const { return musicPlayer.get(); }
    VornhelmOptions* getOptions() const { return options.get(); }
    CurrentPlayer& getCurrentPlayer() { return currentPlayer; }
    // The running game mode; null on the title.
    GameMode* getGameMode() const { return gameMode.get(); }
    // Whether the last game started (or the next high-score book opens) in
    // story mode rather than hero mode.
    bool isStoryMode() const { return storyMode; }
    // Whether the title's next entry opens the high scores.
    bool showsHighScoresOnTitle() const { return showHighScoresOnTitle; }
    LoadingState* getLoadingState() const { return loadingState.get(); }
    TitleState* getTitleState() const { return titleState.get(); }
    AppPlayState* getPlayState() const { return playState.get(); }
    ResettingToTitleState* getResettingState() const { return resettingState.get(); }

    // The title's screens, made by createScreens; tests install their own.
    void setTitleScreen(GenericScreen* screen);
    void setQuitDialog(GenericScreen* dialog);
    void setUserNameText(TextItem* text);
    // The two high-score tables (restored by createScreens).
    void setHighScoreTables(HighScoreScreen* timed, HighScoreScreen* untimed);
    // The player's settings (made by configure); null lets them go.
    void setOptions(VornhelmOptions* settings);
    // Story or hero mode, as the title's buttons choose it.
    void setStoryMode(bool story) { storyMode = story; }
    // Lets go of the running game mode (shutdown and the tests' teardown).
    void dropGameMode();

    // Connection points: emitted by onActivate with the new value.
    sigslot::signal1<bool> activated;
    // Emitted with the name of each sound playSound asks the theme for (sound on).
    sigslot::signal1<const std::string&> soundPlayed;

    // --- title menu ----------------------------------------------------------------------
    // Called once by the loading state when the game's data are in: builds
    // the window overlay, the title and its screens and the two high-score
    // tables, then enters the title.
    void createScreens();
    // Stores the flag for the title's next entry and slides back to it.
    void resetToTitle(bool showHighScores) override;
    // Clears the quit request, closes the quit dialog and shows the title
    // screen unless a stack holds it.
    void showTitleMenu() override;
    void popTitleScreen() override;
    // Pushes the high-score book scrolled to the table of the last mode played.
    void openHighScores();
    void closeTitlePopups();
    // The overlay's "restore" only while the window can leave full screen.
    void refreshWindowButtons();
    // The options remember the version that ran last.
    void rememberLastVersion();
    void onTitleCommand(const std::string& action);
    void onWindowOverlayCommand(const std::string& action);
    void onOptionsCommand(const std::string& action);
    void onCreditsCommand(const std::string& action);
    void onHighScoresCommand(const std::string& action);
    void onQuitDialogCommand(const std::string& action);

private:
    // The table of that class under the id the value names (a new one the
    // first time), its id written back.
    RefPtr<HighScoreScreen> restoreHighScores(const char* idValue, const char* className);
    // The timed table as the high-score book's next page, once.
    void addTimedTableToBook();
    // Restores the player's story or hero mode, starts it and plays.
    void startGameMode(bool story);
    // Sky, no pop-up, a new input layer.
    void pushTitlePopup(GenericScreen* screen);
    void applyMusic();
    void applyTargetFps();
    void connectEngineSignals();
    void fadeMusic(float seconds);
    // True without a state, else the state's answer.
    bool worldMayUpdate();
    void handleQuitRequest();
    void popPendingScreens();
    void setCursorCondition(const void* owner, const std::string& condition, bool on);

    // The parts the calls above reach; the application's own states use
    // them directly.
    RefPtr<VornhelmScene> scene;
    RefPtr<MenuStack> skyStack;
    RefPtr<MenuStack> landStack;
    RefPtr<GenericScreen> quitDialog;
    RefPtr<GenericScreen> titleScreen;
    // The title's credits book, pushed by openCredits.
    RefPtr<VornhelmJournal> creditsBook;
    // The player screens (setUserManager); updated each frame.
    RefPtr<VornhelmUserManager> userManager;
    // The options screen (setOptionScreen).
    RefPtr<VornhelmOptionScreen> optionScreen;
    // The title's "currentUserName", showing the current player's name.
    RefPtr<TextItem> userNameText;
    RefPtr<HighScoreScreen> timedHighScores;
    RefPtr<HighScoreScreen> untimedHighScores;
    RefPtr<MouseCursorMgr> cursorMgr;
    RefPtr<BassMusicPlayer> musicPlayer;
    // The player's settings: made and loaded by configure, saved at init,
    // after a fatal error and at shutdown.
    RefPtr<VornhelmOptions> options;
    // The current player and its data (root 502); saved at shutdown.
    CurrentPlayer currentPlayer;
    MessageMap namedMessages;
    PendingHighScore pendingHighScore;
    bool storyMode = true;
    bool showHighScoresOnTitle = false;
    bool quitRequested = false;
    // The window buttons, in the scene's always-input list.
    RefPtr<GenericScreen> windowOverlay;
    // The book of the two high-score tables: the untimed first, the timed
    // once the player has hero mode.
    RefPtr<VornhelmJournal> highScoreBook;
    // The running game mode; null on the title.
    RefPtr<GameMode> gameMode;
    // The title's "creditsbtn".
    RefPtr<engine::Component> creditsButton;

    // The four states, in the order they run.
    std::unique_ptr<LoadingState> loadingState;
    std::unique_ptr<TitleState> titleState;
    std::unique_ptr<AppPlayState> playState;
    std::unique_ptr<ResettingToTitleState> resettingState;

    engine::Engine* engine_ = nullptr;  // set by init
    bool active_ = true;
    bool wasActive_ = true;
    bool fullScreen_ = false;
    bool displayChanged_ = false;
    float runTime_ = 0.0f;
    std::string currentMusic_;
    std::map<std::string, std::string> musicChoices_;
    std::deque<std::string> musicStack_;
    bool throttleSuppressed_ = false;
    std::set<std::string> throttleReasons_;
    float musicTarget_ = 1.0f;
    float musicVolume_ = 0.0f;
    std::vector<GenericScreen*> pendingPops_;
    RefPtr<DataSet> customDataSet_;
    StaticStateMachine<VornhelmApp> states_;
};
