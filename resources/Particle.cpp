/*
 * Moves a particle on each update. Life shrinks by the time step, and velocity gains acceleration
 * along its own direction, a constant force and, when set, a pull toward the stream's black hole;
 * position then follows. Rotation, scale and opacity are set from the elapsed life fraction before
 * the image child updates. draw places the origin at the particle's scene position.
 */
#include "resources/Particle.h"

#include "engine/DrawContext.h"
#include "engine/UpdateContext.h"
#include "resources/EffectMath.h"
#include "resources/ParticleStream.h"

#include <algorithm>
#include <cmath>

namespace {

// The unit vector along v; a zero vector stays zero.
engine::Vector2<float> direction(const engine::Vector2<float>& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? v / length : v;
}

} // namespace

Particle::Particle()
{
    setFlags(FLAG_NEEDS_UPDATE | FLAG_ALWAYS_UPDATED);
    setMaskFlags(FLAG_BOUNDS_DIRTY);
}

void Particle::setPosition(float x, float y)
{
    position_ = {x, y};
}

void Particle::update(engine::UpdateContext* context)
{
    const float dt = context->timeStep;
    lifeLeft -= dt;

    velocity += direction(velocity) * (acceleration * dt) + force * dt;
    if (blackHole && stream) {
        const ParticleStreamDef& def = stream->getDefinition();
        engine::Vector2<float> target = def.blackHolePos;
        // The black hole position is relative to the stream, and a particle that is not
        // group-relative is in scene coordinates, so the stream's world position is added.
        if (!groupRelative)
            target += stream->getWorldPosition();
        velocity += direction(target - position_) * (def.blackHoleAccel * dt);
    }
    setPosition(position_ + velocity * dt);

    if (alignToVelocity) {
        if (std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y) > 0.1f) {
            // atan covers only -pi/2..pi/2, so leftward motion adds pi: a velocity of (-1, 0)
            // gives 0 + pi.
            float angle = velocity.x != 0.0f ? std::atan(velocity.y / velocity.x)
                                             : std::copysign(effects::kPi / 2.0f, velocity.y);
            if (velocity.x < 0.0f)
                angle += effects::kPi;
            rotation_ = angle + baseRotation;
        }
    } else {
        rotation_ += spin * dt;
    }

    // Elapsed fraction of life: a life of 2 s with 0.5 s left gives t = 0.75.
    const float t = (life - lifeLeft) / life;
    const float scale = std::max(0.0f, startScale + t * (endScale - startScale));
    float opacity = startOpacity + t * (endOpacity - startOpacity);
    if (hasOpacityKeys)
        opacity *= opacityKeys.valueAt(t);
    setScale(scale, scale);
    setAlpha(std::clamp(opacity, 0.0f, 1.0f));

    Container::update(context);
}

void Particle::draw(engine::DrawContext* context)
{
    Component::draw(context);
    if (groupRelative)
        return;
    // Put the origin at the scene position directly: a translation would be
    // turned by the particle's own angle while rotation is on.
    engine::Vector2<float> at = position_;
    if (parentComponent)
        at += parentComponent->getWorldPosition();
    context->getState().origin = at;
}
