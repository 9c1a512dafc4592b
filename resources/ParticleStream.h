// One emitter of a particle system. It keeps a copy of its definition's values
// and a fixed pool of particles made when it is built; emitting gives a free
// pooled particle random start values and adds it as a child, and a particle
// that dies or leaves the kill rectangle returns to the pool.
#pragma once

#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "engine/Rect.h"
#include "resources/ParticleStreamDef.h"

#include <cstdint>
#include <string>
#include <vector>

class Particle;

class ParticleStream : public engine::Container {
public:
    // Picks of a free particle per emission before it is given up.
    static constexpr int kPickAttempts = 25;

    ParticleStream();
    ~ParticleStream() override;

    // Copies the definition's values and makes the pool of particles, each
    // with its image (or, for animated streams, a frame player). Ends in a
    // fatal error when the definition has no images (or no frames).
    void build(const ParticleStreamDef& definition);

    void setParentName(const std::string& name);
    const std::string& getParentName() const { return parentName_; }
    // The kill rectangle, relative to the emitter; empty: none.
    void setKillBounds(const engine::Rect<int>& bounds);
    void forgetParentComponent() { parentComponent_ = nullptr; }

    // --- Component -------------------------------------------------------------
    // Begins emitting (after the start delay) and looks up the parent component.
    void start() override;
    // Returns every live particle to the pool; the owed emission is 1 again.
    void reset() override;
    void stop() override;
    // Not emitting, not waiting and without live particles.
    bool isFinished() override;
    // Emitting or waiting to.
    bool isPlaying() override;
    // Culls, counts the delay down, emits, then updates the particles.
    void update(engine::UpdateContext* context) override;
    void updateBounds() override;
    std::string getClassName() const override;

    const ParticleStreamDef& getDefinition() const { return def_; }
    int getPoolSize() const { return static_cast<int>(pool_.size()); }
    Particle* getPooledParticle(int index) const;
    int getLiveCount() const { return getChildCount(); }
    Particle* getLiveParticle(int index) const;
    float getEmitCredit() const { return emitCredit_; }
    bool isEmitting() const { return emitting_; }
    float getStartDelayLeft() const { return startDelayLeft_; }
    engine::Component* getParentComponent() const { return parentComponent_; }

    // Ticks spent building streams in this process, for debugging.
    static int64_t getBuildTicksTotal();

private:
    // False when no free particle was found.
    bool emitParticle(const engine::Vector2<float>& origin);
    Particle* pickFreeParticle();

    ParticleStreamDef def_;
    std::string parentName_;
    std::vector<RefPtr<Particle>> pool_;
    float emitCredit_ = 1.0f;
    bool emitting_ = false;
    float autoStopLeft_ = 0.0f;
    float startDelayLeft_ = 0.0f;
    engine::Component* parentComponent_ = nullptr;  // not counted
};
