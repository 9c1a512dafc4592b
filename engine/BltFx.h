// A blit effect: rides in the draw state and changes how image blits place
// their pixels. A renderer tells the effects apart by their kind.
#pragma once

#include "engine/Object.h"

namespace engine {

class BltFx : public Object {
public:
    static constexpr int kKindNone = 0;
    static constexpr int kKindWave = 1;

    BltFx() = default;
    ~BltFx() override = default;

    // Advances the effect's time; a component calls it with every frame step.
    virtual void update(float /*seconds*/) {}

    int kind = kKindNone;
};

} // namespace engine
