/*
 * Adapts a possibly null input stream to the Reader calls; with no stream, close fails and every
 * read returns nothing.
 */
#include "engine/InputStreamReader.h"

namespace engine {

bool InputStreamReader::close()
{
    return stream_ ? stream_->close() : false;
}

int32_t InputStreamReader::readBytes(void* buffer, int32_t count)
{
    return stream_ ? stream_->read(buffer, count) : 0;
}

int InputStreamReader::read()
{
    if (!stream_)
        return -1;
    unsigned char byte = 0;
    if (stream_->read(&byte, 1) != 1)
        return -1;
    return byte;
}

} // namespace engine
