/*
 * Decodes a PNG through libpng into locked 32-bit surfaces. The constructor checks the signature,
 * reads the header and refuses oversized or impossibly short images. One decode call then sets up
 * libpng's transformations and reads rows straight into the surface, or into a scratch buffer for
 * masks. Each libpng call that can fail runs inside a small function with its own setjmp. That
 * function returns false on an error, and the caller then throws the text kept in the session,
 * once the jump is over.
 */
#include "dxdriver/PngReader.h"

#include "dxdriver/ImageLimits.h"
#include "dxdriver/PngErrors.h"
#include "engine/Exception.h"
#include "engine/StringUtil.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <vector>

namespace dxdriver {

// libpng reports errors by longjmp. Everything that must outlive a jump lives
// in this record, and the functions below that call setjmp create no object
// with a destructor, so a jump never skips one. No C++ exception ever passes
// through libpng: the stream callback catches them and turns them into a
// libpng error, which comes back here as a jump.
struct PngReadSession {
    engine::InputStream* input = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    // Set by beginDecode so that the read struct, which has consumed the image data, is not asked
    // to decode again.
    bool decoded = false;
    // Receives the text of the last libpng or stream error; the failing callers throw it as the
    // exception message.
    char message[512] = {};

    // png_destroy_read_struct also frees the two info structs, and it runs only when the read
    // struct was made.
    ~PngReadSession()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, endInfo ? &endInfo : nullptr);
    }
};

namespace {

void onReadError(png_structp png, png_const_charp text)
{
    // The error pointer is the session passed to png_create_read_struct.
    auto* session = static_cast<PngReadSession*>(png_get_error_ptr(png));
    raisePngError(png, session->message, sizeof session->message, text, "PNG decoding error");
}

// Fills the whole request or raises a libpng error: a short stream is an error,
// never a buffer of stale bytes.
void readFromStream(png_structp png, png_bytep data, std::size_t length)
{
    auto* session = static_cast<PngReadSession*>(png_get_io_ptr(png));
    std::size_t done = 0;
    bool failed = false;
    try {
        while (done < length) {
            // Asks for at most 2^30 bytes at a time so that the count fits the stream's int32_t
            // read size.
            const auto want = static_cast<int32_t>(std::min<std::size_t>(length - done, 1u << 30));
            const int32_t got = session->input->read(data + done, want);
            // A zero or negative count ends the loop, and the shortfall is reported below as early
            // end of data.
            if (got <= 0)
                break;
            // Taking the smaller of got and want stops a stream that claims more than was asked
            // for from pushing done past the request.
            done += static_cast<std::size_t>(std::min(got, want));
        }
    } catch (const std::exception& e) {
        std::snprintf(session->message, sizeof session->message, "%s",
                      *e.what() ? e.what() : "PNG stream read failed");
        failed = true;
    } catch (...) {
        std::snprintf(session->message, sizeof session->message, "%s", "PNG stream read failed");
        failed = true;
    }
    // png_error leaves by longjmp, so it is called only after the try block has ended; jumping out
    // of a catch handler would skip destroying the caught exception.
    if (failed)
        png_error(png, session->message);
    if (done < length)
        png_error(png, "PNG data ends early");
}

} // namespace

namespace {

// Only raw pointers, so it has no destructor and can be passed by value into the setjmp functions.
struct Context {
    png_structp png;
    png_infop info;
    png_infop endInfo;
};

bool readPngHeader(Context c)
{
    if (setjmp(png_jmpbuf(c.png)))
        return false;
    // The constructor has already consumed the 8 signature bytes from the stream.
    png_set_sig_bytes(c.png, 8);
    png_read_info(c.png, c.info);
    return true;
}

enum class Decode { Rgba, Mask };

// Sets the transformations and updates the header information once.
bool prepare(Context c, Decode kind, int colorType, int bitDepth)
{
    if (setjmp(png_jmpbuf(c.png)))
        return false;
    const bool hasTransparency = png_get_valid(c.png, c.info, PNG_INFO_tRNS) != 0;
    if (kind == Decode::Rgba) {
        // Expansion turns a palette into RGB, grey below 8 bits into 8 bits, and a tRNS chunk into
        // an alpha channel.
        png_set_expand(c.png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(c.png);
        // The filler is added only when no alpha comes from the channel or from tRNS, so every
        // case ends at 4 bytes a pixel. An 8-bit RGB file becomes R, G, B and 255.
        if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTransparency)
            png_set_filler(c.png, 0xFF, PNG_FILLER_AFTER);
        png_set_strip_16(c.png);
        // Swaps the order to blue, green, red, alpha, the byte order of a surface pixel.
        png_set_bgr(c.png);
    } else {
        // Mask branch: the last channel must carry the alpha. RGBA becomes grey plus alpha, RGB
        // and a palette without tRNS become one grey channel, and a palette with tRNS becomes
        // RGBA.
        if (colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_palette_to_rgb(c.png);
            if (hasTransparency)
                png_set_tRNS_to_alpha(c.png);
            else
                png_set_rgb_to_gray(c.png, PNG_ERROR_ACTION_NONE, -1, -1);
        } else if (colorType & PNG_COLOR_MASK_COLOR) {
            png_set_rgb_to_gray(c.png, PNG_ERROR_ACTION_NONE, -1, -1);
        }
        png_set_strip_16(c.png);
        // One sample per byte, so the mask loops can index samples as bytes.
        if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(c.png);
    }
    // Lets png_read_image fill every row through all the passes of an interlaced file.
    png_set_interlace_handling(c.png);
    // After this, png_get_rowbytes and png_get_channels describe the transformed rows that the
    // decoders check.
    png_read_update_info(c.png, c.info);
    return true;
}

bool readWholeImage(Context c, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(c.png)))
        return false;
    png_read_image(c.png, rows);
    // Reads the chunks after the image data into endInfo, so an error there also fails the decode.
    png_read_end(c.png, c.endInfo);
    return true;
}

// Non-interlaced mask rows, one at a time through one buffer; the last channel
// of the first `columns` samples goes into the alpha bytes of the target rows.
bool readMaskRows(Context c, png_bytep buffer, png_uint_32 height, const engine::SurfaceLock* lock,
                  int rows, int columns, int channels)
{
    if (setjmp(png_jmpbuf(c.png)))
        return false;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(c.png, buffer, nullptr);
        // Rows below the lock are still read so that libpng reaches the end of the image; they are
        // simply not stored.
        if (static_cast<int>(y) < rows) {
            uint32_t* target = lock->bits + static_cast<std::ptrdiff_t>(y) * lock->pitch;
            for (int x = 0; x < columns; ++x)
                target[x] = (target[x] & 0x00FFFFFFu) |
                            static_cast<uint32_t>(buffer[x * channels + channels - 1]) << 24;
        }
    }
    png_read_end(c.png, c.endInfo);
    return true;
}

} // namespace

// If any throw below leaves the constructor, the already-built session_ member is destroyed, and
// its destructor frees whatever libpng structs were made.
PngReader::PngReader(engine::InputStream* input, int maxSide) : input_(input), session_(new PngReadSession)
{
    if (!input)
        throw engine::Exception("No stream to read a PNG image from");
    session_->input = input;

    unsigned char signature[8] = {};
    int32_t have = 0;
    // A stream may return fewer bytes than asked, so the read repeats; a short or failed stream
    // falls to the "Not a PNG image" check.
    while (have < 8) {
        const int32_t got = input->read(signature + have, 8 - have);
        if (got <= 0)
            break;
        have += got;
    }
    if (have < 8 || png_sig_cmp(signature, 0, 8) != 0)
        throw engine::Exception("Not a PNG image");

    // The session is both libpng's error pointer (here) and its I/O pointer (below), so both
    // callbacks reach the same message buffer.
    session_->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, session_.get(), onReadError, ignorePngWarning);
    if (!session_->png)
        throw engine::Exception("Unable to create the PNG reader");
    session_->info = png_create_info_struct(session_->png);
    session_->endInfo = png_create_info_struct(session_->png);
    if (!session_->info || !session_->endInfo)
        throw engine::Exception("Unable to create the PNG reader");
    png_set_read_fn(session_->png, session_.get(), readFromStream);

    const Context c{session_->png, session_->info, session_->endInfo};
    if (!readPngHeader(c))
        throw engine::Exception(session_->message);
    png_get_IHDR(session_->png, session_->info, &session_->width, &session_->height, &session_->bitDepth,
                 &session_->colorType, &session_->interlace, nullptr, nullptr);
    // The size is checked before any buffer is sized from the header.
    checkImageSize("PNG", session_->width, session_->height, maxSide);

    // Deflate turns 2 bits into at most 258 bytes, so the image data cannot be
    // shorter than the rows divided by 1032. A file that is, claims a size its
    // data cannot fill and is refused before anything is made for it.
    constexpr int64_t kMostDeflateRatio = 1032;
    // Bytes of the raw decoded image, computed before any transformation. For example, 10000×10000
    // RGBA at 8 bits is 40000 bytes a row and 400,000,000 bytes in all, so fewer than 387,596
    // bytes left in the stream is refused.
    const int64_t rows = static_cast<int64_t>(session_->height) *
                         static_cast<int64_t>(png_get_rowbytes(session_->png, session_->info));
    const int64_t available = remainingBytes(input);
    // A negative remainingBytes result skips this check.
    if (available >= 0 && available < rows / kMostDeflateRatio)
        throw engine::Exception(formatString("PNG data is too short for its size (%u x %u pixels, %lld bytes after the header)",
                                             static_cast<unsigned>(session_->width),
                                             static_cast<unsigned>(session_->height),
                                             static_cast<long long>(available)));
}

PngReader::~PngReader() = default;

int PngReader::getWidth() const
{
    return static_cast<int>(session_->width);
}

int PngReader::getHeight() const
{
    return static_cast<int>(session_->height);
}

int PngReader::getColorType() const
{
    return session_->colorType;
}

int PngReader::getBitDepth() const
{
    return session_->bitDepth;
}

bool PngReader::isInterlaced() const
{
    return session_->interlace != PNG_INTERLACE_NONE;
}

int PngReader::alphaMode() const
{
    // Decided from the header's colour type alone.
    return (session_->colorType & PNG_COLOR_MASK_ALPHA) ? engine::ALPHA_BLEND : engine::ALPHA_OPAQUE;
}

void PngReader::beginDecode()
{
    if (session_->decoded)
        throw engine::Exception("PNG image already decoded");
    // Set before any check, so a decode that throws also counts as the one decode.
    session_->decoded = true;
}

void PngReader::readRgba(const engine::SurfaceLock& lock)
{
    beginDecode();
    // The pitch is counted in pixels (bits + y·pitch), and a pitch below the width would make rows
    // overlap.
    if (!lock.bits || lock.width != getWidth() || lock.height != getHeight() || lock.pitch < lock.width)
        throw engine::Exception("PNG image does not match the surface it is read into");
    const Context c{session_->png, session_->info, session_->endInfo};
    if (!prepare(c, Decode::Rgba, session_->colorType, session_->bitDepth))
        throw engine::Exception(session_->message);
    // Guards against a colour type and depth combination whose transformed rows are not exactly 4
    // bytes a pixel, since rows are written straight into the surface.
    if (png_get_rowbytes(session_->png, session_->info) != static_cast<std::size_t>(session_->width) * 4)
        throw engine::Exception("PNG rows do not convert to 32-bit pixels");
    // Row pointers point straight into the surface, so libpng decodes in place, including all
    // interlace passes.
    std::vector<png_bytep> rows(session_->height);
    for (png_uint_32 y = 0; y < session_->height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(lock.bits + static_cast<std::ptrdiff_t>(y) * lock.pitch);
    if (!readWholeImage(c, rows.data()))
        throw engine::Exception(session_->message);
}

void PngReader::readRgb(const engine::SurfaceLock& lock)
{
    // Decodes with alpha, then forces every alpha byte to 255.
    readRgba(lock);
    for (int y = 0; y < lock.height; ++y) {
        uint32_t* row = lock.bits + static_cast<std::ptrdiff_t>(y) * lock.pitch;
        for (int x = 0; x < lock.width; ++x)
            row[x] |= 0xFF000000u;
    }
}

void PngReader::readMaskAlpha(const engine::SurfaceLock& lock)
{
    beginDecode();
    const Context c{session_->png, session_->info, session_->endInfo};
    if (!prepare(c, Decode::Mask, session_->colorType, session_->bitDepth))
        throw engine::Exception(session_->message);
    const int channels = png_get_channels(session_->png, session_->info);
    const std::size_t rowBytes = png_get_rowbytes(session_->png, session_->info);
    // The last-channel index in the copy loops depends on one byte per sample and 1 to 4 samples a
    // pixel.
    if (channels < 1 || channels > 4 || rowBytes != static_cast<std::size_t>(session_->width) * channels)
        throw engine::Exception("PNG mask rows do not convert to 8-bit samples");

    // Without pixels the whole image is still decoded, but nothing is written.
    const int rows = lock.bits ? std::min(lock.height, getHeight()) : 0;
    const int columns = lock.bits ? std::min(lock.width, getWidth()) : 0;
    if (!isInterlaced()) {
        // Non-interlaced rows arrive in order, so one row buffer is reused.
        std::vector<png_byte> buffer(rowBytes);
        if (!readMaskRows(c, buffer.data(), session_->height, &lock, rows, columns, channels))
            throw engine::Exception(session_->message);
        return;
    }

    // The passes of an interlaced mask build up every row, so it is read whole.
    std::vector<png_byte> image(checkedBufferSize(session_->height, static_cast<long long>(rowBytes), 1));
    std::vector<png_bytep> rowPointers(session_->height);
    for (png_uint_32 y = 0; y < session_->height; ++y)
        rowPointers[y] = image.data() + static_cast<std::size_t>(y) * rowBytes;
    if (!readWholeImage(c, rowPointers.data()))
        throw engine::Exception(session_->message);
    // Only the rows and columns shared with the lock are copied, after the whole image has
    // decoded.
    for (int y = 0; y < rows; ++y) {
        const png_byte* source = rowPointers[y];
        uint32_t* target = lock.bits + static_cast<std::ptrdiff_t>(y) * lock.pitch;
        for (int x = 0; x < columns; ++x)
            target[x] = (target[x] & 0x00FFFFFFu) | static_cast<uint32_t>(source[x * channels + channels - 1]) << 24;
    }
}

} // namespace dxdriver
