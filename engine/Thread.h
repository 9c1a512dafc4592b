// The engine's portable thread object: runs its target's run on a new thread
// once started. The platform layer implements start, setPriority and run.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Runnable.h"

namespace engine {

class Thread : public Object, public Runnable {
public:
    // The target is held counted and may be null.
    explicit Thread(Runnable* target) : target_(target) {}
    ~Thread() override = default;

    // False when already started or when the thread cannot be created.
    virtual bool start() = 0;
    virtual bool setPriority(int priority) = 0;

    Runnable* getTarget() const { return target_.get(); }

protected:
    RefPtr<Runnable> target_;
};

} // namespace engine
