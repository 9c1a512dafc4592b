#include "simplesound/OggFileReader.h"

#include "platform/PcmFormat.h"

#include <cstdint>
#include <limits>
#include <string>

namespace simplesounddx {

namespace {

using simplesound::ISoundInputStream;

// vorbisfile asks for count items of size bytes; it always asks for bytes
// (size 1), so count is what is read.
size_t readCallback(void* buffer, size_t /*size*/, size_t count, void* source)
{
    const size_t most = size_t(std::numeric_limits<int32_t>::max());
    const int32_t n = static_cast<ISoundInputStream*>(source)->read(buffer, int32_t(count < most ? count : most));
    return n > 0 ? size_t(n) : 0;
}

// Our streams position with 32-bit offsets: the low 32 bits are passed on.
int seekCallback(void* source, ogg_int64_t offset, int origin)
{
    return static_cast<ISoundInputStream*>(source)->seek(int32_t(uint32_t(uint64_t(offset))), origin);
}

int closeCallback(void* source)
{
    return static_cast<ISoundInputStream*>(source)->close();
}

long tellCallback(void* source)
{
    return long(static_cast<ISoundInputStream*>(source)->tell());
}

constexpr ov_callbacks kCallbacks = {&readCallback, &seekCallback, &closeCallback, &tellCallback};

// vorbisfile's answer to an open, as a reason.
std::string openFailure(int code)
{
    switch (code) {
    case OV_EREAD: return "the sound file cannot be read";
    case OV_ENOTVORBIS: return "not an Ogg Vorbis file";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "damaged Vorbis header";
    default: return "Ogg Vorbis file cannot be opened (error " + std::to_string(code) + ")";
    }
}

int32_t toInt32(int64_t value)
{
    return value > int64_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                 : int32_t(value);
}

} // namespace

OggFileReader::OggFileReader() = default;

OggFileReader::~OggFileReader()
{
    close();
}

OggFileReader* OggFileReader::create(ISoundInputStream* stream, std::string* reason)
{
    auto* reader = new OggFileReader();
    if (!reader->open(stream)) {
        if (reason)
            *reason = reader->error();
        delete reader;
        return nullptr;
    }
    return reader;
}

bool OggFileReader::open(ISoundInputStream* stream)
{
    close();
    error_.clear();
    if (!stream) {
        error_ = "no sound data";
        return false;
    }
    // The size of the file (the library's raw total stops at its last page).
    int64_t fileSize = -1;
    if (stream->seek(0, 2) == 0)
        fileSize = stream->tell();
    if (stream->seek(0, 0) != 0)
        fileSize = -1;
    // A failed open leaves the decoder state cleared without closing the source.
    int failure = ov_test_callbacks(stream, &file_, nullptr, 0, kCallbacks);
    if (failure == 0)
        failure = ov_test_open(&file_);
    if (failure != 0) {
        error_ = openFailure(failure);
        file_ = OggVorbis_File{};
        stream->close();
        return false;
    }
    const vorbis_info* info = ov_info(&file_, -1);
    const ogg_int64_t frames = ov_pcm_total(&file_, -1);
    const plat::PcmFormat format{uint16_t(info ? info->channels : 0), uint32_t(info ? info->rate : 0), 16};
    if (!info)
        error_ = "Ogg Vorbis file without stream information";
    else if (info->channels < 1 || info->channels > 2)
        error_ = "Ogg Vorbis sound has " + std::to_string(info->channels) + " channels; a sound has one or two";
    else if (info->rate < long(plat::PcmFormat::kMinRate) || info->rate > long(plat::PcmFormat::kMaxRate))
        error_ = "Ogg Vorbis sample rate " + std::to_string(info->rate) + " Hz is outside " +
                 std::to_string(plat::PcmFormat::kMinRate) + ".." + std::to_string(plat::PcmFormat::kMaxRate);
    else if (frames < 0 || fileSize < 0)
        error_ = "Ogg Vorbis file whose length cannot be found (it must be seekable)";
    if (!error_.empty()) {
        // ov_clear calls the close callback.
        ov_clear(&file_);
        file_ = OggVorbis_File{};
        return false;
    }
    sampleRate_ = int32_t(info->rate);
    channels_ = info->channels;
    rawSize_ = toInt32(fileSize);
    // Computed in 64 bits and capped, so that it always fits a sound buffer.
    pcmSize_ = int32_t(plat::capPcmFrames(frames, format.blockAlign()) * format.blockAlign());
    stream_ = stream;
    stream_->addRef();
    return true;
}

bool OggFileReader::close()
{
    if (stream_) {
        ov_clear(&file_);
        file_ = OggVorbis_File{};
        ISoundInputStream* stream = stream_;
        stream_ = nullptr;
        stream->release();
    }
    sampleRate_ = channels_ = rawSize_ = pcmSize_ = 0;
    return true;
}

int32_t OggFileReader::read(void* buffer, int32_t bytes)
{
    if (!stream_ || !buffer || bytes <= 0)
        return 0;
    auto* out = static_cast<char*>(buffer);
    int32_t done = 0;
    while (done < bytes) {
        int link = 0;
        const long n = ov_read(&file_, out + done, bytes - done, 0, 2, 1, &link);
        if (n <= 0)
            break;
        // A chained file whose later part changes the shape of the sound
        // ends where the change is.
        const vorbis_info* info = ov_info(&file_, link);
        if (!info || info->channels != channels_ || info->rate != sampleRate_)
            break;
        done += int32_t(n);
    }
    return done;
}

void OggFileReader::rewind()
{
    if (stream_)
        ov_raw_seek(&file_, 0);
}

} // namespace simplesounddx
