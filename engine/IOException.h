// A system error met by a stream: an engine exception with an empty message
// and the operating system's error code.
#pragma once

#include "engine/Exception.h"

namespace engine {

class IOException : public Exception {
public:
    explicit IOException(int code = 0) : code_(code) {}
    IOException(const IOException& other) = default;
    IOException& operator=(const IOException& other) = default;

    int getErrorCode() const { return code_; }

private:
    int code_;
};

} // namespace engine
