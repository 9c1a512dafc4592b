/*
 * Makes the meter through its factory slot and reads the class's settings from the element, each
 * default matching the field's initialiser.
 */
#include "source/data/PathLengthMeterClass.h"

#include "engine/Params.h"
#include "source/data/FactorySlot.h"

AbstractClassInstance* PathLengthMeterClass::createInstance()
{
    return FactorySlot<PathLengthMeterClass>::create(this, nullptr);
}

AbstractClassInstance* PathLengthMeterClass::createInstance(void*)
{
    return createInstance();
}

void PathLengthMeterClass::readAttributes(const engine::Params& attributes)
{
    // The count is read as an integer and held as a float, so it is always a whole number.
    pointsPerOverflow = static_cast<float>(attributes.getInt("pointsperoverflow", 10));
    bgImage = attributes.getString("bgimage", "");
    pulseSize = attributes.getFloat("pulsesize", 1.0f);
    pulseReturnFactor = attributes.getFloat("pulsesize", 5.0f);
    pulseMinDecay = attributes.getFloat("pulsemindecay", 0.5f);
    scoreAttachOffset = attributes.getVector2f("scoreattachoffset", {100.0f, 30.0f});
    midasMaxEvent = attributes.getString("midasmaxevent", "");
    sirenSongMult = attributes.getFloat("sirensongmult", 5.0f);
}
