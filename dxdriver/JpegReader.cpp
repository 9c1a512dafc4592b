#include "dxdriver/JpegReader.h"

#include "dxdriver/ImageLimits.h"
#include "engine/Exception.h"
#include "engine/StringUtil.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <exception>

namespace dxdriver {

namespace {

constexpr std::size_t kInputBufferSize = 4096;

} // namespace

// libjpeg's error manager normally prints the message and ends the process.
// Ours jumps back to the reader instead (errorExit below). Everything that
// must outlive a jump lives in this record; the functions that call setjmp
// create no object with a destructor, and no C++ exception passes through
// libjpeg: the stream callback catches them and raises a library error.
struct JpegReadSession {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errorManager{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    engine::InputStream* input = nullptr;
    JOCTET* buffer = nullptr;
    // Bytes taken from the stream so far.
    int64_t bytesRead = 0;
    bool startOfFile = true;
    bool created = false;
    bool decoded = false;
    bool haveMessage = false;
    char message[JMSG_LENGTH_MAX + 64] = {};

    ~JpegReadSession()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

namespace {

JpegReadSession* sessionOf(j_common_ptr cinfo)
{
    return static_cast<JpegReadSession*>(cinfo->client_data);
}

void errorExit(j_common_ptr cinfo)
{
    JpegReadSession* session = sessionOf(cinfo);
    if (!session->haveMessage) {
        (*cinfo->err->format_message)(cinfo, session->message);
        session->haveMessage = true;
    }
    std::longjmp(session->jump, 1);
}

void failWith(j_decompress_ptr cinfo, const char* text)
{
    JpegReadSession* session = sessionOf(reinterpret_cast<j_common_ptr>(cinfo));
    std::snprintf(session->message, sizeof session->message, "%s", text);
    session->haveMessage = true;
    ERREXIT(cinfo, JERR_FILE_READ);
}

int64_t pixelsOf(j_decompress_ptr cinfo)
{
    return static_cast<int64_t>(cinfo->image_width) * static_cast<int64_t>(cinfo->image_height);
}

// Warnings are counted, never printed. A warning that the image data stopped
// early is an error for a large image: the library would fill the missing
// rows with grey, a picture made of nothing but the size in its header.
void emitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    ++cinfo->err->num_warnings;
    const int code = cinfo->err->msg_code;
    if ((code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) && cinfo->is_decompressor) {
        auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (pixelsOf(decompress) > kMaxTruncatedJpegPixels) {
            char text[160];
            std::snprintf(text, sizeof text, "JPEG data ends early; an image of more than %lld pixels must be whole",
                          static_cast<long long>(kMaxTruncatedJpegPixels));
            failWith(decompress, text);
        }
    }
}

void initSource(j_decompress_ptr cinfo)
{
    sessionOf(reinterpret_cast<j_common_ptr>(cinfo))->startOfFile = true;
}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    JpegReadSession* session = sessionOf(reinterpret_cast<j_common_ptr>(cinfo));
    int32_t got = 0;
    bool failed = false;
    try {
        got = session->input->read(session->buffer, static_cast<int32_t>(kInputBufferSize));
    } catch (const std::exception& e) {
        std::snprintf(session->message, sizeof session->message, "%s",
                      *e.what() ? e.what() : "JPEG stream read failed");
        failed = true;
    } catch (...) {
        std::snprintf(session->message, sizeof session->message, "%s", "JPEG stream read failed");
        failed = true;
    }
    if (failed) {
        session->haveMessage = true;
        ERREXIT(cinfo, JERR_FILE_READ);
    }
    got = std::clamp<int32_t>(got, 0, static_cast<int32_t>(kInputBufferSize));
    session->bytesRead += got;
    if (got == 0) {
        if (session->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        session->buffer[0] = 0xFF;
        session->buffer[1] = JPEG_EOI;
        got = 2;
    }
    session->source.next_input_byte = session->buffer;
    session->source.bytes_in_buffer = static_cast<std::size_t>(got);
    session->startOfFile = false;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = cinfo->src;
    while (count > static_cast<long>(source->bytes_in_buffer)) {
        count -= static_cast<long>(source->bytes_in_buffer);
        (*source->fill_input_buffer)(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void termSource(j_decompress_ptr) {}

// A progressive image may have any number of scans, and each one is decoded
// over the whole image; a crafted one with very many would keep the decoder
// busy for a long time.
void watchProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > JpegReader::kMaxScans ||
        decompress->input_scan_number * pixelsOf(decompress) > kMaxJpegScanPixels)
        failWith(decompress, "JPEG image has too many scans for its size");
}

bool readJpegHeader(JpegReadSession* s)
{
    if (setjmp(s->jump))
        return false;
    // Destroying an object whose creation failed part way is safe.
    s->created = true;
    jpeg_create_decompress(&s->cinfo);
    s->cinfo.client_data = s;
    // Above this the library refuses to hold an image's coefficients.
    s->cinfo.mem->max_memory_to_use = kMaxJpegMemory;
    s->buffer = static_cast<JOCTET*>((*s->cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&s->cinfo),
                                                                  JPOOL_PERMANENT, kInputBufferSize));
    s->source.init_source = initSource;
    s->source.fill_input_buffer = fillInputBuffer;
    s->source.skip_input_data = skipInputData;
    s->source.resync_to_restart = jpeg_resync_to_restart;
    s->source.term_source = termSource;
    s->source.bytes_in_buffer = 0;
    s->source.next_input_byte = nullptr;
    s->cinfo.src = &s->source;
    s->progress.progress_monitor = watchProgress;
    s->cinfo.progress = &s->progress;
    jpeg_read_header(&s->cinfo, TRUE);
    return true;
}

bool startDecompress(JpegReadSession* s)
{
    if (setjmp(s->jump))
        return false;
    s->cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&s->cinfo);
    return true;
}

bool readScanlines(JpegReadSession* s, const engine::SurfaceLock* lock)
{
    if (setjmp(s->jump))
        return false;
    jpeg_decompress_struct& c = s->cinfo;
    const int components = c.output_components;
    JSAMPARRAY row = (*c.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE,
                                            c.output_width * static_cast<JDIMENSION>(components), 1);
    const int columns = lock->bits ? std::min<int>(lock->width, static_cast<int>(c.output_width)) : 0;
    while (c.output_scanline < c.output_height) {
        const int line = static_cast<int>(c.output_scanline);
        if (jpeg_read_scanlines(&c, row, 1) != 1)
            failWith(&c, "JPEG decoder returned no scan line");
        if (line >= lock->height || !lock->bits)
            continue;
        uint32_t* target = lock->bits + static_cast<std::ptrdiff_t>(line) * lock->pitch;
        const JSAMPLE* sample = row[0];
        for (int x = 0; x < columns; ++x, sample += components)
            target[x] = 0xFF000000u | static_cast<uint32_t>(sample[0]) << 16 |
                        static_cast<uint32_t>(sample[1]) << 8 | sample[2];
    }
    jpeg_finish_decompress(&c);
    return true;
}

} // namespace

JpegReader::JpegReader(engine::InputStream* input, int maxSide) : input_(input), session_(new JpegReadSession)
{
    if (!input)
        throw engine::Exception("No stream to read a JPEG image from");
    JpegReadSession* s = session_.get();
    s->input = input;
    s->cinfo.err = jpeg_std_error(&s->errorManager);
    s->errorManager.error_exit = errorExit;
    s->errorManager.emit_message = emitMessage;
    // The error handler finds the session through client_data, which the
    // decompression object carries from before its creation on.
    s->cinfo.client_data = s;
    const int64_t available = remainingBytes(input);
    if (!readJpegHeader(s))
        throw engine::Exception(s->message);
    checkImageSize("JPEG", s->cinfo.image_width, s->cinfo.image_height, maxSide);
    // Huffman-coded data holds at least one bit for every 8 x 8 block of the
    // image, so a file that is shorter is refused before anything is made for
    // it. (Arithmetic coding has no such floor.)
    if (available >= 0 && !s->cinfo.arith_code) {
        const int64_t blocks = ((static_cast<int64_t>(s->cinfo.image_width) + 7) / 8) *
                               ((static_cast<int64_t>(s->cinfo.image_height) + 7) / 8);
        const int64_t left = available - (s->bytesRead - static_cast<int64_t>(s->source.bytes_in_buffer));
        if (left < blocks / 8)
            throw engine::Exception(formatString("JPEG data is too short for its size (%u x %u pixels, %lld bytes "
                                                 "after the header)",
                                                 s->cinfo.image_width, s->cinfo.image_height,
                                                 static_cast<long long>(left)));
    }
    if (!startDecompress(s))
        throw engine::Exception(s->message);
    if (s->cinfo.output_components != 3)
        throw engine::Exception("JPEG image does not decode to RGB");
    checkImageSize("JPEG", s->cinfo.output_width, s->cinfo.output_height, maxSide);
}

JpegReader::~JpegReader() = default;

int JpegReader::getWidth() const
{
    return static_cast<int>(session_->cinfo.output_width);
}

int JpegReader::getHeight() const
{
    return static_cast<int>(session_->cinfo.output_height);
}

long JpegReader::getWarningCount() const
{
    return session_->errorManager.num_warnings;
}

void JpegReader::decode(const engine::SurfaceLock& lock)
{
    if (session_->decoded)
        throw engine::Exception("JPEG image already decoded");
    session_->decoded = true;
    if (!readScanlines(session_.get(), &lock))
        throw engine::Exception(session_->message);
}

} // namespace dxdriver
