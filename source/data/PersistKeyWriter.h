// A memory writer whose bytes become one binary value of a persisted key:
// stored (and the key sealed) by close, by flush (which keeps the buffer),
// or by the destructor when the writer was not closed. A writer never
// written stores nothing. The caller keeps the key alive meanwhile.
#pragma once

#include "engine/PersistKey.h"
#include "source/data/BufferWriter.h"

#include <string>

class PersistKeyWriter : public BufferWriter {
public:
    PersistKeyWriter(engine::PersistKey* key, const std::string& valueName);
    ~PersistKeyWriter() override;

    void close() override;
    void flush() override;
    // Stores the bytes now without sealing the key (a caller writing several
    // values seals once at the end) and ends the writer; false when nothing
    // was written, the writer was closed or the store refused the value.
    bool commit();

private:
    void store();

    engine::PersistKey* key;  // not counted
    std::string valueName;
};
