// A fresh, empty dataset stack as the process's stack (getDataSetStack) for
// one scope. The process's own stack is never destroyed, so tests hold one of
// these instead: on leaving, it empties its stack from the top (each set goes
// when nothing else holds it) and puts the previous stack back.
#pragma once

#include "source/data/DataSetStack.h"

namespace testsupport {

class ScopedDataSetStack {
public:
    ScopedDataSetStack() : previous_(replaceDataSetStack(&stack_)) {}
    ~ScopedDataSetStack()
    {
        stack_.removeAll();
        replaceDataSetStack(previous_);
    }
    ScopedDataSetStack(const ScopedDataSetStack&) = delete;
    ScopedDataSetStack& operator=(const ScopedDataSetStack&) = delete;

    DataSetStack& get() { return stack_; }
    DataSetStack* operator->() { return &stack_; }

private:
    DataSetStack stack_;
    DataSetStack* previous_;
};

} // namespace testsupport
