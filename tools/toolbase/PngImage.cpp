/*
 * Loads PNG files as 8-bit RGBA PngImage buffers and saves PngImage buffers as PNG through libpng.
 * Every libpng call that can report an error by longjmp is confined to a small helper that calls
 * setjmp itself and returns false when the jump lands. load and save follow the same order: open
 * the file, create the libpng structures with a PngSession as the error pointer, run the helpers,
 * destroy the structures and close the file, and only then throw using the message saved in the
 * session. load sizes an image from readHeader's result and points libpng's row pointers straight
 * into that image's pixel storage for readRows; save points them at its own pixels for writeAll.
 */
#include "tools/toolbase/PngImage.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace tools {

namespace {

// Used both as libpng's read limit and by the constructor's size check, so any header libpng
// accepts also fits a PngImage.
constexpr int kMaxSide = 16384;

// libpng reports errors by longjmp; everything that must survive the jump
// lives in this plain record, and the functions that call setjmp create no
// object with a destructor.
struct PngSession {
    // Opened and closed by load or save, not by the helpers.
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Filled by onPngError so the text outlives the destroyed libpng structures.
    char message[256] = {};
};

// Copies libpng's text into the session (truncated to 255 characters) and jumps back to the setjmp
// of whichever helper is running, so this function never returns.
void onPngError(png_structp png, png_const_charp text)
{
    auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
    std::snprintf(session->message, sizeof session->message, "%s", text ? text : "libpng error");
    png_longjmp(png, 1);
}

// Warnings are discarded.
void onPngWarning(png_structp, png_const_charp) {}

// Reads the header and sets the transformations to 8-bit RGBA. False on a
// libpng error (the message is in the session).
bool readHeader(PngSession* s, png_uint_32* width, png_uint_32* height)
{
    // setjmp returns nonzero when onPngError jumps back here, and the helper then reports failure.
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_init_io(s->png, s->file);
    png_read_info(s->png, s->info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0;
    png_get_IHDR(s->png, s->info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
    // png_set_expand turns palette and low-bit grey into 8-bit samples and tRNS into an alpha
    // channel; png_set_strip_16 then reduces 16-bit samples to 8.
    png_set_expand(s->png);
    png_set_strip_16(s->png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s->png);
    // Opaque filler is added only when there is neither an alpha channel nor tRNS transparency,
    // because png_set_expand already supplies alpha in those cases.
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(s->png, s->info, PNG_INFO_tRNS))
        png_set_add_alpha(s->png, 0xff, PNG_FILLER_AFTER);
    // Lets png_read_image deliver complete rows for interlaced files.
    png_set_interlace_handling(s->png);
    png_read_update_info(s->png, s->info);
    // The rows are written straight into an RGBA buffer of width * 4 bytes, so any other row size
    // after the transforms is treated as an error.
    if (png_get_rowbytes(s->png, s->info) != static_cast<size_t>(w) * 4)
        png_error(s->png, "unexpected row size after conversion to RGBA");
    *width = w;
    *height = h;
    return true;
}

bool readRows(PngSession* s, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    // png_read_image fills every row pointer, so all height entries must be set beforehand.
    png_read_image(s->png, rows);
    png_read_end(s->png, nullptr);
    return true;
}

bool writeAll(PngSession* s, png_uint_32 width, png_uint_32 height, int colourType, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_init_io(s->png, s->file);
    // Maximum compression; only the header and image data are written, so equal pixels give equal
    // files.
    png_set_compression_level(s->png, 9);
    png_set_IHDR(s->png, s->info, width, height, 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s->png, s->info);
    png_write_image(s->png, rows);
    png_write_end(s->png, nullptr);
    return true;
}

std::runtime_error failure(const std::string& what, const std::string& path, const char* detail)
{
    return std::runtime_error(what + " " + path + ": " + detail);
}

} // namespace

PngImage::PngImage(int width, int height, Format format)
    : width_(width), height_(height), format_(format)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument("image size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is out of range");
    // The format's enum value is its channel count, so a 2x2 Rgb image holds 12 bytes.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) *
                       static_cast<size_t>(channels()),
                   0);
}

PngImage PngImage::load(const std::string& path)
{
    PngSession s;
    s.file = std::fopen(path.c_str(), "rb");
    if (!s.file)
        throw failure("cannot open", path, std::strerror(errno));
    // Checking the signature before creating libpng structures lets a non-PNG file fail with a
    // clear message; png_set_sig_bytes then tells libpng these 8 bytes are already consumed.
    unsigned char signature[8] = {};
    if (std::fread(signature, 1, 8, s.file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        std::fclose(s.file);
        throw failure("cannot read", path, "not a PNG file");
    }
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, onPngError, onPngWarning);
    s.info = s.png ? png_create_info_struct(s.png) : nullptr;
    if (!s.info) {
        png_destroy_read_struct(&s.png, nullptr, nullptr);
        std::fclose(s.file);
        throw failure("cannot read", path, "out of memory");
    }
    png_set_sig_bytes(s.png, 8);
    // Keep decompression bombs out: the tools only handle modest frames.
    png_set_user_limits(s.png, kMaxSide, kMaxSide);

    png_uint_32 width = 0, height = 0;
    // Stays empty unless the header is read; replaced by a correctly sized RGBA image below.
    PngImage image;
    bool ok = readHeader(&s, &width, &height);
    if (ok) {
        image = PngImage(static_cast<int>(width), static_cast<int>(height), Format::Rgba);
        // Each row pointer addresses the start of one image row, so the image must not be resized
        // between here and readRows.
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = image.pixel(0, static_cast<int>(y));
        ok = readRows(&s, rows.data());
    }
    // Cleanup runs on both success and failure, before any throw, so the file and libpng
    // structures are released either way.
    png_destroy_read_struct(&s.png, &s.info, nullptr);
    std::fclose(s.file);
    if (!ok)
        throw failure("cannot read", path, s.message);
    return image;
}

void PngImage::save(const std::string& path) const
{
    if (empty())
        throw failure("cannot write", path, "the image is empty");
    PngSession s;
    s.file = std::fopen(path.c_str(), "wb");
    if (!s.file)
        throw failure("cannot create", path, std::strerror(errno));
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, onPngError, onPngWarning);
    s.info = s.png ? png_create_info_struct(s.png) : nullptr;
    if (!s.info) {
        png_destroy_write_struct(&s.png, nullptr);
        std::fclose(s.file);
        throw failure("cannot write", path, "out of memory");
    }
    // Grey, Rgb and Rgba map to the PNG colour types with 1, 3 and 4 channels, matching the byte
    // layout of pixels_.
    int colourType = format_ == Format::Grey  ? PNG_COLOR_TYPE_GRAY
                     : format_ == Format::Rgb ? PNG_COLOR_TYPE_RGB
                                              : PNG_COLOR_TYPE_RGB_ALPHA;
    std::vector<png_bytep> rows(static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(pixel(0, y));
    bool ok = writeAll(&s, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_),
                       colourType, rows.data());
    png_destroy_write_struct(&s.png, &s.info);
    // fclose can fail while flushing buffered data, so its result is kept; a libpng error is still
    // reported first.
    bool closed = std::fclose(s.file) == 0;
    if (!ok)
        throw failure("cannot write", path, s.message);
    if (!closed)
        throw failure("cannot write", path, std::strerror(errno));
}

} // namespace tools
