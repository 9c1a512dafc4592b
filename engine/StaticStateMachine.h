// The {owner, current state} pair embedded in every state-owning class; its
// changeState performs every transition.
#pragma once

#include "engine/StaticState.h"

template <class T>
class StaticStateMachine {
public:
    explicit StaticStateMachine(T* owner = nullptr) : owner_(owner) {}

    void setOwner(T* owner) { owner_ = owner; }
    T* getOwner() const { return owner_; }
    StaticState<T>* getCurrentState() const { return current_; }

    // Exits the current state (if any), then enters the next one (which may be
    // null). Changing to the current state exits and re-enters it.
    void changeState(StaticState<T>* next)
    {
        if (current_)
            current_->exit();
        current_ = next;
        if (next) {
            next->owner = owner_;
            next->enter();
        }
    }

    // An overlay over the current state: the state becomes current and
    // enters, the one it covers does not exit.
    void enterOver(StaticState<T>* next)
    {
        current_ = next;
        if (next) {
            next->owner = owner_;
            next->enter();
        }
    }
    // Back from an overlay (which has exited): the state becomes current
    // again and resumes.
    void returnTo(StaticState<T>* state)
    {
        current_ = state;
        if (state) {
            state->owner = owner_;
            state->resume();
        }
    }

private:
    T* owner_;
    StaticState<T>* current_ = nullptr;
};
