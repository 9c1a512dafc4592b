/*
 * Hands out path IDs from the pool's parameter sequence, each rotated by its entry's "rotation".
 */
#include "source/game/board/PathIDPool.h"

#include "engine/Params.h"

PathIDPool::PathIDPool(PathIDPoolClass* poolClass)
    : VornhelmClassInstance<PathIDPoolClass>(poolClass), ParamSequenceInstanceBase(poolClass)
{
}

PathID PathIDPool::nextPathID()
{
    PathID result("0");
    const engine::Params* params = takeNextParams();
    if (!params)
        return result;
    const std::string digits = params->getString("pathid");
    if (digits.empty())
        return result;
    // "__rand" draws a new side on every call; any other value is read as an int (0 when absent)
    // and wrapped by fromSide.
    const Direction rotation = params->getString("rotation") == "__rand"
                                   ? Direction::random()
                                   : Direction::fromSide(params->getInt("rotation", 0));
    result = PathID(digits);
    rotatePathID(result, rotation);
    return result;
}
