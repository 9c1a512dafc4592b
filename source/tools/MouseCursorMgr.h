// The game's mouse-cursor manager: the cursor chooser over the cursors of a
// "mousecursormgr" data class, made by that class (the application makes the
// one named "std" at start). Game objects request and withdraw cursor states
// on it.
#pragma once

#include "source/data/MouseCursorMgrClass.h"
#include "source/data/VornhelmClassInstance.h"
#include "ui/MouseCursorChooser.h"

class MouseCursorMgr : public MouseCursorChooser, public VornhelmClassInstance<MouseCursorMgrClass> {
public:
    // Chooses among the class's cursors (none without a class).
    explicit MouseCursorMgr(MouseCursorMgrClass* cursorClass);
    ~MouseCursorMgr() override;
};
