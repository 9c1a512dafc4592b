// The loader of "gametimer" elements: the layout, warning thresholds and
// countdown events with fixed defaults, then one "segment" child per segment.
// A segment without "rotationmark" or "timealpha" takes the element's segment
// count times 10 (10, 20, 30 ... in file order), so keyless segments run in
// the order they are written, in every timer alike.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/GameTimerClass.h"

class GameTimerClassLoader : public DataClassLoader<GameTimerClassLoader, GameTimerClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;

    bool onSegment(const engine::Params& attributes);

private:
    float segmentCounter_ = 0.0f;  // raised by 10 per "segment" of the element
};
