/*
 * Switches the machine's current state and forwards update and hook to it. Each operation holds
 * the new and old states in local references while calling into them, so a fresh uncounted state,
 * or one replaced by a nested change, lives until the call returns.
 */
#include "music/StateMgr.h"

bool StateMgr::switchTo(State* state)
{
    RefPtr<State> keep(state);
    // changing_ is true only while the old state's exit runs.
    changing_ = true;
    if (RefPtr<State> old = current_)
        old->exit();
    current_ = state;
    changing_ = false;
    if (state)
        state->enter();
    return true;
}

bool StateMgr::changeState(State* state)
{
    return switchTo(state);
}

void StateMgr::update(engine::UpdateContext* context)
{
    if (RefPtr<State> state = current_)
        state->update(context);
}

void StateMgr::hook(intptr_t argument)
{
    if (RefPtr<State> state = current_)
        state->hook(argument);
}

void StateMgr::suspendAndEnter(State* state)
{
    RefPtr<State> keep(state);
    if (RefPtr<State> old = current_)
        old->suspend();
    current_ = state;
    if (state)
        state->enter();
}

void StateMgr::exitAndResume(State* state)
{
    RefPtr<State> keep(state);
    if (RefPtr<State> old = current_)
        old->exit();
    current_ = state;
    if (state)
        state->resume();
}
