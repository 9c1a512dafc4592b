// The concrete base of every counted object: one atomic reference count that
// starts at 0; the object deletes itself when a release brings it to 0 or below.
#pragma once

#include "engine/Interface.h"

#include <atomic>

namespace engine {

class Object : public virtual Interface {
public:
    Object() = default;
    // A copy is a new object: it starts unheld, whatever its source's count.
    Object(const Object&) : Interface() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    int addRef() override;
    int release() override;
    int getRefCount() const override;

private:
    std::atomic<int> refCount_{0};
};

} // namespace engine
