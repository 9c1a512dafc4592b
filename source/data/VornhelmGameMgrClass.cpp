/*
 * Creates game managers through the factory slot and reads the debug coins into a weighted list.
 */
#include "source/data/VornhelmGameMgrClass.h"

#include "engine/Params.h"
#include "source/data/FactorySlot.h"

AbstractClassInstance* VornhelmGameMgrClass::createInstance(void* argument)
{
    return FactorySlot<VornhelmGameMgrClass>::create(this, argument);
}

void VornhelmGameMgrClass::parseRandomCoin(const engine::Params& attributes)
{
    const std::string anim = attributes.getString("anim", "");
    const int value = attributes.getInt("value", 0);
    const float weight = attributes.getFloat("weight", 0.0f);
    // An empty animation, or a value or weight of 0 or below, drops the coin silently. For
    // example, value 5 with weight 0 is skipped.
    if (anim.empty() || value <= 0 || weight <= 0.0f)
        return;
    randomCoins.add(RefPtr<randcoin>(new randcoin(anim, value)), weight);
}
