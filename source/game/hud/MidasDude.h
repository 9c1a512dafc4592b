// The commenting character of the HUD: he shows one visual at a time and now
// and then a quote in a bubble. Others drive him by names only: they switch
// named states (moods) on and off and queue named events; waiting events are
// played one after the other before any state, and otherwise the active state
// of highest priority is shown. He falls asleep after a while without input
// in play and wakes at any mouse press.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/data/MidasDudeClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/game/hud/MidasDudeVisual.h"
#include "source/game/hud/MidasQuoteBubble.h"
#include "source/tools/SceneObjectMixin.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {
class Surface;
}
class GenericScreen;
class TextItem;

class MidasDude : public sigslot::HasSlots,
                  public engine::Object,
                  public VornhelmClassInstance<MidasDudeClass>,
                  public SceneObjectMixin,
                  public MidasDudeVisual::IOwner {
public:
    // The base of the character's two states.
    class MidasDudeState : public StaticState<MidasDude> {};

    // Shows the shown state: its visuals in turn and its quotes from time
    // to time, until an event waits or another state is chosen.
    class MidasDudeInStateState : public MidasDudeState {
    public:
        void enter() override;
        void update(float seconds) override;

        float quoteCountdown = 0.0f;
    };

    // Plays the current event: one quote and one visual, then back to what
    // is chosen next.
    class MidasDudeInEventState : public MidasDudeState {
    public:
        void enter() override;
        void update(float seconds) override;
    };

    static constexpr const char* kBaseState = "__base";
    static constexpr const char* kSleepState = "sleep";

    explicit MidasDude(MidasDudeClass* midasClass);
    // Stops the current visual and leaves the scene.
    ~MidasDude() override;
    MidasDude(const MidasDude&) = delete;
    MidasDude& operator=(const MidasDude&) = delete;

    // Builds the screen and the quote bubble, listens to the mouse for
    // waking up, and shows the chosen state.
    void init();
    // Once per frame, from the HUD.
    void update(float seconds);

    // Switches a named state on or off and chooses the state to show next
    // (it takes effect at the next choice). Any state but "sleep" wakes him.
    void setStateActive(const std::string& name, bool active);
    // Queues a named event (it wakes him). False when it is not queued: an
    // empty name, no such event, or an event marked "ignore".
    bool queueEvent(const std::string& name);
    // Forgets every active state and chooses "__base".
    void reset();
    // "sleep" off and the idle time back to 0.
    void wakeUp();
    void setQuotesEnabled(bool enabled) { quotesEnabled = enabled; }

    // --- the quote bubble ----------------------------------------------------------------------
    void prepareQuoteBubble();
    // Shows the quote's text in the bubble for that many seconds and plays
    // its sound. A quote without a text item to show it in, or whose game
    // string is missing or empty, is skipped with a log line: no bubble, no
    // sound, nothing showing.
    void showQuote(const MidasDudeQuote* quote, float seconds);
    void hideQuote();
    // A new bubble surface for the text item's text (or null) and the
    // text's offset from the bubble's top-right corner.
    RefPtr<engine::Surface> composeQuoteBubble(TextItem* text, engine::Vector2<float>& offset);

    // --- MidasDudeVisual::IOwner ----------------------------------------------------------------
    ScreenLayout* getMidasScreen() override;
    const MidasDudeClass* getMidasClass() override { return dataClass; }

    // --- what the states and the tests ask ----------------------------------------------------------
    // Waiting events first, else the chosen state when it is not already
    // shown. False when nothing changed.
    bool chooseWhatToShow();
    // A visual from the list: the only one, or up to five picks for one
    // other than the last picked. It becomes the last picked (also null).
    MidasDudeVisualClass* pickVisual(const MidasDudeEventClass::Visuals& visuals);
    // Starts the definition's visual (null: the pending one, else the last
    // picked one), or restarts it when it is the current one.
    void startVisual(MidasDudeVisualClass* definition);
    void onVisualDone();

    MidasDudeState* getCurrentState() const;
    MidasDudeInStateState* getInState() { return &inState; }
    MidasDudeInEventState* getInEventState() { return &inEventState; }
    GenericScreen* getScreen() const { return screen.get(); }
    MidasQuoteBubble& getQuoteBubble() { return quoteBubble; }
    TextItem* getQuoteText() const { return quoteText.get(); }
    MidasDudeStateClass* getChosenState() const { return chosenState; }
    MidasDudeStateClass* getShownState() const { return shownState; }
    const std::string& getShownStateName() const { return shownStateName; }
    MidasDudeEventClass* getCurrentEvent() const { return currentEvent.get(); }
    const std::string& getCurrentEventName() const { return currentEventName; }
    size_t getQueuedEventCount() const { return eventQueue.size(); }
    MidasDudeVisual* getCurrentVisual() const { return currentVisual.get(); }
    MidasDudeVisualClass* getPendingVisual() const { return pendingVisual.get(); }
    MidasDudeVisualClass* getLastPickedVisual() const { return lastPickedVisual.get(); }
    bool isVisualPlaying() const { return visualPlaying; }
    bool isQuoteShowing() const { return quoteShowing; }
    bool areQuotesEnabled() const { return quotesEnabled; }
    bool isInterruptPending() const { return interruptPending; }
    float getIdleTime() const { return idleTime; }
    const std::set<std::string>& getActiveStates() const { return activeStates; }
    bool isStateActive(const std::string& name) const { return activeStates.count(name) != 0; }

    float visualSwitchCountdown = 0.0f;

private:
    struct QueuedEvent {
        std::string name;
        RefPtr<MidasDudeEventClass> event;
    };

    void changeState(MidasDudeState* state);
    // The finished visual of the current event sends a named message: it
    // stays on its last picture instead of playing again.
    bool holdsEventVisual() const;
    void updateIdleTime(float seconds);
    // The state class of that name, or null.
    MidasDudeStateClass* findState(const std::string& name) const;
    // The event of that name in the shown state's events, then the class's.
    MidasDudeEventClass* findEvent(const std::string& name) const;
    // The visual object of a definition, made on first use and kept.
    MidasDudeVisual* visualFor(MidasDudeVisualClass* definition);
    // The text item named by the quote, else the class's default one.
    TextItem* quoteTextItem(const MidasDudeQuote& quote);
    void onMouseButton(const engine::Vector2<int>& position);
    void onMouseWheel(const engine::Vector2<int>& position, int delta);
    void disconnectFromMouse();

    RefPtr<GenericScreen> screen;
    RefPtr<TextItem> quoteText;
    MidasDudeStateClass* chosenState = nullptr;
    std::string chosenStateName;
    MidasDudeStateClass* shownState = nullptr;
    std::string shownStateName;
    std::deque<QueuedEvent> eventQueue;
    RefPtr<MidasDudeEventClass> currentEvent;
    std::string currentEventName;
    RefPtr<MidasDudeVisualClass> pendingVisual;
    RefPtr<MidasDudeVisualClass> lastPickedVisual;
    bool visualPlaying = false;
    RefPtr<MidasDudeVisual> currentVisual;
    std::map<const MidasDudeVisualClass*, RefPtr<MidasDudeVisual>> visualCache;
    bool quoteShowing = false;
    float quoteDisplayCountdown = 0.0f;
    bool quotesEnabled = true;
    MidasQuoteBubble quoteBubble;
    bool interruptPending = false;
    float idleTime = 0.0f;
    std::set<std::string> activeStates;
    bool listeningToMouse = false;

    MidasDudeInStateState inState;
    MidasDudeInEventState inEventState;
    StaticStateMachine<MidasDude> machine{this};
};
