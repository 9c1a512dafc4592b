/*
 * Makes the cursor manager through the factory slot and turns each cursor element into a
 * MouseCursorEntry appended to cursors, so the list keeps element order.
 */
#include "source/data/MouseCursorMgrClass.h"

#include "engine/FatalError.h"
#include "engine/Params.h"
#include "engine/StringUtil.h"
#include "source/data/FactorySlot.h"

#include <string>

AbstractClassInstance* MouseCursorMgrClass::createInstance()
{
    return FactorySlot<MouseCursorMgrClass>::create(this, nullptr);
}

AbstractClassInstance* MouseCursorMgrClass::createInstance(void*)
{
    return createInstance();
}

void MouseCursorMgrClass::parseMouseCursor(const engine::Params& attributes)
{
    MouseCursorEntry entry;
    entry.resourceId = attributes.getInt("resourceid", 0);
    entry.hardwareCursorImg = attributes.getString("hardwarecursorimg", "");
    // When the attribute is absent, the entry's own default colour stays.
    entry.transparentColor = attributes.getColor("transparentcolor", entry.transparentColor);
    std::vector<std::string> modes;
    // The list is split on commas, and each piece becomes a view mode of the entry.
    splitCommaList(attributes.getString("viewmodes", ""), modes);
    entry.viewModes.insert(modes.begin(), modes.end());
    if (!entry.isUsable())
        engine::fatalErrorNoBox("MOUSE CURSOR NEEDS A hardwarecursorimg OR A resourceid AND SOME viewmodes");
    cursors.push_back(entry);
}
