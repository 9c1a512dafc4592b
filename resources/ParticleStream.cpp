/*
 * Runs one particle emitter. build copies a stream definition and fills a fixed pool of particles,
 * each holding either an image or a looping frame player as its child. start arms the start delay
 * and the automatic stop, and looks up the parent component. Each update drops live children that
 * ran out of life or left the kill rectangle, counts the delay down, emits whole particles from a
 * fractional credit, and then runs the container update. A pooled particle is free when the pool
 * holds its only reference, so adding it as a child takes it and removing it returns it; build
 * time is summed in one process-wide counter.
 */
#include "resources/ParticleStream.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/Image.h"
#include "engine/UpdateContext.h"
#include "resources/AnimImage.h"
#include "resources/EffectMath.h"
#include "resources/Particle.h"
#include "resources/WaveModifier.h"

#include <atomic>
#include <cmath>

namespace {

// Sum of the ticks spent in build by every stream; it is atomic, so concurrent builds add to it
// without losing counts.
std::atomic<int64_t> gBuildTicks{0};

// Draws one value from the range; a range with equal ends, such as {1, 1}, always gives that
// value.
float drawFrom(const ParticleStreamDef::Range& range)
{
    return effects::randomInRange(range.min, range.max);
}

} // namespace

ParticleStream::ParticleStream()
{
    setFlags(FLAG_NEEDS_UPDATE);
}

ParticleStream::~ParticleStream()
{
    // The live particles point back at this stream: let them go first.
    removeAllChildren();
}

int64_t ParticleStream::getBuildTicksTotal()
{
    return gBuildTicks.load();
}

void ParticleStream::build(const ParticleStreamDef& definition)
{
    engine::Engine* engine = engine::getEngine();
    // Without an engine no time is measured, and this build adds nothing to the counter.
    const int64_t startTicks = engine ? engine->getTicks() : 0;

    // Live children are dropped before the pool, so the old particles, which point back at this
    // stream, are released together with the pool.
    removeAllChildren();
    pool_.clear();
    def_ = definition;

    const int32_t size = definition.getPoolSize();
    // The uncapped count is used only for the warning: a wanted 5000 is logged as cut to 4096.
    const int64_t wanted = definition.getWantedPoolSize();
    if (wanted > size && engine)
        engine->log("WARNING: ParticleStream pool of %lld particles cut to %d (root: \"%s\")\n",
                    static_cast<long long>(wanted), size, definition.path.c_str());

    const bool animated = definition.imageMode == ParticleStreamDef::IMAGES_ANIMATION;
    // Animated streams load their frames per particle from the path, so only still-image streams
    // need images that are already loaded.
    if (definition.images.empty() && !animated)
        engine::fatalError("ParticleStream can't load any specified images or images not specified. (root: \"%s\")",
                           definition.path.c_str());

    pool_.reserve(static_cast<std::size_t>(size));
    for (int32_t i = 0; i < size; ++i) {
        RefPtr<Particle> particle = new Particle;
        if (animated) {
            RefPtr<AnimImage> frames = new AnimImage;
            // Each particle gets its own frame player and so animates on its own; finding zero
            // frames is fatal.
            if (frames->loadFrames(definition.path.c_str(), nullptr, 0) == 0)
                engine::fatalError("ParticleStream Animation could not find images with root \"%s\"",
                                   definition.path.c_str());
            frames->setLooping(true);
            frames->setSpeed(definition.animRate);
            frames->play();
            particle->addChild(frames.get());
        } else {
            // Images are handed out round-robin by pool index: with 3 images, particles 0 to 5 get
            // images 0, 1, 2, 0, 1, 2.
            const std::size_t k = static_cast<std::size_t>(i) % definition.images.size();
            particle->addChild(new engine::Image(definition.images[k].get()));
        }
        particle->setBlendMode(definition.smoothing);
        pool_.push_back(particle);
    }

    if (engine)
        gBuildTicks += engine->getTicks() - startTicks;
    // Colour mode 0 leaves the container's own mode as it was.
    if (definition.colorMode != 0)
        setColorMode(definition.colorMode);
}

void ParticleStream::setParentName(const std::string& name)
{
    parentName_ = name;
}

void ParticleStream::setKillBounds(const engine::Rect<int>& bounds)
{
    // The bounds are stored in the copied definition, so a later build replaces them with the new
    // definition's bounds.
    def_.bounds = bounds;
}

Particle* ParticleStream::getPooledParticle(int index) const
{
    // Any index outside the pool, negative ones included, gives null instead of reading the
    // vector.
    return index >= 0 && index < getPoolSize() ? pool_[static_cast<std::size_t>(index)].get() : nullptr;
}

Particle* ParticleStream::getLiveParticle(int index) const
{
    // Live particles are the children; the result is null when that child is not a Particle.
    return dynamic_cast<Particle*>(getChild(index));
}

void ParticleStream::start()
{
    // A non-positive auto-stop leaves the countdown unarmed, and update only uses it when autoStop
    // is positive.
    if (def_.autoStop > 0.0f)
        autoStopLeft_ = def_.autoStop;
    // With a positive delay, emission waits for update to count the delay down; otherwise it
    // begins at once.
    if (def_.startDelay > 0.0f)
        startDelayLeft_ = def_.startDelay;
    else
        emitting_ = true;
    // The parent is looked up by name at every start, not at build, and is null when there is no
    // engine.
    if (!parentName_.empty()) {
        engine::Engine* engine = engine::getEngine();
        parentComponent_ = engine ? engine->findNamedComponent(parentName_) : nullptr;
    }
}

void ParticleStream::reset()
{
    removeAllChildren();
    // Each pooled particle gets its visible mask flag set again; emitParticle clears it when the
    // particle goes live.
    for (const RefPtr<Particle>& particle : pool_)
        particle->setMaskFlags(FLAG_VISIBLE);
    // A credit of 1 makes the first emitting update after a reset emit at least one particle,
    // since the credit is then rate times dt plus 1.
    emitCredit_ = 1.0f;
}

void ParticleStream::stop()
{
    emitting_ = false;
}

bool ParticleStream::isFinished()
{
    // A stopped stream stays unfinished until its last live particle dies or leaves the bounds.
    return !emitting_ && startDelayLeft_ <= 0.0f && getChildCount() == 0;
}

bool ParticleStream::isPlaying()
{
    return emitting_ || startDelayLeft_ > 0.0f;
}

void ParticleStream::update(engine::UpdateContext* context)
{
    const float dt = context->timeStep;
    // Where the emitter is in the coordinates of particles that do not move
    // with it.
    const engine::Vector2<float> emitter = position_ + context->origin;

    const engine::Rect<int>& kill = def_.bounds;
    // A rectangle with zero or negative width or height means there are no kill bounds.
    const bool killing = kill.left < kill.right && kill.top < kill.bottom;
    // i only advances when nothing was erased, because erasing shifts the next child into slot i.
    for (std::size_t i = 0; i < children_.size();) {
        auto* particle = dynamic_cast<Particle*>(children_[i]);
        bool dead = false;
        if (particle) {
            // A life of exactly 0 survives this pass; only a negative lifeLeft kills. Children
            // that are not Particles are never culled.
            dead = particle->lifeLeft < 0.0f;
            if (!dead && killing) {
                engine::Vector2<float> origin;
                // Group-relative particles are measured from (0, 0). Other particles are measured
                // from the emitter, shifted into their parent component's space, which matches
                // where emitParticle placed them.
                if (!particle->groupRelative) {
                    origin = emitter;
                    if (particle->parentComponent)
                        origin -= particle->parentComponent->getWorldPosition();
                }
                const engine::Vector2<float>& p = particle->getPosition();
                // Offsets are truncated toward zero before the half-open test. With left -10 and
                // right 10, an offset of -10.7 becomes -10 and stays, while 10.0 is culled.
                const int dx = engine::clampToInt(std::trunc(p.x - origin.x));
                const int dy = engine::clampToInt(std::trunc(p.y - origin.y));
                dead = dx < kill.left || dx >= kill.right || dy < kill.top || dy >= kill.bottom;
            }
        }
        if (dead)
            eraseChildAt(i);
        else
            ++i;
    }

    if (def_.startDelay > 0.0f && startDelayLeft_ > 0.0f) {
        startDelayLeft_ -= dt;
        // At exactly 0 the wait is over too; "below 0" alone would never start.
        if (startDelayLeft_ <= 0.0f)
            emitting_ = true;
    }

    if (emitting_) {
        if (def_.autoStop > 0.0f) {
            // The auto-stop counts down only while emitting, so time spent in the start delay does
            // not use it up.
            autoStopLeft_ -= dt;
            if (autoStopLeft_ <= 0.0f)
                stop();  // this frame's emission still runs
        }
        // Fractional emission carries over: at 30 per second, with dt 0.05 and a credit of 0.2,
        // the credit is 1.7, one particle is emitted, and 0.7 is kept.
        float credit = def_.emitRate * dt + emitCredit_;
        const engine::Vector2<float> origin = def_.groupRelative ? engine::Vector2<float>() : emitter;
        while (credit >= 1.0f) {
            // At the maxParticles cap the leftover credit is kept and keeps growing, so a burst
            // follows once particles die.
            if (def_.maxParticles > 0 && getChildCount() >= def_.maxParticles)
                break;
            // No free particle: what is owed comes out when one returns.
            if (!emitParticle(origin))
                break;
            credit -= 1.0f;
        }
        emitCredit_ = credit;
    }

    // The container update runs last, after this frame's culling and emission.
    Container::update(context);
}

Particle* ParticleStream::pickFreeParticle()
{
    // An empty pool never yields a particle, so emission stops at once.
    if (pool_.empty())
        return nullptr;
    // The free particle is searched for with random probes, not a scan. In a nearly full pool all
    // 25 picks can miss; emission then waits for the next frame and the credit is kept.
    for (int attempt = 0; attempt < kPickAttempts; ++attempt) {
        Particle* candidate = pool_[static_cast<std::size_t>(engine::rand()) % pool_.size()].get();
        // Free when the pool holds the only reference.
        if (candidate->getRefCount() == 1)
            return candidate;
    }
    return nullptr;
}

bool ParticleStream::emitParticle(const engine::Vector2<float>& origin)
{
    Particle* p = pickFreeParticle();
    if (!p)
        return false;

    p->stream = this;
    p->blackHole = def_.blackHole;
    p->acceleration = drawFrom(def_.acceleration);

    // Each draw below overwrites what the particle's previous life left.
    engine::Vector2<float> at(drawFrom(def_.positionX), drawFrom(def_.positionY));
    p->parentComponent = nullptr;
    // Independent particles are placed in emitter space, then moved into the parent component's
    // space and tied to it. Group-relative particles keep the bare random offset.
    if (!def_.groupRelative) {
        at += origin;
        if (parentComponent_) {
            at -= parentComponent_->getWorldPosition();
            p->parentComponent = parentComponent_;
        }
    }
    p->groupRelative = def_.groupRelative;
    p->setPosition(at);

    p->startScale = drawFrom(def_.startScale);
    // With scaleConstant set, the end scale equals the start scale and no second draw is made.
    p->endScale = def_.scaleConstant ? p->startScale : drawFrom(def_.endScale);
    // Life and remaining life start equal; the culling in update kills the particle once lifeLeft
    // drops below 0.
    p->life = p->lifeLeft = drawFrom(def_.lifeTime);

    const float vx = drawFrom(def_.velocityX);
    const float vy = drawFrom(def_.velocityY);
    const float angle = drawFrom(def_.emissionAngle);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The velocity is drawn along x and y, then rotated by the emission angle: (10, 0) at an angle
    // of pi/2 becomes about (0, 10).
    p->velocity = {vx * c - vy * s, vx * s + vy * c};

    p->startOpacity = drawFrom(def_.startOpacity);
    p->endOpacity = def_.opacityConstant ? p->startOpacity : drawFrom(def_.endOpacity);

    p->alignToVelocity = def_.alignToVelocity;
    // Rotation and spin are drawn in degrees and stored in radians.
    p->baseRotation = drawFrom(def_.rotation) * effects::kRadiansPerDegree;
    p->spin = drawFrom(def_.spin) * effects::kRadiansPerDegree;
    // A pooled particle starts from its start rotation, not from where its
    // last life left it.
    p->setRotation(p->baseRotation);

    // The keys are cleared first, so a reused particle keeps no keys from its last emission.
    p->opacityKeys.clear();
    for (const InterpolatorKey<float>& key : def_.opacityKeys)
        p->opacityKeys.addKey(key);
    p->hasOpacityKeys = !def_.opacityKeys.empty();

    // A wave from an earlier life never carries over.
    p->clearModifiers();
    const float amplitudeX = drawFrom(def_.jitterAmplitudeX);
    const float amplitudeY = drawFrom(def_.jitterAmplitudeY);
    // A wave is added only when an amplitude is non-zero, and only then are the periods drawn.
    if (amplitudeX != 0.0f || amplitudeY != 0.0f) {
        const float periodX = drawFrom(def_.jitterPeriodX);
        const float periodY = drawFrom(def_.jitterPeriodY);
        p->addModifier(new WaveModifier(periodX, periodY, amplitudeX, amplitudeY, 0.0f));
    }

    p->force = def_.force;
    // A particle without life dies at once: it is never shown.
    if (!(p->life > 0.0f))
        return true;
    p->clearMaskFlags(FLAG_VISIBLE);
    // Becoming a child adds a reference, which marks the particle as taken for pickFreeParticle.
    addChild(p);
    return true;
}

void ParticleStream::updateBounds()
{
    // The bounds are always empty; clearing the dirty flag means they are not asked for again.
    bounds_ = engine::Rect<float>();
    clearDirty(FLAG_BOUNDS_DIRTY);
}

std::string ParticleStream::getClassName() const
{
    return "ParticleStream";
}
