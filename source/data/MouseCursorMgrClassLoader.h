// The loader of the "mousecursormgr" element: only its name as attribute,
// then one "cursor" child per cursor, in order.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/MouseCursorMgrClass.h"

class MouseCursorMgrClassLoader : public DataClassLoader<MouseCursorMgrClassLoader, MouseCursorMgrClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers()
    {
        DataClassLoader::registerTagHandlers();
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "cursor", &MouseCursorMgrClassLoader::parseMouseCursor);
    }

    bool parseMouseCursor(const engine::Params& attributes)
    {
        typedItem->parseMouseCursor(attributes);
        return true;
    }
};
