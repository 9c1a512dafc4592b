// The reference-counting interface: a virtual base of every counted interface,
// so that an object implementing several interfaces still has a single count.
#pragma once

namespace engine {

class Interface {
public:
    virtual int addRef() = 0;
    virtual int release() = 0;
    virtual int getRefCount() const = 0;

protected:
    ~Interface() = default;
};

} // namespace engine
