/*
 * Wraps an engine stream for the sound decoders: each call passes straight through, with results
 * mapped to 0 on success and -1 on failure, and a null stream answers every call as a failure.
 */
#include "simplesound/SoundInputStreamAdapter.h"

namespace simplesound {

SoundInputStreamAdapter::SoundInputStreamAdapter(engine::RandomAccessInputStream* stream) : stream_(stream)
{
    if (stream_)
        stream_->addRef();
}

SoundInputStreamAdapter::~SoundInputStreamAdapter()
{
    if (stream_)
        stream_->release();
}

int32_t SoundInputStreamAdapter::read(void* buffer, int32_t bytes)
{
    if (!stream_ || bytes <= 0)
        return 0;
    const int32_t n = stream_->read(buffer, bytes);
    // A negative count from the stream is reported as 0 bytes read.
    return n < 0 ? 0 : n;
}

int SoundInputStreamAdapter::seek(int32_t offset, int origin)
{
    return stream_ && stream_->seek(offset, origin) ? 0 : -1;
}

int32_t SoundInputStreamAdapter::tell()
{
    return stream_ ? stream_->tell() : -1;
}

int SoundInputStreamAdapter::close()
{
    return stream_ && stream_->close() ? 0 : -1;
}

int SoundInputStreamAdapter::addRef()
{
    // Both interfaces use the engine object's single reference count.
    return engine::Object::addRef();
}

int SoundInputStreamAdapter::release()
{
    return engine::Object::release();
}

} // namespace simplesound
