// A reader over one binary value of a persisted key, copied out once on
// construction. A missing or non-binary value reads as empty.
#pragma once

#include "engine/PersistKey.h"
#include "source/data/BufferReader.h"

#include <memory>
#include <string>

class PersistKeyReader : public BufferReader {
public:
    PersistKeyReader(engine::PersistKey* key, const std::string& valueName);
    ~PersistKeyReader() override = default;

private:
    std::unique_ptr<unsigned char[]> ownedBuffer;
};
