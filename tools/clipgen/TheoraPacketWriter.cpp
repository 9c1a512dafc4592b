/*
 * Writes a Theora stream as a flat file of records, each a 28-byte little-endian header followed
 * by the packet bytes. The constructor checks the settings, creates the encoder and writes the
 * three header packets. addFrame converts RGBA to 4:2:0 YCbCr in member planes and keeps the frame
 * pending; it is encoded by the next addFrame or by finish, so the last frame can be flagged as
 * the end of the stream. The calls must come in this order: constructor, at least one addFrame,
 * then finish.
 */
#include "tools/clipgen/TheoraPacketWriter.h"

#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tools {

namespace {

uint8_t clampByte(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Appends the low bytes of the value, least significant first.
void putLe(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

TheoraPacketWriter::TheoraPacketWriter(const std::string& path, int width, int height,
                                       float framesPerSecond, int quality)
    : path_(path), width_(width), height_(height), codedWidth_((width + 15) & ~15),
      codedHeight_((height + 15) & ~15)
{
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        throw std::invalid_argument("frame size must be from 1x1 to 4096x4096");
    if (!(framesPerSecond > 0.0f && framesPerSecond <= 1000.0f))
        throw std::invalid_argument("frame rate must be above 0 and at most 1000");
    if (quality < 0 || quality > 63)
        throw std::invalid_argument("quality must be from 0 to 63");

    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>(codedWidth_);
    info.frame_height = static_cast<ogg_uint32_t>(codedHeight_);
    info.pic_width = static_cast<ogg_uint32_t>(width);
    info.pic_height = static_cast<ogg_uint32_t>(height);
    // The engine shows the top-left picture-sized part of each decoded frame,
    // whatever offset the stream declares, so the picture sits there.
    info.pic_x = 0;
    info.pic_y = 0;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.target_bitrate = 0;
    info.quality = quality;
    info.keyframe_granule_shift = 6;
    // Whole rates are stored exactly; others are stored in thousandths, so 29.97 becomes
    // 29970/1000.
    if (std::floor(framesPerSecond) == framesPerSecond) {
        info.fps_numerator = static_cast<ogg_uint32_t>(framesPerSecond);
        info.fps_denominator = 1;
    } else {
        info.fps_numerator = static_cast<ogg_uint32_t>(std::lround(framesPerSecond * 1000.0f));
        info.fps_denominator = 1000;
    }
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    encoder_.reset(th_encode_alloc(&info));
    th_info_clear(&info);
    if (!encoder_)
        throw std::runtime_error("the Theora encoder refused the frame settings");

    // The coded sizes are multiples of 16, so each chroma plane is exactly a quarter of the luma
    // plane.
    y_.resize(static_cast<size_t>(codedWidth_) * static_cast<size_t>(codedHeight_));
    cb_.resize(y_.size() / 4);
    cr_.resize(y_.size() / 4);

    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_)
        throw std::runtime_error("cannot create " + path);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    int headers = 0;
    int status = 0;
    // flushheader returns a positive value for each header packet and 0 once all of them are out.
    while ((status = th_encode_flushheader(encoder_.get(), &comment, &packet)) > 0) {
        writeRecord(packet);
        ++headers;
    }
    th_comment_clear(&comment);
    if (status < 0 || headers != 3)
        throw std::runtime_error("the Theora encoder did not produce its three header packets");
}

void TheoraPacketWriter::EncoderFree::operator()(th_enc_ctx* encoder) const
{
    th_encode_free(encoder);
}

uint8_t TheoraPacketWriter::lumaOf(int r, int g, int b)
{
    // White (255, 255, 255) gives (56100 + 128) >> 8 = 219, plus 16 = 235; black gives 16.
    return clampByte(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
}

void TheoraPacketWriter::addFrame(const PngImage& frame)
{
    if (finished_)
        throw std::logic_error("TheoraPacketWriter: frame after finish");
    // The frame number in the message counts the pending frame too.
    if (frame.width() != width_ || frame.height() != height_ || frame.format() != PngImage::Format::Rgba)
        throw std::invalid_argument("frame " + std::to_string(frames_ + (pending_ ? 1 : 0)) +
                                    " is not an RGBA image of " + std::to_string(width_) + "x" +
                                    std::to_string(height_));
    // The planes hold only one frame, so the pending one has to be encoded before they are
    // overwritten.
    if (pending_)
        encodePending(false);

    // The padding beyond the picture repeats its edge pixels, which costs the
    // encoder least.
    auto at = [&](int x, int y) { return frame.pixel(std::min(x, width_ - 1), std::min(y, height_ - 1)); };
    for (int y = 0; y < codedHeight_; ++y)
        for (int x = 0; x < codedWidth_; ++x) {
            const uint8_t* p = at(x, y);
            y_[static_cast<size_t>(y * codedWidth_ + x)] = lumaOf(p[0], p[1], p[2]);
        }
    const int chromaWidth = codedWidth_ / 2;
    for (int cy = 0; cy < codedHeight_ / 2; ++cy)
        for (int cx = 0; cx < chromaWidth; ++cx) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const uint8_t* p = at(2 * cx + dx, 2 * cy + dy);
                    r += p[0];
                    g += p[1];
                    b += p[2];
                }
            // Sums of four pixels: shifts of 10 instead of 8 average them.
            size_t i = static_cast<size_t>(cy * chromaWidth + cx);
            // The coefficients of each row add to 0, so a grey pixel of any level gives exactly
            // 128.
            cb_[i] = clampByte(((-38 * r - 74 * g + 112 * b + 512) >> 10) + 128);
            cr_[i] = clampByte(((112 * r - 94 * g - 18 * b + 512) >> 10) + 128);
        }
    pending_ = true;
}

void TheoraPacketWriter::encodePending(bool last)
{
    th_ycbcr_buffer buffer;
    buffer[0] = {codedWidth_, codedHeight_, codedWidth_, y_.data()};
    buffer[1] = {codedWidth_ / 2, codedHeight_ / 2, codedWidth_ / 2, cb_.data()};
    buffer[2] = {codedWidth_ / 2, codedHeight_ / 2, codedWidth_ / 2, cr_.data()};
    if (th_encode_ycbcr_in(encoder_.get(), buffer) != 0)
        throw std::runtime_error("the Theora encoder refused frame " + std::to_string(frames_));
    ogg_packet packet;
    int packets = 0;
    int status = 0;
    // The final frame is flagged as last, which marks the end of the stream.
    while ((status = th_encode_packetout(encoder_.get(), last ? 1 : 0, &packet)) > 0) {
        writeRecord(packet);
        ++packets;
    }
    // The engine's reader takes one packet for one frame.
    if (status < 0 || packets != 1)
        throw std::runtime_error("the Theora encoder gave " + std::to_string(packets) +
                                 " packets for frame " + std::to_string(frames_));
    ++frames_;
    pending_ = false;
}

int TheoraPacketWriter::finish()
{
    // A second call only returns the frame count again.
    if (finished_)
        return frames_;
    // addFrame always leaves a frame pending, so here none means no frame was ever added.
    if (!pending_)
        throw std::runtime_error("no frames to encode");
    encodePending(true);
    finished_ = true;
    file_.close();
    // Failed buffered writes show up only when the file is closed.
    if (!file_)
        throw std::runtime_error("cannot write " + path_);
    return frames_;
}

void TheoraPacketWriter::writeRecord(const ogg_packet& packet)
{
    if (packet.bytes < 0 || packet.bytes > 0x7FFFFFFF)
        throw std::runtime_error("the Theora encoder gave a packet of bad size");
    // Record layout: 4 bytes size, 4 begin flag, 4 end flag, 8 granule position, 8 packet number,
    // then the packet bytes.
    std::string record;
    putLe(record, static_cast<uint32_t>(packet.bytes), 4);
    putLe(record, packet.b_o_s ? 1u : 0u, 4);
    putLe(record, packet.e_o_s ? 1u : 0u, 4);
    putLe(record, static_cast<uint64_t>(packet.granulepos), 8);
    putLe(record, static_cast<uint64_t>(packet.packetno), 8);
    record.append(reinterpret_cast<const char*>(packet.packet), static_cast<size_t>(packet.bytes));
    file_.write(record.data(), static_cast<std::streamsize>(record.size()));
    if (!file_)
        throw std::runtime_error("cannot write " + path_);
}

} // namespace tools
