/*
 * Reads length-prefixed Theora packets from a stream, decodes them with libtheora's legacy API,
 * and converts each picture to a surface. open or openStream resets all state, then reads and
 * checks the three header packets. The frame calls then read one record per frame through
 * readPacket and decodePacket. The infoReady_, commentReady_ and decoderReady_ flags record which
 * libtheora objects close must clear. atEnd_ and failed_ stop further decoding.
 */
#include "resources/TheoraVideoReader.h"

#include "engine/Engine.h"
#include "engine/StreamIO.h"
#include "engine/StringUtil.h"

#include <algorithm>
#include <cstring>

namespace {

// Builds the value from the highest byte down. For example, the bytes 10 00 00 00 give 16.
uint64_t readLittleEndian(const unsigned char* bytes, int size)
{
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

inline uint32_t clampByte(int value)
{
    // Limits a converted channel to 0..255. For example, -20 gives 0 and 300 gives 255.
    return static_cast<uint32_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

} // namespace

TheoraVideoReader::TheoraVideoReader()
{
    // Zeroed structures and false ready flags let close and the destructor run safely on a reader
    // that was never opened.
    std::memset(&info_, 0, sizeof info_);
    std::memset(&comment_, 0, sizeof comment_);
    std::memset(&state_, 0, sizeof state_);
    std::memset(&packet_, 0, sizeof packet_);
    std::memset(&picture_, 0, sizeof picture_);
}

TheoraVideoReader::~TheoraVideoReader()
{
    close();
}

void TheoraVideoReader::close()
{
    // Clears in reverse order of setup, and only what was set up. The structures are then zeroed
    // so a reopen starts fresh.
    if (decoderReady_)
        theora_clear(&state_);
    if (commentReady_)
        theora_comment_clear(&comment_);
    if (infoReady_)
        theora_info_clear(&info_);
    std::memset(&info_, 0, sizeof info_);
    std::memset(&comment_, 0, sizeof comment_);
    std::memset(&state_, 0, sizeof state_);
    std::memset(&packet_, 0, sizeof packet_);
    std::memset(&picture_, 0, sizeof picture_);
    decoderReady_ = commentReady_ = infoReady_ = false;
    stream_.reset();
    frameNumber_ = 0;
    // With atEnd_ set, every decode call returns false until a successful open.
    atEnd_ = true;
    failed_ = false;
}

std::string TheoraVideoReader::directoryOf(const std::string& path)
{
    // A leading drive letter is skipped. For example, "C:\v\f.ogv" gives "\v\", "C:f.ogv" and
    // "f.ogv" give "", and "a/b/c.theora" gives "a/b/".
    std::size_t start = 0;
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        start = 2;
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos || slash < start)
        return std::string();
    return path.substr(start, slash + 1 - start);
}

bool TheoraVideoReader::open(const std::string& file)
{
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        return false;
    // Archive checks are turned back on right after this one open, so no other resource load is
    // affected.
    engine->disableArchiveChecks();
    RefPtr<engine::InputStream> stream = engine->openResource(file);
    engine->enableArchiveChecks();
    if (!stream) {
        close();
        return false;
    }
    return openStream(stream.get(), file);
}

bool TheoraVideoReader::openStream(engine::InputStream* stream, const std::string& file)
{
    // Keeps the caller's stream alive through close, which drops stream_, in case stream_ already
    // held the same stream.
    RefPtr<engine::InputStream> hold(stream);
    close();
    if (!stream)
        return false;
    stream_ = stream;
    fileName_ = file;
    atEnd_ = false;

    theora_info_init(&info_);
    infoReady_ = true;
    theora_comment_init(&comment_);
    commentReady_ = true;

    bool ok = true;
    // Each header must both be read and be accepted by theora_decode_header. The loop stops at the
    // first failure.
    for (int i = 0; i < 3 && ok; ++i)
        ok = readPacket() && theora_decode_header(&info_, &comment_, &packet_) >= 0;
    // Only a whole picture inside a coded frame of a sane size is played.
    ok = ok && info_.width > 0 && info_.height > 0 && info_.width <= kMaxFrameSide &&
         info_.height <= kMaxFrameSide && info_.frame_width > 0 && info_.frame_height > 0 &&
         info_.frame_width <= info_.width && info_.frame_height <= info_.height;
    if (ok) {
        // The decoder is created only after the frame-size checks pass, so getFrameWidth and
        // getFrameHeight are bounded by kMaxFrameSide.
        ok = theora_decode_init(&state_, &info_) == 0;
        decoderReady_ = ok;
    }
    if (!ok) {
        close();
        return false;
    }
    // A header flagged end-of-stream leaves a video without frames.
    atEnd_ = packet_.e_o_s != 0;
    frameNumber_ = 0;
    baseName_ = directoryOf(file);
    // The comments are not needed after the headers, so they are freed here. info_ stays, because
    // the frame size is read from it.
    theora_comment_clear(&comment_);
    commentReady_ = false;
    return true;
}

void TheoraVideoReader::endStream(bool failed, const char* reason)
{
    atEnd_ = true;
    // A failure stays recorded even if a later end of stream is not a failure. The logged number
    // is the frame that was not delivered.
    failed_ = failed_ || failed;
    if (engine::Engine* engine = engine::getEngine())
        engine->log("Theora file \"%s\" ends at frame %u: %s\n", fileName_.c_str(), frameNumber_, reason);
}

bool TheoraVideoReader::readPacket()
{
    if (!stream_)
        return false;
    unsigned char header[kRecordHeaderBytes];
    const int32_t got = engine::readFully(stream_.get(), header, kRecordHeaderBytes);
    if (got != kRecordHeaderBytes) {
        // Reading no header bytes at all is a normal end of file and is not logged. Only a partial
        // header counts as a cut-short record.
        if (got != 0)
            endStream(false, "record header cut short");
        else
            atEnd_ = true;
        return false;
    }
    const uint32_t bytes = static_cast<uint32_t>(readLittleEndian(header, 4));
    // The size is checked before resizing, so a corrupt count cannot cause a huge allocation.
    if (bytes > kMaxPacketBytes) {
        endStream(false, "packet too large");
        return false;
    }
    // The buffer only grows and is reused. packet_ points into it, so it stays valid only until
    // the next read.
    if (bytes > packetData_.size())
        packetData_.resize(bytes);
    if (engine::readFully(stream_.get(), packetData_.data(), static_cast<int32_t>(bytes)) !=
        static_cast<int32_t>(bytes)) {
        endStream(false, "packet cut short");
        return false;
    }
    packet_.packet = packetData_.data();
    packet_.bytes = static_cast<long>(bytes);
    // The flags pass through int32_t so a 32-bit value is sign-extended into long.
    packet_.b_o_s = static_cast<long>(static_cast<int32_t>(readLittleEndian(header + 4, 4)));
    packet_.e_o_s = static_cast<long>(static_cast<int32_t>(readLittleEndian(header + 8, 4)));
    packet_.granulepos = static_cast<ogg_int64_t>(readLittleEndian(header + 12, 8));
    packet_.packetno = static_cast<ogg_int64_t>(readLittleEndian(header + 20, 8));
    return true;
}

bool TheoraVideoReader::decodePacket()
{
    if (atEnd_ || !decoderReady_)
        return false;
    if (!readPacket()) {
        atEnd_ = true;
        return false;
    }
    // The end-of-stream frame is still decoded. Only later calls stop.
    if (packet_.e_o_s)
        atEnd_ = true;
    if (theora_decode_packetin(&state_, &packet_) < 0) {
        endStream(true, "frame does not decode");
        return false;
    }
    if (theora_decode_YUVout(&state_, &picture_) < 0 || !picture_.y || !picture_.u || !picture_.v) {
        endStream(true, "no picture from the decoder");
        return false;
    }
    return true;
}

bool TheoraVideoReader::skipFrame()
{
    if (!decodePacket())
        return false;
    ++frameNumber_;
    return true;
}

RefPtr<engine::Surface> TheoraVideoReader::skipToFrame(uint32_t n)
{
    // Skipped frames are decoded but not converted. For example, at frame 0 with n = 3, frames 0
    // to 2 are skipped and frame 3 is returned. When the reader is already at or past n, the next
    // frame is returned.
    while (frameNumber_ < n && skipFrame()) {
    }
    return decodeNextFrame();
}

RefPtr<engine::Surface> TheoraVideoReader::decodeNextFrame()
{
    if (!decodePacket())
        return nullptr;
    engine::Engine* engine = engine::getEngine();
    if (!engine) {
        failed_ = true;
        return nullptr;
    }
    const int width = getFrameWidth(), height = getFrameHeight();
    RefPtr<engine::Surface> surface = engine->createSurface(width, height);
    // A surface of any other size is refused, because convertPicture writes exactly width by
    // height pixels.
    if (!surface || surface->getWidth() != width || surface->getHeight() != height) {
        endStream(true, "no surface for the frame");
        return nullptr;
    }
    surface->setName("[TheoraFrame]");
    surface->setAlphaMode(engine::ALPHA_OPAQUE, 0);
    engine::SurfaceLock* lock = surface->lock();
    // The lock must cover the whole frame. A partial lock is released before giving up.
    if (!lock || !lock->bits || lock->width < width || lock->height < height) {
        if (lock)
            surface->unlock();
        endStream(true, "frame surface cannot be locked");
        return nullptr;
    }
    convertPicture(picture_, width, height, lock->bits, lock->pitch);
    surface->unlock();

    // The name uses the frame number before it is incremented, so the first frame of "v/f.theora"
    // is named "v/0.png".
    const int number = static_cast<int>(frameNumber_);
    surface->setName(formatString("%s%d.png", baseName_.c_str(), number));
    const std::string alphaName = formatString("%s_alpha.%d.png", baseName_.c_str(), number);
    // Alpha mode 2 holds premultiplied colour, so the colour is multiplied
    // by the alpha as it is merged in.
    if (engine->resourceExists(alphaName))
        surface->loadAlphaMask(alphaName, false, true);
    ++frameNumber_;
    return surface;
}

void TheoraVideoReader::convertPicture(const yuv_buffer& picture, int width, int height, uint32_t* bits,
                                       int32_t pitch)
{
    // Conversion never reads past the luma plane, even if the frame is larger.
    width = std::min(width, picture.y_width);
    height = std::min(height, picture.y_height);
    const int uvWidth = picture.uv_width, uvHeight = picture.uv_height;
    if (width <= 0 || height <= 0 || uvWidth <= 0 || uvHeight <= 0 || !bits)
        return;
    // The chroma position in 8.8 fixed point advances by just under half a sample per pixel. For
    // example, uvWidth 320 gives (81920 - 256) / 640 = 127.
    const int stepX = (uvWidth * 256 - 256) / (2 * uvWidth);
    const int stepY = (uvHeight * 256 - 256) / (2 * uvHeight);
    const std::ptrdiff_t yStride = picture.y_stride, uvStride = picture.uv_stride;

    int posY = 0;
    for (int y = 0; y < height; ++y, posY += stepY) {
        const unsigned char* luma = picture.y + y * yStride;
        // The row below is taken only where there is one (its weight is 0
        // whenever the sampling stays inside the plane).
        const int row0 = std::min(posY >> 8, uvHeight - 1);
        const int row1 = std::min(row0 + 1, uvHeight - 1);
        const int fy = posY & 255;
        const unsigned char* u0 = picture.u + row0 * uvStride;
        const unsigned char* u1 = picture.u + row1 * uvStride;
        const unsigned char* v0 = picture.v + row0 * uvStride;
        const unsigned char* v1 = picture.v + row1 * uvStride;
        uint32_t* out = bits + static_cast<std::ptrdiff_t>(y) * pitch;
        int posX = 0;
        for (int x = 0; x < width; ++x, posX += stepX) {
            const int col0 = std::min(posX >> 8, uvWidth - 1);
            const int col1 = std::min(col0 + 1, uvWidth - 1);
            const int fx = posX & 255;
            // Bilinear weights out of 256 from the fractional parts fx and fy. w00 takes the
            // remainder, so the four weights always sum to 257.
            const int w10 = ((256 - fy) * fx) >> 8;
            const int w01 = ((256 - fx) * fy) >> 8;
            const int w11 = (fx * fy) >> 8;
            const int w00 = 257 - w10 - w01 - w11;
            const int u = (w00 * u0[col0] + w10 * u0[col1] + w01 * u1[col0] + w11 * u1[col1]) >> 8;
            const int v = (w00 * v0[col0] + w10 * v0[col1] + w01 * v1[col0] + w11 * v1[col1]) >> 8;
            // This is the common integer BT.601 conversion. For example, luma 16 with u = v = 128
            // gives black, and luma 235 gives (298 * 219 + 128) >> 8 = 255 on every channel.
            const int c = 298 * (luma[x] - 16);
            const int d = u - 128, e = v - 128;
            const uint32_t r = clampByte((c + 409 * e + 128) >> 8);
            const uint32_t g = clampByte((c - 100 * d - 208 * e + 128) >> 8);
            const uint32_t b = clampByte((c + 516 * d + 128) >> 8);
            // The pixel's existing alpha byte is kept, and red, green and blue replace the lower
            // three bytes.
            out[x] = (out[x] & 0xFF000000u) | (r << 16) | (g << 8) | b;
        }
    }
}
