/*
 * Plays tracker modules by loading the whole file into memory, handing it to libopenmpt and
 * rendering interleaved 16-bit stereo at kRate. open is the only way to build a decoder, and it
 * leaves the decoder set to play once. position and seek pack an order number into the low 16 bits
 * and a row into the next 16.
 */
#include "platform/ModuleDecoder.h"

#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <vector>

namespace plat {

std::unique_ptr<ModuleDecoder> ModuleDecoder::open(AudioReader& reader, std::string* error)
{
    auto fail = [&](const std::string& what) {
        if (error)
            *error = "module: " + what;
        return nullptr;
    };
    const int64_t size = reader.size();
    if (size <= 0)
        return fail("empty or unsized file");
    if (size > kMaxFileBytes)
        return fail("file of " + std::to_string(size) + " bytes is too large");
    // The whole file is copied, and the reader is used only during open, so a caller may pass a
    // temporary reader.
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (!reader.readAt(0, bytes.data(), bytes.size()))
        return fail("cannot read the file");

    int code = 0;
    const char* message = nullptr;
    openmpt_module* module = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), &openmpt_log_func_silent, nullptr, &openmpt_error_func_ignore, nullptr, &code,
        &message, nullptr);
    if (!module) {
        // The library's message is copied before it is freed.
        std::string text = message ? message : "not a module this library can play";
        openmpt_free_string(message);
        return fail(text);
    }
    openmpt_free_string(message);
    std::unique_ptr<ModuleDecoder> decoder(new ModuleDecoder());
    decoder->module_ = module;
    decoder->setRepeat(false);
    return decoder;
}

ModuleDecoder::~ModuleDecoder()
{
    if (module_)
        openmpt_module_destroy(module_);
}

PcmFormat ModuleDecoder::format() const
{
    PcmFormat format;
    format.channels = 2;
    format.sampleRate = kRate;
    format.bitsPerSample = 16;
    return format;
}

int64_t ModuleDecoder::lengthFrames() const
{
    const double seconds = openmpt_module_get_duration_seconds(module_);
    // The negated test also rejects NaN; a length of 2.5 seconds becomes 110250 frames.
    if (!(seconds >= 0.0) || seconds > 1.0e9)
        return -1;
    return capPcmFrames(int64_t(std::llround(seconds * kRate)), format().blockAlign());
}

size_t ModuleDecoder::read(int16_t* out, size_t frames)
{
    // With the repeat count at 0, the count returned drops to 0 at the end of the piece.
    return openmpt_module_read_interleaved_stereo(module_, int32_t(kRate), frames, out);
}

bool ModuleDecoder::seek(uint64_t position)
{
    // Order 3 at row 10 is 3 | 10 << 16 = 655363; positions wider than 32 bits, or an order past
    // the last one, are refused.
    const int32_t order = int32_t(position & 0xFFFF);
    const int32_t row = int32_t((position >> 16) & 0xFFFF);
    if (position > 0xFFFFFFFFu || order >= orderCount())
        return false;
    openmpt_module_set_position_order_row(module_, order, row);
    return true;
}

uint64_t ModuleDecoder::position() const
{
    const int32_t order = openmpt_module_get_current_order(module_);
    const int32_t row = openmpt_module_get_current_row(module_);
    return uint64_t(uint32_t(order) & 0xFFFF) | (uint64_t(uint32_t(row) & 0xFFFF) << 16);
}

void ModuleDecoder::setRepeat(bool repeat)
{
    openmpt_module_set_repeat_count(module_, repeat ? -1 : 0);
}

int32_t ModuleDecoder::orderCount() const
{
    return openmpt_module_get_num_orders(module_);
}

} // namespace plat
