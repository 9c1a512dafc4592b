// An animated visual of the commenting character: a theme animation played
// once per play, repeated until its plays are used up and its minimum time
// has passed, sending its named message once per play.
#pragma once

#include "engine/RefPtr.h"
#include "engine/sigslot.h"
#include "source/game/hud/MidasDudeVisual.h"

class AnimatedImage;

class MidasDudeVisualAnim : public MidasDudeVisual, public sigslot::HasSlots {
public:
    explicit MidasDudeVisualAnim(const MidasDudeVisualClass* definition);
    ~MidasDudeVisualAnim() override;

    // Gets the animation on first use (when the group exists), adds it to the
    // group and shows it.
    void start() override;
    void stop() override;
    // A new play from the first frame of the sequence.
    void restart() override;
    // Sends the "animevent" when its frame is reached (or the visual is
    // done) and done once the plays are over.
    void update(float dt) override;

    AnimatedImage* getAnimation() const { return animation_.get(); }
    float getPlaysLeft() const { return playsLeft_; }
    bool isDone() const { return done_; }
    bool wasEventSent() const { return eventSent_; }

private:
    void onAnimationStopped(unsigned int sequence);
    void replay();

    RefPtr<AnimatedImage> animation_;
    float playsLeft_;
    bool done_ = false;
    bool eventSent_ = false;
};
