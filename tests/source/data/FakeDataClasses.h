// Data classes and runtime objects for the data-core tests: a class that makes
// its object through its factory slot without passing the argument on (as
// most classes do), one that passes it on as a persisted key, and counted
// fake objects that remember what they were given and count how many went,
// and a class that breaks the contract.
#pragma once

#include "engine/Object.h"
#include "source/data/FactorySlot.h"
#include "source/data/IBaseDataClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/data/VornhelmPersistedClassInstance.h"

class FakeSlotClass : public engine::Object, public IBaseDataClass {
public:
    AbstractClassInstance* createInstance() { return FactorySlot<FakeSlotClass>::create(this, nullptr); }
    AbstractClassInstance* createInstance(void*) override { return createInstance(); }
};

class FakePersistedClass : public engine::Object, public IBaseDataClass {
public:
    AbstractClassInstance* createInstance(void* argument) override
    {
        return FactorySlot<FakePersistedClass>::create(this, argument);
    }
};

namespace datatest {

// How many fake objects have been destroyed (reset by each test that counts).
inline int g_fakesDestroyed = 0;

class FakeObject : public engine::Object, public VornhelmClassInstance<FakeSlotClass> {
public:
    FakeObject(FakeSlotClass* dataClass, void* argument, bool isValid = true)
        : VornhelmClassInstance<FakeSlotClass>(dataClass), argument(argument)
    {
        valid = isValid;
    }
    ~FakeObject() override { ++g_fakesDestroyed; }

    void* argument;
};

// Another runtime type of the same data class, which no factory here makes.
class OtherFakeObject : public engine::Object, public VornhelmClassInstance<FakeSlotClass> {
public:
    explicit OtherFakeObject(FakeSlotClass* dataClass) : VornhelmClassInstance<FakeSlotClass>(dataClass) {}
};

class FakePersistedObject : public engine::Object, public VornhelmPersistedClassInstance<FakePersistedClass> {
public:
    FakePersistedObject(engine::PersistKey* key, FakePersistedClass* dataClass)
        : VornhelmPersistedClassInstance<FakePersistedClass>(key, dataClass)
    {
    }
    ~FakePersistedObject() override { ++g_fakesDestroyed; }
};

// The slot fillers: every object comes out valid, the argument recorded.
inline AbstractClassInstance* makeFake(FakeSlotClass* dataClass, void* argument)
{
    return new FakeObject(dataClass, argument);
}

inline AbstractClassInstance* makePersistedFake(FakePersistedClass* dataClass, void* argument)
{
    return new FakePersistedObject(static_cast<engine::PersistKey*>(argument), dataClass);
}

} // namespace datatest

// A class that breaks the contract: it hands out the object it made although
// the object came out invalid.
class CarelessClass : public engine::Object, public IBaseDataClass {
public:
    AbstractClassInstance* createInstance(void* argument) override
    {
        return new datatest::FakeObject(nullptr, argument, false);
    }
};
