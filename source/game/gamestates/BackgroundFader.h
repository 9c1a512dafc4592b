// Brings the scene's background layers ("background" and "skybg") back to
// full colour while the camera is away from the play area, so a screen shown
// in the sky after a darkened chapter sits on an untinted backdrop. It works
// from the engine's update signal for as long as it lives and leaves both
// layers at full colour when it goes.
#pragma once

#include "engine/Object.h"
#include "engine/sigslot.h"
#include "source/game/VornhelmGameMgr.h"

class VornhelmGameMgr::BackgroundFader : public engine::Object, public sigslot::HasSlots {
public:
    // Red, green and blue rise by this much per second of the step.
    static constexpr float kRisePerSecond = 3.0f;

    BackgroundFader();
    ~BackgroundFader() override;

    // Away from "land" (region distance above 0) each layer's red, green and
    // blue rise towards 1 and its alpha becomes 1; resting on "land" nothing
    // changes. Without a scene, or a layer the scene does not have, that
    // layer is left alone.
    void update(engine::UpdateContext* context);
    void step(float seconds);
};
