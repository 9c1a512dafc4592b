/*
 * Builds small PNG and JPEG files as byte strings in memory with libpng and libjpeg, patches the
 * size fields of files already encoded, and gives the premultiplied values and pixel copies that
 * the tests compare against. The RGBA, RGB and grey helpers pack pixels into PngLayout rows and
 * hand them to encodePng, which sets up libpng with a write callback that appends to a std::string
 * and runs the actual writing in writePng. Both JPEG encoders go through compressJpeg, which takes
 * libjpeg's defaults and lets a callback change them before compression starts. The size-patching
 * helpers copy their input and change only header bytes, plus the PNG header CRC.
 */
#include "tests/dxdriver/ImageFixtures.h"

#include "dxdriver/EngineSurface.h"

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <csetjmp>
#include <stdexcept>

namespace imagefixtures {

namespace {

// libpng write callback: the io pointer is the std::string that encodePng passes to
// png_set_write_fn, so each block libpng emits is appended to that string.
void appendBytes(png_structp png, png_bytep data, size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Flushing has nothing to do, because the bytes are already in the string.
void noFlush(png_structp) {}

// libpng reports a failure by longjmp back to the setjmp below, which then returns false.
// encodePng turns that into an exception after destroying the libpng structs.
bool writePng(png_structp png, png_infop info, const PngLayout* layout, png_bytepp rows, png_colorp palette,
              png_color_16p key)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout->width), static_cast<png_uint_32>(layout->height),
                 layout->bitDepth, layout->colorType,
                 layout->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The PLTE entry count is the number of bytes divided by 3. encodePng has already dropped any
    // trailing partial triple, so for 7 palette bytes this gives 2 entries.
    if (palette)
        png_set_PLTE(png, info, palette, static_cast<int>(layout->palette.size() / 3));
    // For palette images tRNS carries one alpha per entry. For grey and RGB images it carries the
    // single colour key that encodePng built.
    if (!layout->transparency.empty()) {
        if (layout->colorType == PNG_COLOR_TYPE_PALETTE)
            png_set_tRNS(png, info, layout->transparency.data(), static_cast<int>(layout->transparency.size()),
                         nullptr);
        else
            png_set_tRNS(png, info, nullptr, 0, key);
    }
    png_write_info(png, info);
    // This is set after the header is written, so png_write_image makes the seven Adam7 passes
    // from the same full rows.
    if (layout->interlaced)
        png_set_interlace_handling(png);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// Reads a big-endian 32-bit value starting at byte offset at. There is no bounds check, so the
// caller must keep at + 4 within the string.
uint32_t readBig32(const std::string& s, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8 | static_cast<uint8_t>(s[at + 3]);
}

// Big-endian counterpart of readBig32, overwriting four existing bytes in place.
void writeBig32(std::string& s, size_t at, uint32_t v)
{
    s[at] = static_cast<char>(v >> 24);
    s[at + 1] = static_cast<char>(v >> 16);
    s[at + 2] = static_cast<char>(v >> 8);
    s[at + 3] = static_cast<char>(v);
}

} // namespace

std::string encodePng(const PngLayout& layout)
{
    // Checked before libpng starts, so png_write_image never reads past the row pointers.
    if (static_cast<int>(layout.rows.size()) != layout.height)
        throw std::invalid_argument("PngLayout rows do not match its height");
    std::string out;
    // With null error handlers libpng uses its defaults, which end an error by jumping to the
    // setjmp in writePng.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, noFlush);
    std::vector<png_bytep> rows;
    // libpng's row type needs non-const pointers, but writing only reads the rows.
    for (const auto& row : layout.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < layout.palette.size(); i += 3)
        palette.push_back(png_color{layout.palette[i], layout.palette[i + 1], layout.palette[i + 2]});
    // Stays all zero and is ignored unless a grey or RGB layout has tRNS bytes. Grey takes sample
    // 0, RGB takes samples 0 to 2, and missing samples become 0; for example, {7} on an RGB layout
    // gives the key 7, 0, 0.
    png_color_16 key{};
    if (!layout.transparency.empty() && layout.colorType != PNG_COLOR_TYPE_PALETTE) {
        const auto& t = layout.transparency;
        auto sample = [&](size_t i) { return static_cast<png_uint_16>(t.size() > i ? t[i] : 0); };
        key.gray = sample(0);
        key.red = sample(0);
        key.green = sample(1);
        key.blue = sample(2);
    }
    // A null palette means no PLTE chunk is written.
    const bool ok = writePng(png, info, &layout, rows.data(), palette.empty() ? nullptr : palette.data(), &key);
    // The libpng structs are destroyed on both the success and the failure path before anything is
    // thrown.
    png_destroy_write_struct(&png, &info);
    if (!ok)
        throw std::runtime_error("encodePng failed");
    return out;
}

// Reorders each 0xAARRGGBB value into PNG's R, G, B, A byte order: 0x80FF2010 becomes FF 20 10 80.
// argb must hold width x height values.
std::string encodeRgbaPng(int width, int height, const std::vector<uint32_t>& argb, bool interlaced)
{
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    layout.interlaced = interlaced;
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * width + x];
            row.insert(row.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                   static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
        }
        layout.rows.push_back(row);
    }
    return encodePng(layout);
}

// The top byte of each value is ignored, so three bytes are written per pixel.
std::string encodeRgbPng(int width, int height, const std::vector<uint32_t>& rgb)
{
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.colorType = PNG_COLOR_TYPE_RGB;
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = rgb[static_cast<size_t>(y) * width + x];
            row.insert(row.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                   static_cast<uint8_t>(p)});
        }
        layout.rows.push_back(row);
    }
    return encodePng(layout);
}

// Each row is a copy of the next width bytes of grey, so grey must hold width x height samples.
std::string encodeGreyPng(int width, int height, const std::vector<uint8_t>& grey, bool interlaced)
{
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.colorType = PNG_COLOR_TYPE_GRAY;
    layout.interlaced = interlaced;
    for (int y = 0; y < height; ++y)
        layout.rows.emplace_back(grey.begin() + static_cast<std::ptrdiff_t>(y) * width,
                               grey.begin() + static_cast<std::ptrdiff_t>(y + 1) * width);
    return encodePng(layout);
}

namespace {

// manager must stay the first member, because libjpeg gives back cinfo->dest, which points at
// manager, and the callbacks cast that pointer back to the whole JpegSink.
struct JpegSink {
    jpeg_destination_mgr manager;
    std::string* out;
    unsigned char buffer[4096];
};

// Hands libjpeg the whole buffer at the start of compression.
void initDestination(j_compress_ptr cinfo)
{
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    sink->manager.next_output_byte = sink->buffer;
    sink->manager.free_in_buffer = sizeof sink->buffer;
}

// libjpeg calls this when the buffer is full, so all of it is appended before the buffer is handed
// back empty. Returning TRUE tells libjpeg not to suspend.
boolean emptyOutput(j_compress_ptr cinfo)
{
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    sink->out->append(reinterpret_cast<const char*>(sink->buffer), sizeof sink->buffer);
    sink->manager.next_output_byte = sink->buffer;
    sink->manager.free_in_buffer = sizeof sink->buffer;
    return TRUE;
}

// At the end only the used part is appended: the buffer size minus what is still free.
void termDestination(j_compress_ptr cinfo)
{
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    sink->out->append(reinterpret_cast<const char*>(sink->buffer), sizeof sink->buffer - sink->manager.free_in_buffer);
}

// Compresses height rows of width x components samples, row y starting at
// samples + y x rowStride (a stride of 0 repeats one row), with libjpeg's
// defaults changed by configure.
template <class Configure>
std::string compressJpeg(int width, int height, int components, const uint8_t* samples, size_t rowStride,
                         Configure configure)
{
    std::string out;
    // Zero-initialised so the fields libjpeg does not set start out zero.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // With libjpeg's standard error manager, a fatal error ends the program rather than returning
    // here.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    JpegSink sink{};
    sink.out = &out;
    sink.manager.init_destination = initDestination;
    sink.manager.empty_output_buffer = emptyOutput;
    sink.manager.term_destination = termDestination;
    cinfo.dest = &sink.manager;
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    // Any component count other than 1 is encoded as RGB.
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // libjpeg requires in_color_space to be set before its defaults are taken. configure runs
    // afterwards so its changes override those defaults.
    jpeg_set_defaults(&cinfo);
    configure(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Row y starts at y x rowStride, so a stride of 0 sends the same row for every scanline.
        JSAMPROW row = const_cast<JSAMPROW>(samples + static_cast<size_t>(cinfo.next_scanline) * rowStride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return out;
}

} // namespace

std::string encodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples, int quality,
                       bool progressive)
{
    // The rows are tightly packed at width x components bytes. TRUE limits the quality tables to
    // baseline values.
    return compressJpeg(width, height, components, samples.data(), static_cast<size_t>(width) * components,
                        [&](jpeg_compress_struct& cinfo) {
                            jpeg_set_quality(&cinfo, quality, TRUE);
                            if (progressive)
                                jpeg_simple_progression(&cinfo);
                        });
}

std::string encodeManyScanJpeg(int width, int height, int refinements)
{
    // For each coefficient the script has a first scan with Al = refinements, followed by
    // refinement scans that lower the bit by one each time. With refinements 2 the (Ah, Al) pairs
    // are (0,2), (2,1) and (1,0).
    std::vector<jpeg_scan_info> script;
    auto scan = [&script](int ss, int se, int ah, int al) {
        jpeg_scan_info s{};
        s.comps_in_scan = 1;
        s.component_index[0] = 0;
        s.Ss = ss;
        s.Se = se;
        s.Ah = ah;
        s.Al = al;
        script.push_back(s);
    };
    for (int coefficient = 0; coefficient < 64; ++coefficient) {
        scan(coefficient, coefficient, 0, refinements);
        for (int bit = refinements; bit > 0; --bit)
            scan(coefficient, coefficient, bit, bit - 1);
    }
    // One row of a single shade, repeated through a stride of 0, gives the flat image.
    const std::vector<uint8_t> row(static_cast<size_t>(width), 0x60);
    return compressJpeg(width, height, 1, row.data(), 0, [&](jpeg_compress_struct& cinfo) {
        // script outlives compressJpeg, which reads it during compression. Setting scan_info after
        // the defaults replaces the default single-scan layout.
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    });
}

std::string withPngSize(const std::string& png, uint32_t width, uint32_t height)
{
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height.
    std::string out = png;
    // 33 bytes is the signature (8), the IHDR length (4), "IHDR" (4), 13 bytes of IHDR data and
    // the CRC (4).
    if (out.size() < 33 || out.compare(12, 4, "IHDR") != 0)
        throw std::invalid_argument("not a PNG with a header chunk first");
    writeBig32(out, 16, width);
    writeBig32(out, 20, height);
    const uint32_t length = readBig32(out, 8);
    // The CRC covers the chunk type and its data: length + 4 bytes from offset 12. It is stored
    // right after the data, so for a 13-byte IHDR it goes at offset 29.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + 12), length + 4);
    writeBig32(out, 16 + length, static_cast<uint32_t>(crc));
    return out;
}

std::string withJpegSize(const std::string& jpeg, uint16_t width, uint16_t height)
{
    std::string out = jpeg;
    // The search starts after the 2-byte start marker and patches the first baseline, extended or
    // progressive frame header it finds. The bound keeps offset i + 8 inside the string.
    for (size_t i = 2; i + 9 < out.size(); ++i) {
        const auto marker = static_cast<uint8_t>(out[i + 1]);
        if (static_cast<uint8_t>(out[i]) == 0xFF && (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)) {
            // FF Cn, length (2), precision (1), height (2), width (2).
            out[i + 5] = static_cast<char>(height >> 8);
            out[i + 6] = static_cast<char>(height);
            out[i + 7] = static_cast<char>(width >> 8);
            out[i + 8] = static_cast<char>(width);
            return out;
        }
    }
    throw std::invalid_argument("no frame header in the JPEG");
}

uint8_t premultiplied(uint8_t colour, uint8_t alpha)
{
    // The product is at most 65025 before dividing by 255.0, and lround rounds halves away from
    // zero. For example, 200 at alpha 128 gives 100.39, which rounds to 100.
    return static_cast<uint8_t>(std::lround(colour * alpha / 255.0));
}

// Alpha is kept and each colour byte is premultiplied by it: 0x80FF0000 becomes 0x80800000.
uint32_t premultipliedPixel(uint32_t argb)
{
    const auto a = static_cast<uint8_t>(argb >> 24);
    return static_cast<uint32_t>(a) << 24 |
           static_cast<uint32_t>(premultiplied(static_cast<uint8_t>(argb >> 16), a)) << 16 |
           static_cast<uint32_t>(premultiplied(static_cast<uint8_t>(argb >> 8), a)) << 8 |
           premultiplied(static_cast<uint8_t>(argb), a);
}

// The copy is width x height values taken straight from the surface's pixel buffer.
std::vector<uint32_t> pixelsOf(engine::Surface* surface)
{
    auto* s = dynamic_cast<dxdriver::EngineSurface*>(surface);
    if (!s || !s->getPixels())
        return {};
    return std::vector<uint32_t>(s->getPixels(),
                                 s->getPixels() + static_cast<size_t>(s->getWidth()) * s->getHeight());
}

} // namespace imagefixtures
