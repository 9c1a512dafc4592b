// A state machine whose states are all of type S: only typed changes are taken.
#pragma once

#include "music/StateMgr.h"

template <class S>
class AbstractStateMgr : public StateMgr {
public:
    // An untyped state is refused.
    bool changeState(State*) override { return false; }
    virtual bool changeState(S* state) { return switchTo(state); }
    virtual S* getState() const { return static_cast<S*>(current_.get()); }
};
