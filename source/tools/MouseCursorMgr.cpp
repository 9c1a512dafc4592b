/*
 * Builds the cursor manager, giving the chooser the class's cursor list, or no list when the class
 * is null.
 */
#include "source/tools/MouseCursorMgr.h"

MouseCursorMgr::MouseCursorMgr(MouseCursorMgrClass* cursorClass)
    : MouseCursorChooser(cursorClass ? &cursorClass->cursors : nullptr),
      VornhelmClassInstance<MouseCursorMgrClass>(cursorClass)
{
}

MouseCursorMgr::~MouseCursorMgr() = default;
