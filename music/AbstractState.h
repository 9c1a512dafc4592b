// A state of an owner of type T.
#pragma once

#include "music/State.h"

template <class T>
class AbstractState : public State {
public:
    explicit AbstractState(T* owner) : owner(owner) {}
    T* getOwner() const { return owner; }

protected:
    T* owner;
};
