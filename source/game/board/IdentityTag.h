// A fixed order for the board's objects that does not depend on where they
// live in memory, so that sets of cells and segments walk the same way in
// every run: each object takes the next number of one program-wide counter
// when it is made (nextIdentityTag) and answers it as getIdentityTag.
// IdentityLess orders pointers by it, null first.
#pragma once

#include <cstdint>
#include <set>

// 1, 2, 3, ... for the life of the program (thread-safe).
uint64_t nextIdentityTag();

struct IdentityLess {
    template <class T>
    bool operator()(const T* a, const T* b) const
    {
        return tagOf(a) < tagOf(b);
    }

private:
    template <class T>
    static uint64_t tagOf(const T* object)
    {
        return object ? object->getIdentityTag() : 0;
    }
};

// A set of objects in identity order.
template <class T>
using IdentitySet = std::set<T*, IdentityLess>;
