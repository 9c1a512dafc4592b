// The face by which other subsystems hold a dataset: its theme, pushing it on
// the dataset stack and taking it off again, and the set itself.
#pragma once

#include "engine/Interface.h"

class DataSet;
class VornhelmTheme;

class IVornhelmDataSet : public virtual engine::Interface {
public:
    // The set's own theme (not counted for the caller).
    virtual VornhelmTheme* getTheme() = 0;
    // Pushes the set on the process's dataset stack without a name.
    virtual void push() = 0;
    // Takes the set off the process's dataset stack.
    virtual void remove() = 0;
    virtual DataSet* getDataSet() = 0;

protected:
    ~IVornhelmDataSet() = default;
};
