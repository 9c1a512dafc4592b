// The data class of the debug manager (the "debugmanager" element): the
// scene layer that shows the debug display, the tree statistics and the
// timing graph. Empty: the manager is in no layer and draws nothing.
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"

#include <string>

class VornhelmDebugManagerClass : public engine::Object, public IBaseDataClass {
public:
    VornhelmDebugManagerClass() = default;
    ~VornhelmDebugManagerClass() override = default;

    // The debug manager (count 0) bound to this class, from its factory
    // slot; null when the slot is empty or the object is not valid.
    AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    std::string sceneLayer;
};
