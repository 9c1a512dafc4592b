// Ready-built particle systems of one effect. acquire hands out a free system,
// recycling those whose users have let them go (the pool's reference is the
// last), and builds another when none is free.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "resources/ParticleSystem.h"
#include "resources/ParticleSystemDef.h"

#include <cstddef>
#include <vector>

class ParticleSystemPool : public engine::Object {
public:
    // Builds count systems ahead.
    ParticleSystemPool(int count, ParticleSystemDef* definition);
    ~ParticleSystemPool() override = default;

    // A system for the caller, who takes (and later drops) its own reference;
    // a recycled one comes back stopped and reset. Null only when no system
    // can be built.
    ParticleSystem* acquire();

    ParticleSystemDef* getDefinition() const { return definition_.get(); }
    std::size_t getFreeCount() const { return free_.size(); }
    std::size_t getInUseCount() const { return inUse_.size(); }

private:
    ParticleSystem* handOut();
    RefPtr<ParticleSystem> buildSystem();

    RefPtr<ParticleSystemDef> definition_;
    std::vector<RefPtr<ParticleSystem>> free_;
    std::vector<RefPtr<ParticleSystem>> inUse_;
};
