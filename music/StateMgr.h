// A counted state machine holding one counted current state. A change leaves
// the old state, holds the new one (the old one is released) and enters it.
// The current state is held for the length of every call forwarded to it, so
// a state may change the machine's state from inside its own operations.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "music/State.h"

class StateMgr : public engine::Object {
public:
    ~StateMgr() override = default;

    virtual bool changeState(State* state);
    // The same as changeState.
    virtual bool setState(State* state) { return changeState(state); }
    virtual void update(engine::UpdateContext* context);
    virtual void hook(intptr_t argument);
    // Suspends the current state and enters the new one.
    virtual void suspendAndEnter(State* state);
    // Leaves the current state and resumes the new one.
    virtual void exitAndResume(State* state);

    State* getCurrent() const { return current_.get(); }
    bool isChanging() const { return changing_; }

protected:
    bool switchTo(State* state);

    RefPtr<State> current_;
    bool changing_ = false;
};
