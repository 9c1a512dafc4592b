// The HUD's click-frenzy meter: a row of star slots that stars earned in play
// fly into. With enough stars the meter is ready, and a click on its button
// starts a click frenzy in which every cell click pays a frenzy reward while
// the meter drains one star per interval. A full row doubles the score; stars
// beyond it pay an event at the overflow spot; acid globs eat the last star.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/game/hud/StarSlot.h"
#include "source/tools/SceneObjectMixin.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Component;
}
class CFMActiveState;
class CFMIntroState;
class CFMNotReadyState;
class CFMReadyState;
class GenericScreen;
class IGameCell;
class INormalGameLevel;

class ClickFrenzyMeter : public sigslot::HasSlots,
                         public engine::Object,
                         public VornhelmClassInstance<ClickFrenzyMeterClass>,
                         public SceneObjectMixin {
public:
    // A state of the meter: besides the usual calls it takes the frenzy
    // clicks the level reports and the actions of the meter's screen.
    class ClickFrenzyMeterState : public StaticState<ClickFrenzyMeter> {
    public:
        virtual void onFrenzyClick() {}
        virtual void onAction(const std::string& /*action*/) {}
        // The name logged and asked for by tests.
        virtual const char* name() const = 0;
    };

    // The looks of the button and bar trios.
    enum Look { kLookNotReady = 0, kLookReady = 1, kLookActive = 2 };

    static constexpr const char* kMultiplierSource = "clickfrenzymeter";
    static constexpr const char* kMeterTooltip = "clickfrenzymetertooltip";
    static constexpr const char* kFrenzyTooltip = "clickfrenzytooltip";
    static constexpr const char* kCursorState = "clickfrenzy";

    explicit ClickFrenzyMeter(ClickFrenzyMeterClass* meterClass);
    // Withdraws the cursor request and lets the slots, trios and screen go.
    ~ClickFrenzyMeter() override;
    ClickFrenzyMeter(const ClickFrenzyMeter&) = delete;
    ClickFrenzyMeter& operator=(const ClickFrenzyMeter&) = delete;

    // Builds the screen and the slots (the game's saved stars sit in the
    // first ones) and enters NotReady. A layout without one of the items the
    // meter needs stops the game: "CLICK FRENZY METER NEEDS \"<item>\"".
    void init();
    void update(float seconds);

    // One star from a screen position; distance 0 lets the meter measure it.
    void addStar(float scale, float distance, const engine::Vector2<float>& start);
    // An acid glob from a screen position to the last star not yet targeted.
    void takeStar(const engine::Vector2<float>& start);
    void fireFrenzyClickEvent(IGameCell* cell);
    void tryShowTooltip();

    void compactSlots();
    void setFull(bool full);
    // Item i of the trio is shown and takes input exactly when i is the look.
    void selectLook(int look, const std::array<RefPtr<engine::Component>, 3>& trio);
    void selectLooks(int look);
    void selectButtonLook(int look);
    // Frenzy look on or off for every normal slot.
    void setFrenzyLook(bool on);
    // Fires the comma-separated game events at a screen position.
    void fireEvents(const std::string& names, const engine::Vector2<float>& at);
    // The absolute screen position of a layout item; zero without it.
    engine::Vector2<float> itemPosition(const std::string& name) const;
    void showSlotGroups(bool frenzy);

    void changeState(ClickFrenzyMeterState* state);
    ClickFrenzyMeterState* getCurrentState() const;
    void forwardAction(const std::string& action);
    void onFrenzyClick();

    // Requests (or withdraws) the frenzy's mouse cursor for the meter.
    void requestFrenzyCursor(bool on);

    void setLevelInPlay(bool inPlay);
    void setBoardIdle(bool idle);

    int getFilledCount() const;
    bool isAnyNormalSlotBusy() const;
    bool isAnySlotBusy() const;
    // The game's running level when it is a normal level, else null.
    static INormalGameLevel* currentNormalLevel();
    // Ready conditions: the level is in play, enough stars sit, and the
    // level is a normal level.
    bool canBeReady() const;

    GenericScreen* getScreen() const { return screen.get(); }
    std::vector<StarSlot>& getNormalSlots() { return normalSlots; }
    std::deque<StarSlot>& getOverflowSlots() { return overflowSlots; }
    bool isFull() const { return full; }
    bool isLevelInPlay() const { return levelInPlay; }
    bool isBoardIdle() const { return boardIdle; }

    // The states (members of the meter).
    CFMNotReadyState* getNotReadyState() const { return notReadyState.get(); }
    CFMReadyState* getReadyState() const { return readyState.get(); }
    CFMIntroState* getIntroState() const { return introState.get(); }
    CFMActiveState* getActiveState() const { return activeState.get(); }

    sigslot::signal0 frenzyStarted;
    sigslot::signal0 frenzyEnded;

    bool tooltipShown = false;
    bool fastMode = false;
    float fastModeCountdown = 0.0f;

private:
    // The layout item of that name; a missing one stops the game.
    engine::Component* requireItem(const std::string& name);
    engine::Container* requireGroup(const std::string& name);
    void releaseSlots();

    RefPtr<GenericScreen> screen;
    std::array<RefPtr<engine::Component>, 3> buttons;
    std::array<RefPtr<engine::Component>, 3> bars;
    std::vector<StarSlot> normalSlots;
    // A deque: a landing star's event may send another star, and a new
    // overflow slot must not move the one that is landing.
    std::deque<StarSlot> overflowSlots;
    bool full = false;
    bool levelInPlay = false;
    bool boardIdle = false;
    bool cursorRequested = false;

    std::unique_ptr<CFMNotReadyState> notReadyState;
    std::unique_ptr<CFMReadyState> readyState;
    std::unique_ptr<CFMIntroState> introState;
    std::unique_ptr<CFMActiveState> activeState;
    StaticStateMachine<ClickFrenzyMeter> machine{this};
};
