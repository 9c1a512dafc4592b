// Fuzzes the image decoders: a PNG is read through each of its three decoders
// (whole image, colour only, mask), a JPEG through the JPEG reader. Broken
// input must come out as engine::Exception, never as a crash or an exit.
#include "dxdriver/JpegReader.h"
#include "dxdriver/PngReader.h"
#include "engine/Exception.h"
#include "engine/MemoryInputStream.h"
#include "engine/RefPtr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Keeps every surface small enough for the fuzzer's memory limit.
constexpr int kMaxSide = 1024;

engine::SurfaceLock lockOver(std::vector<uint32_t>& pixels, int width, int height)
{
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0x12345678u);
    engine::SurfaceLock lock;
    lock.width = width;
    lock.height = height;
    lock.pitch = width;
    lock.bits = pixels.data();
    return lock;
}

void decodePng(const uint8_t* data, size_t size, int decoder)
{
    RefPtr<engine::MemoryInputStream> stream(
        new engine::MemoryInputStream(data, size, engine::MemoryInputStream::VIEW));
    try {
        dxdriver::PngReader reader(stream.get(), kMaxSide);
        std::vector<uint32_t> pixels;
        if (decoder == 2) {
            // A mask is read over an image of another size.
            engine::SurfaceLock lock = lockOver(pixels, reader.getWidth() / 2 + 1, reader.getHeight() + 3);
            reader.readMaskAlpha(lock);
            return;
        }
        engine::SurfaceLock lock = lockOver(pixels, reader.getWidth(), reader.getHeight());
        if (decoder == 0)
            reader.readRgba(lock);
        else
            reader.readRgb(lock);
    } catch (const engine::Exception&) {
    }
}

void decodeJpeg(const uint8_t* data, size_t size)
{
    RefPtr<engine::MemoryInputStream> stream(
        new engine::MemoryInputStream(data, size, engine::MemoryInputStream::VIEW));
    try {
        dxdriver::JpegReader reader(stream.get(), kMaxSide);
        std::vector<uint32_t> pixels;
        engine::SurfaceLock lock = lockOver(pixels, reader.getWidth(), reader.getHeight());
        reader.decode(lock);
    } catch (const engine::Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
        decodeJpeg(data, size);
        return 0;
    }
    for (int decoder = 0; decoder < 3; ++decoder)
        decodePng(data, size, decoder);
    if (size < 8 || data[0] != 0x89)
        decodeJpeg(data, size);
    return 0;
}
