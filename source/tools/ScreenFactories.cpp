/*
 * Registers the construction lambdas for the mouse-cursor manager and high-score screen data
 * classes; each lambda receives the data class and an untyped argument and returns a new instance.
 */
#include "source/tools/ScreenFactories.h"

#include "engine/PersistKey.h"
#include "source/data/FactorySlot.h"
#include "source/data/HighScoreScreenClass.h"
#include "source/data/MouseCursorMgrClass.h"
#include "source/tools/HighScoreScreen.h"
#include "source/tools/MouseCursorMgr.h"

void registerScreenFactories()
{
    // The cursor manager ignores the extra argument.
    FactorySlot<MouseCursorMgrClass>::fill([](MouseCursorMgrClass* cursorClass, void*) -> AbstractClassInstance* {
        return new MouseCursorMgr(cursorClass);
    });
    // Restored under the application's root with its key as the argument.
    FactorySlot<HighScoreScreenClass>::fill([](HighScoreScreenClass* tableClass, void* key) -> AbstractClassInstance* {
        // The argument is cast without a check, so the caller must pass an engine::PersistKey or
        // null.
        return new HighScoreScreen(tableClass, static_cast<engine::PersistKey*>(key));
    });
}
