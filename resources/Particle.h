// One particle of a stream's pool: a container whose only child is its image
// (or frame player). It moves with simple physics, fades and scales over its
// life, and is drawn at its own position in scene coordinates (relative to a
// parent component when it has one) unless it moves with its stream.
#pragma once

#include "engine/Container.h"
#include "engine/Vector2.h"
#include "resources/KeyInterpolator.h"

#include <cstdint>

class ParticleStream;

class Particle : public engine::Container {
public:
    Particle();
    ~Particle() override = default;

    // Stores the position without marking the bounds dirty: nothing asks a
    // particle for its bounds.
    void setPosition(float x, float y) override;
    using engine::Container::setPosition;

    // Ages, moves, turns, scales and fades the particle, then updates its image.
    void update(engine::UpdateContext* context) override;
    // The component's own draw step, then the origin is put at the particle's
    // scene position, unless it is group-relative.
    void draw(engine::DrawContext* context) override;

    // Set by the stream at each emission.
    ParticleStream* stream = nullptr;
    engine::Vector2<float> velocity;  // pixels per second
    float acceleration = 0.0f;        // pixels per second^2 along the motion
    float startScale = 1.0f;
    float endScale = 1.0f;
    float startOpacity = 1.0f;
    float endOpacity = 1.0f;
    engine::Vector2<float> force;     // pixels per second^2
    bool blackHole = false;
    bool alignToVelocity = false;
    float life = 0.0f;                // seconds given at emission
    float lifeLeft = 0.0f;            // dies below 0
    float baseRotation = 0.0f;        // radians
    float spin = 0.0f;                // radians per second
    engine::Component* parentComponent = nullptr;  // not counted
    int32_t groupRelative = 0;
    bool hasOpacityKeys = false;
    KeyInterpolator<float> opacityKeys;  // multiplier by life fraction
};
