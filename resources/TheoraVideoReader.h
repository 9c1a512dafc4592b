// Plays a Theora packet file frame by frame into 32-bit surfaces. The file is
// a plain sequence of records, all integers little-endian: int32 byte count,
// int32 begin-of-stream flag, int32 end-of-stream flag, int64 granule
// position, int64 packet number, then the packet bytes. The first three
// records are the Theora headers; every later record is one frame, the last
// flagged end-of-stream. A frame named "<dir>/<n>.png" takes its alpha from
// "<dir>/_alpha.<n>.png" when that image exists.
//
// The stream also ends at a record cut short, at a packet larger than
// kMaxPacketBytes, and when a decoder call fails (then hasFailed is set).
#pragma once

#include "engine/InputStream.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstdint>
#include <string>
#include <vector>

class TheoraVideoReader {
public:
    static constexpr uint32_t kMaxPacketBytes = 16u << 20;
    // Coded frames larger than this on either side are refused.
    static constexpr uint32_t kMaxFrameSide = 4096;
    static constexpr int kRecordHeaderBytes = 28;

    TheoraVideoReader();
    ~TheoraVideoReader();
    TheoraVideoReader(const TheoraVideoReader&) = delete;
    TheoraVideoReader& operator=(const TheoraVideoReader&) = delete;

    // Opens the packet file as a resource (archive first, else a loose file)
    // and reads its headers. False when it cannot be opened or its headers do
    // not decode.
    bool open(const std::string& file);
    // The same over a stream that is already open; file names the frames.
    bool openStream(engine::InputStream* stream, const std::string& file);

    // The next frame as a new surface named "<dir><n>.png"; null at the end of
    // the stream or when decoding fails.
    RefPtr<engine::Surface> decodeNextFrame();
    // Decodes and drops frames until the frame number reaches n or the
    // stream ends, then returns decodeNextFrame().
    RefPtr<engine::Surface> skipToFrame(uint32_t n);
    // Decodes the next frame into the picture without converting it and
    // counts it; false at the end of the stream or when decoding fails.
    bool skipFrame();

    bool hasStream() const { return stream_.get() != nullptr; }
    // The last packet read had the end-of-stream flag, or the stream ended.
    bool isAtEnd() const { return atEnd_; }
    bool hasFailed() const { return failed_; }
    uint32_t getFrameNumber() const { return frameNumber_; }
    int getFrameWidth() const { return static_cast<int>(info_.frame_width); }
    int getFrameHeight() const { return static_cast<int>(info_.frame_height); }
    const std::string& getBaseName() const { return baseName_; }
    // The last decoded picture.
    const yuv_buffer& getPicture() const { return picture_; }

    // Writes the top-left width x height pixels of the picture as colour
    // (blue, green, red bytes; the alpha byte is left as it was) into rows
    // of pitch pixels. Chroma is sampled bilinearly in 8.8 fixed point.
    static void convertPicture(const yuv_buffer& picture, int width, int height, uint32_t* bits, int32_t pitch);

    // The directory part of a path, with its separator: "a/b/c.theora" gives
    // "a/b/"; a drive letter is dropped.
    static std::string directoryOf(const std::string& path);

private:
    void close();
    bool readPacket();
    bool decodePacket();
    void endStream(bool failed, const char* reason);

    theora_info info_;
    theora_comment comment_;
    theora_state state_;
    ogg_packet packet_;
    std::vector<unsigned char> packetData_;
    yuv_buffer picture_;
    RefPtr<engine::InputStream> stream_;
    std::string fileName_;
    std::string baseName_;
    uint32_t frameNumber_ = 0;
    bool infoReady_ = false;
    bool commentReady_ = false;
    bool decoderReady_ = false;
    bool atEnd_ = true;
    bool failed_ = false;
};
