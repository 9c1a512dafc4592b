/*
 * Keeps prebuilt particle systems of one definition in a free list and an in-use list. acquire
 * moves a system from free to in-use; when none is free it first reclaims in-use systems that only
 * the pool still references, and builds a new one only when that finds nothing.
 */
#include "resources/ParticleSystemPool.h"

#include "resources/ParticleStream.h"

ParticleSystemPool::ParticleSystemPool(int count, ParticleSystemDef* definition) : definition_(definition)
{
    // A system that fails to build is skipped, so the pool can start with fewer than count free
    // systems.
    for (int i = 0; i < count; ++i) {
        RefPtr<ParticleSystem> system = buildSystem();
        if (system)
            free_.push_back(system);
    }
}

RefPtr<ParticleSystem> ParticleSystemPool::buildSystem()
{
    if (!definition_)
        return nullptr;
    RefPtr<ParticleSystem> system = new ParticleSystem;
    if (!system->build(*definition_))
        return nullptr;
    return system;
}

ParticleSystem* ParticleSystemPool::handOut()
{
    // Precondition: free_ is not empty. The most recently freed system is handed out first.
    RefPtr<ParticleSystem> system = free_.back();
    free_.pop_back();
    inUse_.push_back(system);
    return system.get();
}

ParticleSystem* ParticleSystemPool::acquire()
{
    if (!free_.empty())
        return handOut();

    // Systems whose users have let them go come back, stopped and reset.
    for (std::size_t i = 0; i < inUse_.size();) {
        // A count of 1 is the inUse_ entry alone. i advances only when nothing is erased, because
        // erasing shifts the next entry into slot i.
        if (inUse_[i]->getRefCount() == 1) {
            RefPtr<ParticleSystem> system = inUse_[i];
            inUse_.erase(inUse_.begin() + static_cast<std::ptrdiff_t>(i));
            // Stopped, reset and cut from its parent component before it can be handed out again.
            system->stop();
            system->reset();
            for (int s = 0; s < system->getStreamCount(); ++s)
                if (ParticleStream* stream = system->getStream(s))
                    stream->forgetParentComponent();
            free_.push_back(system);
        } else {
            ++i;
        }
    }
    if (!free_.empty())
        return handOut();

    // A fresh system goes straight to inUse_, so the free count stays at zero.
    RefPtr<ParticleSystem> system = buildSystem();
    if (!system)
        return nullptr;
    inUse_.push_back(system);
    return system.get();
}
