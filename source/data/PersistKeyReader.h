// A reader over one binary value of a persisted key, copied out once on
// construction. A missing or non-binary value reads as empty, and so does a
// value larger than the reader's cap (nothing of it is copied).
#pragma once

#include "engine/PersistKey.h"
#include "source/data/BufferReader.h"

#include <cstdint>
#include <memory>
#include <string>

class PersistKeyReader : public BufferReader {
public:
    static constexpr uint32_t kNoCap = UINT32_MAX;

    PersistKeyReader(engine::PersistKey* key, const std::string& valueName, uint32_t maxBytes = kNoCap);
    ~PersistKeyReader() override = default;

    // The size the stored value announced (0 without one), also when it was
    // over the cap or changed before it could be copied.
    uint32_t getStoredSize() const { return storedSize; }

private:
    std::unique_ptr<unsigned char[]> ownedBuffer;
    uint32_t storedSize = 0;
};
