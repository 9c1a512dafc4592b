// The factory slot of one data class: the function that makes the class's
// runtime object, filled by the subsystem that owns that object. Data classes
// never link the layers above them; a class whose object lives there calls
// its slot from createInstance:
//
//     AbstractClassInstance* CellClass::createInstance()
//     {
//         return FactorySlot<CellClass>::create(this, nullptr);
//     }
//
// and the owning subsystem's registration function fills it once at start:
//
//     FactorySlot<CellClass>::fill(&makeCell);
//
// create keeps the contract of every data class: an object that comes out
// invalid is deleted and null returned; an empty slot gives null (which the
// instantiation routine reports). Slots may be filled and read from any
// thread; see docs/data.md.
#pragma once

#include "source/data/AbstractClassInstance.h"

#include <functional>
#include <mutex>
#include <utility>

template <class TClass>
class FactorySlot {
public:
    // (the data class, the argument of createInstance) -> a new object with
    // count 0, or null.
    using Factory = std::function<AbstractClassInstance*(TClass* dataClass, void* argument)>;

    // Puts the factory in the slot (an empty one empties it) and returns
    // what the slot held.
    static Factory fill(Factory factory)
    {
        Slot& s = slot();
        std::lock_guard<std::mutex> lock(s.lock);
        return std::exchange(s.factory, std::move(factory));
    }

    static bool isFilled()
    {
        Slot& s = slot();
        std::lock_guard<std::mutex> lock(s.lock);
        return static_cast<bool>(s.factory);
    }

    // The slot's object for the class (count 0: the caller takes the first
    // reference); null when the slot is empty or the object is not valid.
    static AbstractClassInstance* create(TClass* dataClass, void* argument)
    {
        Factory factory;
        {
            Slot& s = slot();
            std::lock_guard<std::mutex> lock(s.lock);
            factory = s.factory;
        }
        if (!factory)
            return nullptr;
        AbstractClassInstance* instance = factory(dataClass, argument);
        if (instance && !instance->valid) {
            delete instance;
            return nullptr;
        }
        return instance;
    }

private:
    struct Slot {
        std::mutex lock;
        Factory factory;
    };

    static Slot& slot()
    {
        static Slot instance;
        return instance;
    }
};
