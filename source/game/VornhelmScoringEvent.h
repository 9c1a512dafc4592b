// The show that goes with an achievement: it credits points to the score
// (at once, when its first splat lands, or when it goes) and, each at its own
// delay, throws coins onto the coin scale, sends stars to the click-frenzy
// meter, plays sounds, spawns effects and splats, fires further events and
// dispatches named messages. An event with items left after its trigger keeps
// itself alive on the engine's update until they have fired and its splats
// and effects have finished.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/data/VornhelmClassInstance.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Component;
struct UpdateContext;
}

class VornhelmScoringEvent : public VornhelmClassInstance<VornhelmScoringEventClass>,
                             public sigslot::HasSlots,
                             public engine::Object {
public:
    // One entry of the class, fired once its delay has run out.
    class DelaySubItem : public engine::Object {
    public:
        DelaySubItem(VornhelmScoringEvent* event, float delay) : event_(event), delay_(delay) {}
        ~DelaySubItem() override = default;
        virtual void fire() = 0;
        // Counts the delay down; true when the item fired.
        bool tick(float seconds);

    protected:
        VornhelmScoringEvent* event_;  // not counted
        float delay_;
    };
    class FX;
    class Sound;
    class SplatItem;
    class SubScoringEvent;
    class MessageItem;
    class Coin;
    class Star;

    explicit VornhelmScoringEvent(VornhelmScoringEventClass* eventClass);
    ~VornhelmScoringEvent() override;

    // Starts the event at the position with the points (0 or less: the
    // class's), the text of its splats and the score multiplier.
    void trigger(const engine::Vector2<float>& position, int points, const std::string& text, float multiplier);
    // Ends every pending splat and effect now, firing the kill events of
    // those still in the scene.
    void finishPending();
    // One frame of the running event.
    void update(engine::UpdateContext* context);
    // Ends every running event at once, its items unfired and its splats and
    // effects let go: the game they belong to ends (the game manager's end).
    static void endAllRunning();

    // Whether the event keeps itself alive on the engine's update.
    bool isRunning() const { return running_; }
    int getPoints() const { return points_; }
    const engine::Vector2<float>& getPosition() const { return position_; }
    bool isScoreCredited() const { return scoreCredited_; }
    size_t getItemCount() const { return items_.size(); }
    size_t getPendingCount() const { return pendingSplats_.size() + pendingEffects_.size(); }

private:
    void tickItems(float seconds);
    void finishPendingObject(engine::Component* object);
    // Keeps a splat or effect until it finishes, with the event fired where
    // it is when it is cut short.
    void keepPending(std::vector<RefPtr<engine::Component>>& pending, engine::Component* object,
                     const std::string& killEvent);
    // The landing of the splat that carries the event's points.
    static void creditLanding(int points);
    // Stops running: off the engine's update, and the event's own hold on
    // itself let go.
    void stopRunning();

    std::string text_;
    int points_ = 0;
    engine::Vector2<float> position_;
    bool scoreCredited_ = false;
    bool running_ = false;
    std::vector<RefPtr<DelaySubItem>> items_;               // in the order made
    std::vector<RefPtr<engine::Component>> pendingSplats_;  // in the order spawned
    std::vector<RefPtr<engine::Component>> pendingEffects_;
    std::map<engine::Component*, std::string> killEvents_;
};
