// The base of every state of an owner class T. States are members of their
// owner and live as long as it; the owner pointer is filled in by the state
// machine on every transition into the state.
#pragma once

template <class T>
class StaticStateMachine;

template <class T>
class StaticState {
public:
    virtual void enter() {}
    virtual void exit() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void update(float /*seconds*/) {}
    virtual bool tick(float /*seconds*/) { return false; }
    virtual ~StaticState() = default;

    T* getOwner() const { return owner; }

protected:
    friend class StaticStateMachine<T>;
    T* owner = nullptr;
};
