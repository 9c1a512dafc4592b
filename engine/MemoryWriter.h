// A writer into a growable memory buffer.
#pragma once

#include "engine/Object.h"
#include "engine/Writer.h"

#include <string>

namespace engine {

class MemoryWriter : public Object, public Writer {
public:
    void close() override { closed_ = true; }
    // Writes nothing once closed.
    int32_t write(const void* buffer, int32_t count) override;
    void flush() override {}

    const std::string& data() const { return data_; }
    bool isClosed() const { return closed_; }

private:
    std::string data_;
    bool closed_ = false;
};

} // namespace engine
