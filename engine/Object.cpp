/*
 * Keeps one atomic count: addRef and release return the new value, and release deletes the object
 * once it reaches 0 or below.
 */
#include "engine/Object.h"

namespace engine {

int Object::addRef()
{
    return refCount_.fetch_add(1, std::memory_order_relaxed) + 1;
}

int Object::release()
{
    const int count = refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count <= 0)
        delete this;
    return count;
}

int Object::getRefCount() const
{
    return refCount_.load(std::memory_order_relaxed);
}

} // namespace engine
