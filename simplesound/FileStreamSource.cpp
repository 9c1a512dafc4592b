/*
 * Owns one decoder, made by FileReaderInt::create on load and deleted on unload. read pulls
 * decoded bytes from it into the caller's buffer and rewinds at the end when looping. The format
 * is rebuilt from the reader on each load and reset on unload.
 */
#include "simplesound/FileStreamSource.h"

#include "simplesound/FileReaderInt.h"

#include <cstring>

namespace simplesounddx {

FileStreamSource::~FileStreamSource()
{
    unload();
}

bool FileStreamSource::load(simplesound::ISoundInputStream* stream)
{
    // Any earlier reader is closed first, so a failed load leaves the source empty.
    unload();
    loadError_.clear();
    reader_ = FileReaderInt::create(stream, &loadError_);
    if (!reader_)
        return false;
    // A file without a single sample is no sound.
    if (reader_->getPcmSize() <= 0) {
        unload();
        loadError_ = "the sound holds no samples";
        return false;
    }
    format_ = WaveFormatEx::pcm16(reader_->getChannels(), reader_->getSampleRate());
    return true;
}

bool FileStreamSource::read(int32_t bytes, void* destination, bool loop, int32_t* /*position*/)
{
    if (bytes <= 0 || !destination)
        return false;
    auto* out = static_cast<unsigned char*>(destination);
    if (!reader_) {
        // With no reader, the destination gets silence and the call returns true.
        std::memset(out, 0, size_t(bytes));
        return true;
    }
    bool ended = false;
    bool afterRewind = false;
    int32_t done = 0;
    while (done < bytes) {
        const int32_t n = reader_->read(out + done, bytes - done);
        if (n > 0) {
            done += n;
            afterRewind = false;
        }
        if (done >= bytes)
            break;
        // The end of the file. One that yields nothing right after a rewind
        // would loop for ever: it ends here as a sound without loop does.
        if (!loop || afterRewind) {
            std::memset(out + done, 0, size_t(bytes - done));
            return true;
        }
        reader_->rewind();
        afterRewind = true;
        ended = true;
    }
    // The result is true when the end of the file was reached during this call, whether the call
    // then padded or wrapped. It is false when every byte came before an end.
    return ended;
}

void FileStreamSource::rewind()
{
    if (reader_)
        reader_->rewind();
}

bool FileStreamSource::unload()
{
    if (reader_) {
        reader_->close();
        delete reader_;
        reader_ = nullptr;
    }
    format_ = WaveFormatEx{};
    return true;
}

int32_t FileStreamSource::getSize()
{
    return reader_ ? reader_->getPcmSize() : 0;
}

int32_t FileStreamSource::addUser(simplesound::SoundHandle* handle)
{
    // The one decoder has a single read position, so a second user gets -1.
    if (!users_.empty())
        return -1;
    return SoundDataSource::addUser(handle);
}

} // namespace simplesounddx
