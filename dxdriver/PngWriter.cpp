/*
 * Encodes one locked 32-bit surface as an 8-bit RGBA PNG through libpng, sending bytes to an
 * engine writer. Output and flush callbacks turn writer exceptions into libpng errors. The write
 * runs inside a function with its own setjmp, and the caller throws the message kept in the
 * session. Each writer writes at most one image, and close frees libpng and drops the output.
 */
#include "dxdriver/PngWriter.h"

#include "dxdriver/PngErrors.h"
#include "engine/Exception.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <vector>

namespace dxdriver {

// The record libpng's callbacks reach (see PngReader for the longjmp rules).
struct PngWriteSession {
    engine::Writer* output = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Marks the single image a writer may produce.
    bool written = false;
    char message[512] = {};

    // Frees the info struct together with the write struct, and only when the write struct was
    // made.
    ~PngWriteSession()
    {
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

namespace {

void onWriteError(png_structp png, png_const_charp text)
{
    auto* session = static_cast<PngWriteSession*>(png_get_error_ptr(png));
    raisePngError(png, session->message, sizeof session->message, text, "PNG encoding error");
}

void writeToOutput(png_structp png, png_bytep data, std::size_t length)
{
    auto* session = static_cast<PngWriteSession*>(png_get_io_ptr(png));
    std::size_t done = 0;
    bool failed = false;
    try {
        while (done < length) {
            // Asks for at most 2^30 bytes at a time so the count fits the writer's int32_t size.
            const auto want = static_cast<int32_t>(std::min<std::size_t>(length - done, 1u << 30));
            const int32_t put = session->output->write(data + done, want);
            // A zero or negative count stops the loop, and the shortfall is reported as "Write
            // Error".
            if (put <= 0)
                break;
            done += static_cast<std::size_t>(std::min(put, want));
        }
    } catch (const std::exception& e) {
        std::snprintf(session->message, sizeof session->message, "%s",
                      *e.what() ? e.what() : "PNG output write failed");
        failed = true;
    } catch (...) {
        std::snprintf(session->message, sizeof session->message, "%s", "PNG output write failed");
        failed = true;
    }
    // png_error leaves by longjmp, so it is called only after the try block has ended.
    if (failed)
        png_error(png, session->message);
    if (done < length)
        png_error(png, "Write Error");
}

void flushOutput(png_structp png)
{
    auto* session = static_cast<PngWriteSession*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        // libpng's flush requests reach the writer's flush, and its exceptions become libpng
        // errors in the same way.
        session->output->flush();
    } catch (const std::exception& e) {
        std::snprintf(session->message, sizeof session->message, "%s",
                      *e.what() ? e.what() : "PNG output flush failed");
        failed = true;
    } catch (...) {
        std::snprintf(session->message, sizeof session->message, "%s", "PNG output flush failed");
        failed = true;
    }
    if (failed)
        png_error(png, session->message);
}

// Rows come from the lock; with a buffer, each row is copied into it first and
// its alpha bytes set to 255.
bool writeImage(png_structp png, png_infop info, const engine::SurfaceLock* lock, png_bytep buffer)
{
    // Nothing in this function has a destructor, so a jump back here skips no cleanup.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(lock->width), static_cast<png_uint_32>(lock->height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A zeroed colour, which is black.
    png_color_16 background{};
    png_set_bKGD(png, info, &background);
    // The surface bytes are blue, green, red, alpha, so libpng swaps them back to RGBA order on
    // output.
    png_set_bgr(png);
    png_write_info(png, info);
    for (int y = 0; y < lock->height; ++y) {
        const uint32_t* row = lock->bits + static_cast<std::ptrdiff_t>(y) * lock->pitch;
        if (buffer) {
            auto* out = reinterpret_cast<uint32_t*>(buffer);
            // The copy forces alpha to 255 without touching the surface itself.
            for (int x = 0; x < lock->width; ++x)
                out[x] = row[x] | 0xFF000000u;
            png_write_row(png, buffer);
        } else {
            png_write_row(png, reinterpret_cast<png_const_bytep>(row));
        }
    }
    // Ends the image and writes the closing chunk through writeToOutput.
    png_write_end(png, info);
    return true;
}

} // namespace

PngWriter::PngWriter(engine::Writer* output) : output_(output), session_(new PngWriteSession)
{
    if (!output)
        throw engine::Exception("No output to write a PNG image to");
    session_->output = output;
    session_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, session_.get(), onWriteError, ignorePngWarning);
    if (!session_->png)
        throw engine::Exception("Unable to create the PNG writer");
    session_->info = png_create_info_struct(session_->png);
    if (!session_->info)
        throw engine::Exception("Unable to create the PNG writer");
    png_set_write_fn(session_->png, session_.get(), writeToOutput, flushOutput);
}

PngWriter::~PngWriter() = default;

void PngWriter::write(const engine::SurfaceLock& lock, bool opaque)
{
    // close() leaves session_ null.
    if (!session_)
        throw engine::Exception("PNG writer is closed");
    if (session_->written)
        throw engine::Exception("PNG writer has already written its image");
    // Set before the checks, so a refused call also uses up the writer.
    session_->written = true;
    if (!lock.bits || lock.width <= 0 || lock.height <= 0)
        throw engine::Exception("Cannot write an empty image as PNG");
    // The pitch is counted in pixels, and a smaller pitch would make rows overlap.
    if (lock.pitch < lock.width)
        throw engine::Exception("Cannot write a PNG image from overlapping rows");
    // One row's scratch space, only when opaque. It lives here, outside the setjmp function, so no
    // jump skips its destructor.
    std::vector<uint32_t> buffer(opaque ? static_cast<std::size_t>(lock.width) : 0);
    if (!writeImage(session_->png, session_->info, &lock,
                    opaque ? reinterpret_cast<png_bytep>(buffer.data()) : nullptr))
        throw engine::Exception(session_->message);
}

void PngWriter::close()
{
    // Freeing the session first means no libpng state still points at the output when its
    // reference is dropped.
    session_.reset();
    output_.reset();
}

} // namespace dxdriver
