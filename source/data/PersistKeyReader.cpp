#include "source/data/PersistKeyReader.h"

PersistKeyReader::PersistKeyReader(engine::PersistKey* key, const std::string& valueName, uint32_t maxBytes)
{
    if (!key)
        return;
    const uint32_t stored = key->getBinary(valueName, nullptr, 0);
    storedSize = stored;
    if (stored == 0 || stored > maxBytes)
        return;
    auto block = std::make_unique<unsigned char[]>(stored);
    // The value may change between the two reads: only a whole copy counts.
    if (key->getBinary(valueName, block.get(), stored) != stored)
        return;
    ownedBuffer = std::move(block);
    data = ownedBuffer.get();
    size = stored;
}
