/*
 * Fills the MouseCursorMgrClass factory slot with a callback that builds a MouseCursorMgr from the
 * class it is given and ignores its second argument.
 */
#include "ui/ScreenFactories.h"

#include "source/data/FactorySlot.h"
#include "source/data/MouseCursorMgrClass.h"
#include "ui/MouseCursorMgr.h"

void registerScreenFactories()
{
    FactorySlot<MouseCursorMgrClass>::fill([](MouseCursorMgrClass* cursorClass, void*) -> AbstractClassInstance* {
        return new MouseCursorMgr(cursorClass);
    });
}
