/*
 * Holds a key pointer and a value name, and writes the writer's buffer to that value in one of two
 * ways: sealed inside a transaction through store, which close, flush and the destructor reach, or
 * unsealed through commit.
 */
#include "source/data/PersistKeyWriter.h"

#include "engine/PersistTransaction.h"

PersistKeyWriter::PersistKeyWriter(engine::PersistKey* key, const std::string& valueName)
    : key(key), valueName(valueName)
{
}

PersistKeyWriter::~PersistKeyWriter()
{
    if (!closed)
        store();
}

void PersistKeyWriter::store()
{
    if (!buffer || !key)
        return;
    // The value write and the seal happen inside one transaction, which is committed only after
    // both.
    engine::PersistTransaction transaction(key);
    key->setBinary(valueName, buffer.get(), size);
    key->seal();
    transaction.commit();
}

void PersistKeyWriter::close()
{
    if (!closed)
        store();
    BufferWriter::close();
}

void PersistKeyWriter::flush()
{
    store();
}

bool PersistKeyWriter::commit()
{
    if (closed || !buffer || !key)
        return false;
    const bool stored = key->setBinary(valueName, buffer.get(), size);
    BufferWriter::close();
    return stored;
}
