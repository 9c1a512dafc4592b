// Encodes RGB frames with libtheora and writes the packets as a Theora packet
// file: one record per packet, no container. Each record is, little-endian:
// int32 byte count, int32 begin-of-stream flag, int32 end-of-stream flag,
// int64 granule position, int64 packet number, then the packet bytes. The
// three header packets come first, then exactly one packet per frame; the
// last packet carries the end-of-stream flag.
#pragma once

#include "tools/toolbase/PngImage.h"

#include <ogg/ogg.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

typedef struct th_enc_ctx th_enc_ctx;

namespace tools {

class TheoraPacketWriter {
public:
    // Opens path and writes the header packets. The picture is width x height
    // at the top-left of the coded frame (sizes rounded up to 16). Throws
    // std::runtime_error on failure.
    TheoraPacketWriter(const std::string& path, int width, int height, float framesPerSecond,
                       int quality);
    TheoraPacketWriter(const TheoraPacketWriter&) = delete;
    TheoraPacketWriter& operator=(const TheoraPacketWriter&) = delete;

    // Queues a frame (RGBA, the picture size; alpha is ignored, so colours
    // should already be what is to be shown). Frames are encoded one behind,
    // so that the last one can be flagged when finish() comes.
    void addFrame(const PngImage& frame);
    // Encodes the last frame as the end of the stream and closes the file.
    // Returns the number of frames written.
    int finish();

    // Studio-range BT.601 Y'CbCr of an RGB colour, the inverse of the
    // conversion the engine applies when it decodes.
    static uint8_t lumaOf(int r, int g, int b);

private:
    void encodePending(bool last);
    void writeRecord(const ogg_packet& packet);

    std::string path_;
    struct EncoderFree {
        void operator()(th_enc_ctx* encoder) const;
    };

    std::ofstream file_;
    std::unique_ptr<th_enc_ctx, EncoderFree> encoder_;
    int width_, height_;
    int codedWidth_, codedHeight_;
    std::vector<uint8_t> y_, cb_, cr_;
    bool pending_ = false;
    int frames_ = 0;
    bool finished_ = false;
};

} // namespace tools
