/*
 * Reads the parameter-sequence grammar first, then the pool's two settings, whose defaults match
 * the class's.
 */
#include "source/data/CellSpawningPoolClassLoader.h"

void CellSpawningPoolClassLoader::startItem(const engine::Params& attributes)
{
    ParamSequenceClassLoader::startItem(attributes);
    typedItem->autoAdvanceOnLimited = attributes.getBool("autoadvanceonlimited", true);
    typedItem->maxAdvance = attributes.getInt("maxadvance", 10);
}
