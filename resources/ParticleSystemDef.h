// The description of a whole particle effect as a particle file gives it: one
// or more streams, an automatic stop and a warm-up time.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "resources/ParticleStreamDef.h"

#include <vector>

class ParticleSystemDef : public engine::Object {
public:
    ~ParticleSystemDef() override = default;

    // Appends the stream with a reference.
    void addStream(ParticleStreamDef* stream);
    // Loads every stream's images in order; false as soon as one finds none.
    bool loadImages();

    // Seconds after the start at which the system stops emitting; not
    // positive: never.
    float autoStop = -1.0f;
    // Seconds the system is run forward in one step when it starts.
    float warmup = 0.0f;
    std::vector<RefPtr<ParticleStreamDef>> streams;
};
