// Fills factory slots of data classes with fakes for one scope and puts back
// what each slot held before, in reverse order, when the scope ends:
//
//     testsupport::ScopedFactorySlots slots;
//     slots.fill<CellClass>([&](CellClass* c, void*) { return new FakeCell(c); });
//     slots.empty<GameLevelClass>();
#pragma once

#include "source/data/FactorySlot.h"

#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

class ScopedFactorySlots {
public:
    ScopedFactorySlots() = default;
    ~ScopedFactorySlots()
    {
        for (auto it = restores_.rbegin(); it != restores_.rend(); ++it)
            (*it)();
    }
    ScopedFactorySlots(const ScopedFactorySlots&) = delete;
    ScopedFactorySlots& operator=(const ScopedFactorySlots&) = delete;

    template <class TClass>
    void fill(typename FactorySlot<TClass>::Factory fake)
    {
        auto previous = FactorySlot<TClass>::fill(std::move(fake));
        restores_.push_back([previous = std::move(previous)]() mutable {
            FactorySlot<TClass>::fill(std::move(previous));
        });
    }

    // Empties the slot for the scope.
    template <class TClass>
    void empty()
    {
        fill<TClass>(nullptr);
    }

private:
    std::vector<std::function<void()>> restores_;
};

} // namespace testsupport
