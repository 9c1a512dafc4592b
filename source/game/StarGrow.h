// A star that grows out of a spot on screen: its image swells from a tenth of
// its size past its target size, eases back and, once close to the target,
// flies into the click-frenzy meter. A kept star waits at its size until it
// is released. The game manager steps every star grow each frame.
#pragma once

#include "engine/Component.h"
#include "engine/RefPtr.h"

class IVornhelmHud;

class StarGrow {
public:
    // The star moves in fixed steps of this many seconds.
    static constexpr float kStep = 1.0f / 60.0f;
    // The scale the image starts at.
    static constexpr float kStartScale = 0.1f;

    // Takes the image (already in its container) at its current scale. A
    // target scale that is not above 0 is taken as 1.
    StarGrow(engine::Component* image, bool keep, float targetScale, float speedMult);

    // Runs the whole steps the time allows; true once the star has been sent
    // to the HUD's meter (without a HUD it just goes) and its image marked for
    // deletion.
    bool update(float seconds, IVornhelmHud* hud);
    // The star no longer waits: it flies once it is close to its target.
    void release() { keep_ = false; }

    bool isShrinking() const { return shrinking_; }
    bool isKept() const { return keep_; }
    float getTargetScale() const { return target_; }
    engine::Component* getImage() const { return image_.get(); }

private:
    RefPtr<engine::Component> image_;
    bool shrinking_ = false;
    bool keep_;
    float target_;
    float speedMult_;
    float accumulator_ = 0.0f;
};
