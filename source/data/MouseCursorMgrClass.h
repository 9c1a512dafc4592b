// The data class of the mouse-cursor manager (the "mousecursormgr" element):
// the game's cursors in element order. The manager shows the last entry whose
// view modes match the active cursor states.
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"
#include "ui/MouseCursorEntry.h"

#include <vector>

namespace engine {
class Params;
}

class MouseCursorMgrClass : public engine::Object, public IBaseDataClass {
public:
    MouseCursorMgrClass() = default;
    ~MouseCursorMgrClass() override = default;

    // The cursor manager (count 0) bound to this class, from its factory
    // slot; null when the slot is empty or the object is not valid.
    AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    // A "cursor" element: appends the entry, or stops the load when it has
    // neither an image nor a resource id, or no view mode.
    void parseMouseCursor(const engine::Params& attributes);

    std::vector<MouseCursorEntry> cursors;
};
