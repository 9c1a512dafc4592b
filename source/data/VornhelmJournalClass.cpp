/*
 * Reads the journal class's attributes and hands instance creation to the class's factory slot,
 * passing the caller's argument on unchanged.
 */
#include "source/data/VornhelmJournalClass.h"

#include "engine/Params.h"
#include "source/data/FactorySlot.h"

AbstractClassInstance* VornhelmJournalClass::createInstance(void* argument)
{
    return FactorySlot<VornhelmJournalClass>::create(this, argument);
}

void VornhelmJournalClass::readAttributes(const engine::Params& attributes)
{
    // Each default here is fixed rather than the field's current value, so calling readAttributes
    // again resets every attribute the element leaves out, instead of keeping what an earlier read
    // set.
    fadeTime = attributes.getFloat("fadetime", 1.0f);
    layoutFile = attributes.getString("layoutfile", "");
    scrollSpeedMult = attributes.getFloat("scrollspeedmult", 1.0f);
    openCloseTime = attributes.getFloat("openclosetime", 1.0f);
    backingImage = attributes.getString("backingimage", "");
    margin = attributes.getFloat("margin", 1.0f);
    clientAreaScrollOverlap = attributes.getFloat("clientareascrolloverlap", 1.0f);
    backingYOffs = attributes.getFloat("backingyoffs", 0.0f);
    scrollMinSpeed = attributes.getFloat("scrollminspeed", 0.0f);
    minOpenDistance = attributes.getFloat("minopendistance", 0.0f);
    autoPageUp = attributes.getBool("autopageup", false);
    autoClose = attributes.getBool("autoclose", false);
    autoPageDown = attributes.getBool("autopagedown", false);
}
