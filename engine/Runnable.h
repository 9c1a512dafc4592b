// Something a thread can run.
#pragma once

#include "engine/Interface.h"

#include <cstdint>

namespace engine {

class Runnable : public virtual Interface {
public:
    virtual int32_t run() = 0;

protected:
    ~Runnable() = default;
};

} // namespace engine
