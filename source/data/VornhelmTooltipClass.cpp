/*
 * Makes tooltip objects through the class's factory slot and reads a tooltip's attributes over the
 * values it already holds.
 */
#include "source/data/VornhelmTooltipClass.h"

#include "engine/Params.h"
#include "engine/StringUtil.h"
#include "source/data/FactorySlot.h"

#include <vector>

AbstractClassInstance* VornhelmTooltipClass::createInstance()
{
    return FactorySlot<VornhelmTooltipClass>::create(this, nullptr);
}

AbstractClassInstance* VornhelmTooltipClass::createInstance(void*)
{
    return createInstance();
}

void VornhelmTooltipClass::readAttributes(const engine::Params& attributes)
{
    // Each default is the current field, so a value copied from a base tooltip survives when the
    // attribute is absent.
    backgroundLayoutSet = attributes.getString("backgroundlayoutset", backgroundLayoutSet);
    fadeTime = attributes.getFloat("fadetime", fadeTime);
    contentLayout = attributes.getString("contentlayout", contentLayout);
    revealSound = attributes.getString("revealsound", revealSound);
    lifetime = attributes.getFloat("lifetime", lifetime);
    std::vector<std::string> names;
    // The default is name, so name must be set before this call; a tooltip named intro with no
    // markseen marks only itself as seen.
    splitCommaList(attributes.getString("markseen", name), names);
    markSeen = std::set<std::string>(names.begin(), names.end());
}
