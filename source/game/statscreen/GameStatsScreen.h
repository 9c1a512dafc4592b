// A statistics screen after a chapter: a journal page whose rows count up one
// after another from the game's statistics, each with its tick sound, a
// running score and perhaps a medal, ending in a final scoring event that
// carries the banked total. Counting runs in fixed steps of 1/30 s, pauses
// while the page is out of view and can be hurried by its speed.
#pragma once

#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/Vector2.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/game/IGameStatsScreen.h"
#include "ui/GenericScreen.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

class GameStats;

class GameStatsScreen : public GenericScreen,
                        public VornhelmClassInstance<GameStatsScreenClass>,
                        public IGameStatsScreen {
public:
    // One counting step.
    static constexpr float kStepSeconds = 1.0f / 30.0f;
    // The pause before the first row, and after the last before the final event.
    static constexpr float kStartDelay = 0.5f;
    static constexpr float kFinalDelay = 1.0f;
    // Added to every row's count, so an empty row still takes one step.
    static constexpr float kCountPadding = 0.01f;
    // The text item of a chapter's title.
    static constexpr const char* kTitleItem = "statstitle";

    // The base of the screen's states.
    class GameStatsScreenState : public StaticState<GameStatsScreen> {
    public:
        virtual bool isAtRest() { return false; }
        virtual bool isFinished() { return false; }
        virtual const char* getName() const = 0;
    };
    class GameStatsScreenInactiveState;
    class GameStatsScreenDelayState;
    class GameStatsScreenPreStatDelayState;
    class GameStatsScreenDoingStatState;
    class GameStatsScreenPostStatDelayState;
    class GameStatsScreenPostAllStatsDelayState;
    class GameStatsScreenDoneState;

    // Loads the class's layout with the application's theme, hides every
    // row's value and medal, shows a score of 0 and waits in Inactive. A
    // medal the layout lacks stops the game here, before any counting:
    // COULD NOT FIND MEDAL ATTACH "<name>"!
    explicit GameStatsScreen(GameStatsScreenClass* screenClass);
    ~GameStatsScreen() override;
    GameStatsScreen(const GameStatsScreen&) = delete;
    GameStatsScreen& operator=(const GameStatsScreen&) = delete;

    std::string getClassName() const override { return "GameStatsScreen"; }

    // The page came into view: a paused count goes on where it stopped; a
    // screen never started begins with its first row; a running or
    // finished one is left alone.
    void start() override;
    // The page left the view: counting pauses.
    void stop() override;
    // Inactive or Done.
    bool isAtRest();
    // Every row counted and the final event fired.
    bool isFinished() override;
    // Neither at rest nor finished, and not paused.
    bool isRunning() override;
    // Runs the fixed counting steps of the frame's (scaled) time, then the
    // layout's own update; the screen's show and hide transitions are not
    // advanced.
    void update(engine::UpdateContext* context) override;

    // --- IGameStatsScreen ---------------------------------------------------------------
    void setStats(GameStats* given) override;
    void setTitle(const std::string& title) override;
    void setCountingSpeed(float given) override { speed = given; }
    engine::Component* getPage() override { return this; }

    // --- what the states use -----------------------------------------------------------
    GameStatsScreenState* getCurrentState() const;
    void changeState(GameStatsScreenState* state);
    // The row being counted, or null past the last.
    const GameStatsScreenClass::Stat* currentStat() const;
    // A term of the current row (0 without a row); statistics come from the
    // set the owner gave (0 for all of them while none is given).
    float evaluate(const std::string& term) const;
    // The score item shows banked + x, truncated toward zero.
    void showScore(float x);
    // Fires the comma-separated events at the position through the running
    // game (nothing while none runs or for no names).
    static void fireEvents(const std::string& names, const engine::Vector2<float>& position, int points);
    // The middle of the item's bounds in the coordinates of its first
    // coordinate-root ancestor; the origin for null.
    static engine::Vector2<float> itemCentre(engine::Component* item);

    // --- members ------------------------------------------------------------------------
    std::size_t currentRow = 0;
    RefPtr<GameStats> stats;
    float banked = 0.0f;
    float speed = 1.0f;
    bool paused = false;
    bool done = false;
    // Won medals waiting to be shown (the layout's items), with the seconds
    // left.
    std::map<engine::Component*, float> medalTimers;
    float stepTime = 0.0f;
    // The tick to play at the end of the frame (empty: none).
    std::string pendingSound;
    float pendingPitch = 1.0f;

    std::unique_ptr<GameStatsScreenState> inactiveState;
    std::unique_ptr<GameStatsScreenState> delayState;
    std::unique_ptr<GameStatsScreenState> preStatDelayState;
    std::unique_ptr<GameStatsScreenState> doingStatState;
    std::unique_ptr<GameStatsScreenState> postStatDelayState;
    std::unique_ptr<GameStatsScreenState> postAllStatsDelayState;
    std::unique_ptr<GameStatsScreenState> doneState;
    StaticStateMachine<GameStatsScreen> stateMachine{this};

private:
    // One fixed step: medal timers, then the current state.
    void step();
};
