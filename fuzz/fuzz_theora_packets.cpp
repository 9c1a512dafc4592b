// Feeds arbitrary bytes, taken as a Theora packet file, to the packet reader:
// headers, every frame through the decoder, and each picture through the
// pixel conversion. Any outcome but frames or a refused or ended stream is a
// fault.

#include "engine/MemoryInputStream.h"
#include "engine/RefPtr.h"
#include "resources/TheoraVideoReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RefPtr<engine::MemoryInputStream> stream =
        new engine::MemoryInputStream(data, size, engine::MemoryInputStream::VIEW);
    TheoraVideoReader reader;
    if (!reader.openStream(stream.get(), "clips/fuzz.theora"))
        return 0;
    const int width = reader.getFrameWidth(), height = reader.getFrameHeight();
    if (width <= 0 || height <= 0 || width > static_cast<int>(TheoraVideoReader::kMaxFrameSide) ||
        height > static_cast<int>(TheoraVideoReader::kMaxFrameSide))
        __builtin_trap();
    // Large pictures are converted in a band of rows, to keep each run short.
    const int rows = static_cast<int64_t>(width) * height <= (1 << 20) ? height : std::min(height, 16);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(rows));
    // Every record holds at least its 28-byte header, so the stream ends
    // within size / 28 frames.
    const size_t limit = size / TheoraVideoReader::kRecordHeaderBytes + 1;
    size_t frames = 0;
    while (reader.skipFrame()) {
        if (++frames > limit)
            __builtin_trap();
        TheoraVideoReader::convertPicture(reader.getPicture(), width, rows, pixels.data(), width);
    }
    if (!reader.isAtEnd())
        __builtin_trap();
    return 0;
}
