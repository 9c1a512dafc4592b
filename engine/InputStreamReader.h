// A reader over an input stream. It holds the stream counted; releasing the
// reader releases the stream but never closes it.
#pragma once

#include "engine/InputStream.h"
#include "engine/Reader.h"
#include "engine/RefPtr.h"

namespace engine {

class InputStreamReader : public Reader {
public:
    // The stream may be null: the reader then reads nothing.
    explicit InputStreamReader(InputStream* stream) : stream_(stream) {}

    bool close() override;
    int32_t readBytes(void* buffer, int32_t count) override;
    int read() override;

    InputStream* getStream() const { return stream_.get(); }

private:
    RefPtr<InputStream> stream_;
};

} // namespace engine
