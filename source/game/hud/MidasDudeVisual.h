// The base of the commenting character's visuals: one still image, animation
// or slide show shown in a group of the character's screen, the effects it
// spawns when it starts, and the done signal it sends once it has played long
// enough. Made by createMidasVisual from a visual definition of the class.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/sigslot.h"

#include <vector>

namespace engine {
class Component;
class Container;
}
class MidasDudeClass;
class MidasDudeVisualClass;
class ScreenLayout;

class MidasDudeVisual : public engine::Object {
public:
    // What a visual asks of the character that shows it.
    class IOwner {
    public:
        virtual ~IOwner() = default;
        // The character's screen (his class's "quotelayout"), or null.
        virtual ScreenLayout* getMidasScreen() = 0;
        // The character's class (for "defaultfxattach"), or null.
        virtual const MidasDudeClass* getMidasClass() = 0;
    };

    // The definition is not counted: the class that holds it outlives the
    // character.
    explicit MidasDudeVisual(const MidasDudeVisualClass* definition);
    ~MidasDudeVisual() override;
    MidasDudeVisual(const MidasDudeVisual&) = delete;
    MidasDudeVisual& operator=(const MidasDudeVisual&) = delete;

    // Shows the layout element and spawns the definition's effects.
    virtual void start();
    // Hides the layout element and lets go of the effects (removing them
    // when the definition says "instakillfx").
    virtual void stop();
    // Time left = the visual's time.
    virtual void restart();
    virtual void update(float dt);

    const MidasDudeVisualClass* getDefinition() const { return definition_; }
    IOwner* getOwner() const { return owner_; }
    void setOwner(IOwner* owner) { owner_ = owner; }
    float getTimeLeft() const { return timeLeft_; }
    const std::vector<RefPtr<engine::Component>>& getEffects() const { return effects_; }

    // Sent (possibly every update) once the visual has played long enough.
    sigslot::signal0 done;

protected:
    // The definition's layout element in the owner's screen, or null.
    engine::Container* findGroup() const;

    const MidasDudeVisualClass* definition_;
    IOwner* owner_ = nullptr;
    float timeLeft_ = 1000.0f;
    std::vector<RefPtr<engine::Component>> effects_;
};

// A new visual (count 0) of the kind the definition names, or null for a
// null definition or one of another kind.
MidasDudeVisual* createMidasVisual(const MidasDudeVisualClass* definition);
