// The HUD's level clock, a sun wheel: the level time is split into segments,
// each with a face, a rotation mark and effects. While time passes the hands
// turn from mark to mark, a segment's end fires its events and the wheel
// swings over to the next face; the last seconds are counted down with
// events. A freeze stops the clock until it is thawed; at the end of a level
// the time left is counted off as bonus, and between levels the wheel turns
// back to its start. The level drives the elapsed time; the timer shows it.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "resources/KeyInterpolator.h"
#include "resources/RotationInterpolator.h"
#include "resources/TimeDriver.h"
#include "source/data/GameTimerClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/tools/LayeredSceneObjectMixin.h"

#include <string>
#include <vector>

namespace engine {
class ClipPane;
class Component;
class DrawContext;
class Surface;
}
class GenericScreen;
class TextItem;

class GameTimer : public sigslot::HasSlots,
                  public engine::Object,
                  public VornhelmClassInstance<GameTimerClass>,
                  public LayeredSceneObjectMixin {
public:
    // The fixed step of the clock and of the face swing.
    static constexpr float kStep = 0.011111111f;
    // How long the face swing lasts.
    static constexpr float kSwingTime = 1.4f;

    class GameTimerState : public StaticState<GameTimer> {
    public:
        // One fixed step of the clock.
        virtual void step() {}
        // Where the level's count has got to, 0..1.
        virtual void setProgress(float /*progress*/) {}
        virtual const char* name() const = 0;
    };

    // The level's time runs; countdowns near its end; freezes hold it.
    class TimeElapsingState : public GameTimerState {
    public:
        void enter() override;
        void step() override;
        const char* name() const override { return "TimeElapsing"; }
    };

    // The time left is counted off; every bonus threshold passed is signalled.
    class BonusCountingState : public GameTimerState {
    public:
        void enter() override;
        void setProgress(float progress) override;
        const char* name() const override { return "BonusCounting"; }

        float previous = 0.0f;
        float start = 0.0f;
    };

    // The wheel turns back to its start as the board fades out.
    class ResettingState : public GameTimerState {
    public:
        void enter() override;
        void setProgress(float progress) override;
        const char* name() const override { return "Resetting"; }

        float lastValue = 1.0f;
        bool shown = false;
    };

    explicit GameTimer(GameTimerClass* timerClass);
    ~GameTimer() override;
    GameTimer(const GameTimer&) = delete;
    GameTimer& operator=(const GameTimer&) = delete;

    // Builds the layout, the two layers, the wheel and the swing. A class
    // without segments, or a layout without "timetext" or "freezeimg",
    // stops the game.
    void init();
    // The clip, the fixed steps, the time text and the frost.
    void update(float seconds);
    // A new level of that many seconds: the clock starts over, not running.
    void reset(float totalSeconds);
    // Freeze time from a reward: added to what is left (the frost starts
    // over when none was left); the clock holds until thawed.
    void addFreezeTime(float seconds);
    // Breaks the ice once the freeze time is used up.
    void thaw();

    // The level's counting at its end and its fade-out.
    void startBonusCount();
    void startResetting();
    // The current state's progress (bonus count or reset).
    void setProgress(float progress);

    GameTimerState* getCurrentState() const { return static_cast<GameTimerState*>(states.getCurrentState()); }
    bool isElapsing() const { return getCurrentState() == &timeElapsingState; }
    // Elapsing with less than the warning time left.
    bool isHurrying() const;

    // The named messages "levelcoolingdown" and "thawtimer".
    void onLevelCoolingDown();
    void onThawMessage();

    // The time is up (no arguments), and one bonus threshold passed.
    sigslot::signal0 timeUp;
    sigslot::signal0 bonusReached;

    // --- what the level reads and writes --------------------------------------------------
    bool running = false;
    float elapsed = 0.0f;
    float total = 0.0f;
    float freezeTime = 0.0f;
    bool thawed = true;
    float freezeOpacity = 0.0f;
    float bonusStep = 1.1f;
    float nextBonusThreshold = 100000.0f;

    // --- read access ------------------------------------------------------------------------
    bool isFinished() const { return finished; }
    bool isTimeTextAllowed() const { return timeTextAllowed; }
    // Index of the current segment in the class's order (the count when finished).
    int getCurrentSegment() const { return currentSegment; }
    float getIndicatorRotation() const { return indicatorRotation; }
    const std::string& getFaceName() const { return faceName; }
    GenericScreen* getLayout() const { return layout.get(); }
    engine::ClipPane* getClipPane() const { return clipPane.get(); }
    const TimeDriver& getSwingDriver() const { return swingDriver; }

private:
    const GameTimerClass::Segment* segmentAt(int index) const;
    int segmentCount() const { return static_cast<int>(segments.size()); }

    void resetSegments();
    void showSegmentItems();
    void endSegment();
    void startSegment();
    void setIndicatorKeys(float fromTime, float toTime, float toMark);
    void applyIndicatorRotation();
    void setFace(const std::string& face);
    void drawFace(const std::string& face, bool flipped);
    void swingStep(float seconds);
    void setComponentsShown(const std::set<std::string>& names, bool shown);
    engine::Vector2<float> sceneAnchor();
    void changeState(GameTimerState* state) { states.changeState(state); }

    RefPtr<GenericScreen> layout;
    RefPtr<engine::ClipPane> clipPane;
    std::vector<GameTimerClass::Segment> segments;
    float accumulator = 0.0f;
    bool finished = false;
    bool timeTextAllowed = true;
    float indicatorRotation = 0.0f;
    int currentSegment = 0;
    int lastCountedSecond = 0;
    RefPtr<KeyInterpolator<float>> indicator;
    RefPtr<engine::Surface> wheelSurface;
    RefPtr<engine::DrawContext> wheelContext;
    int faceWidth = 0;
    int faceHeight = 0;
    RotationInterpolator swing;
    TimeDriver swingDriver;
    RefPtr<engine::Component> sunWheel;
    std::string faceName;
    RefPtr<engine::Component> freezeImage;
    RefPtr<TextItem> timeText;
    std::string midasState;

    StaticStateMachine<GameTimer> states{this};
    TimeElapsingState timeElapsingState;
    BonusCountingState bonusCountingState;
    ResettingState resettingState;
};
