/*
 * Fills a game string's text once the base loader has read the item.
 */
#include "source/data/GameStringClassLoader.h"

void GameStringClassLoader::startItem(const engine::Params& attributes)
{
    DataClassLoader::startItem(attributes);
    // The fallback is built on every call, even when "text" is written.
    typedItem->text = attributes.getString("text", "!!ERR:" + namePrefix + itemName);
}
