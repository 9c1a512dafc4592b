/*
 * Fills one meter rank from an element's attributes; keys left out keep the same defaults as the
 * struct's member initializers.
 */
#include "source/data/PathLengthMeterLevel.h"

#include "engine/Params.h"

PathLengthMeterLevel::PathLengthMeterLevel(const engine::Params& attributes)
{
    image = attributes.getString("image", "");
    extraDecayMult = attributes.getFloat("extradecaymult", 1.0f);
    position = attributes.getVector2f("position", {0.0f, 0.0f});
}
