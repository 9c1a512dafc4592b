// clipgen writes a Theora packet file that libtheora's decoder plays back
// frame by frame, the animation XML that cuts sequences out of it, and one
// alpha image per frame.

#include "tools/ToolHarness.h"
#include "tools/toolbase/PngImage.h"

#include <gtest/gtest.h>

#include <theora/theora.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace {

// One record of the packet file as decodeClip reads it: a 28-byte little-endian header (4-byte
// data size, 4-byte begin flag, 4-byte end flag, 8-byte granule position, 8-byte packet number)
// followed by that many bytes of packet data.
struct Record {
    bool beginOfStream, endOfStream;
    int64_t granulePos, packetNo;
    std::string data;
};

// Picture size is the visible frame the decoder reports; coded size is the full decoded buffer,
// which the first test expects rounded up to multiples of 16 (40x24 pictures give 48x32).
struct DecodedClip {
    std::vector<Record> records;
    int pictureWidth = 0, pictureHeight = 0;
    int codedWidth = 0, codedHeight = 0;
    std::vector<tools::PngImage> frames; // RGBA, alpha 255
};

// Reads size bytes starting at at as an unsigned little-endian number, folding from the last byte
// back so the first byte ends up lowest; for bytes 0x01 0x02 and size 2 the result is 0x0201, 513.
// The caller must already have checked that at + size lies within bytes.
uint64_t readLe(const std::string& bytes, size_t at, int size)
{
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// Keeps a converted channel in byte range, since the integer YUV formula overshoots below 0 and
// above 255 near saturated colours.
int clampByte(int v)
{
    return std::clamp(v, 0, 255);
}

// Splits the packet file into records (which must fill it exactly) and
// decodes them through the legacy libtheora interface, as the game does.
DecodedClip decodeClip(const std::string& path)
{
    DecodedClip clip;
    const std::string bytes = ToolHarness::readFile(path);
    size_t at = 0;
    // Each pass consumes one header plus its data; the EXPECT reports a short file as a failure
    // and the early return stops the walk before reading past the end, leaving a partial clip
    // whose frame count the caller's assertions then reject.
    while (at < bytes.size()) {
        EXPECT_LE(at + 28, bytes.size()) << "truncated record header";
        if (at + 28 > bytes.size())
            return clip;
        uint64_t size = readLe(bytes, at, 4);
        EXPECT_LE(at + 28 + size, bytes.size()) << "truncated packet";
        if (at + 28 + size > bytes.size())
            return clip;
        // The fields sit at offsets 4, 8, 12 and 20 of the header, matching the Record layout; any
        // non-zero flag word counts as set.
        clip.records.push_back({readLe(bytes, at + 4, 4) != 0, readLe(bytes, at + 8, 4) != 0,
                                static_cast<int64_t>(readLe(bytes, at + 12, 8)),
                                static_cast<int64_t>(readLe(bytes, at + 20, 8)), bytes.substr(at + 28, size)});
        at += 28 + size;
    }
    // Three Theora header packets plus at least one frame packet are needed before decoding can
    // start.
    EXPECT_GE(clip.records.size(), 4u);
    if (clip.records.size() < 4)
        return clip;

    theora_info info;
    theora_comment comment;
    theora_info_init(&info);
    theora_comment_init(&comment);
    // The packet points into the record's string instead of holding its own bytes, so the record
    // must stay alive and unchanged while the decoder reads it; the non-const Record gives a
    // writable data pointer.
    auto packetOf = [](Record& r) {
        ogg_packet p;
        std::memset(&p, 0, sizeof p);
        p.packet = reinterpret_cast<unsigned char*>(r.data.data());
        p.bytes = static_cast<long>(r.data.size());
        p.b_o_s = r.beginOfStream;
        p.e_o_s = r.endOfStream;
        p.granulepos = r.granulePos;
        p.packetno = r.packetNo;
        return p;
    };
    // The first three records are the Theora headers, which must all reach the decoder in order
    // before theora_decode_init.
    for (size_t i = 0; i < 3; ++i) {
        ogg_packet p = packetOf(clip.records[i]);
        EXPECT_EQ(theora_decode_header(&info, &comment, &p), 0) << "header " << i;
    }
    theora_state state;
    EXPECT_EQ(theora_decode_init(&state, &info), 0);
    // frame_width and frame_height are the visible picture, width and height the coded buffer; the
    // first test checks both pairs.
    clip.pictureWidth = static_cast<int>(info.frame_width);
    clip.pictureHeight = static_cast<int>(info.frame_height);
    clip.codedWidth = static_cast<int>(info.width);
    clip.codedHeight = static_cast<int>(info.height);
    // Every remaining record is one compressed frame, so the frame number is the record index
    // minus three.
    for (size_t i = 3; i < clip.records.size(); ++i) {
        ogg_packet p = packetOf(clip.records[i]);
        EXPECT_EQ(theora_decode_packetin(&state, &p), 0) << "frame " << i - 3;
        yuv_buffer yuv;
        // The YUV buffer belongs to the decoder and the next packet overwrites it, so it is
        // converted into an RGBA image before the loop moves on.
        EXPECT_EQ(theora_decode_YUVout(&state, &yuv), 0);
        // The top-left picture-sized part of the buffer, as the game reads it.
        tools::PngImage frame(clip.pictureWidth, clip.pictureHeight, tools::PngImage::Format::Rgba);
        for (int y = 0; y < clip.pictureHeight; ++y)
            for (int x = 0; x < clip.pictureWidth; ++x) {
                // Studio-range YUV to RGB in 8.8 fixed point: luma is offset by 16 and chroma by
                // 128, chroma is read at half resolution in both directions, and the +128 rounds
                // before the shift. White (Y 235, U and V 128) gives (298 * 219 + 128) >> 8 = 255
                // on each channel; Y 16 gives 0.
                int Y = yuv.y[y * yuv.y_stride + x] - 16;
                int U = yuv.u[(y / 2) * yuv.uv_stride + x / 2] - 128;
                int V = yuv.v[(y / 2) * yuv.uv_stride + x / 2] - 128;
                uint8_t* px = frame.pixel(x, y);
                px[0] = static_cast<uint8_t>(clampByte((298 * Y + 409 * V + 128) >> 8));
                px[1] = static_cast<uint8_t>(clampByte((298 * Y - 100 * U - 208 * V + 128) >> 8));
                px[2] = static_cast<uint8_t>(clampByte((298 * Y + 516 * U + 128) >> 8));
                px[3] = 255;
            }
        clip.frames.push_back(std::move(frame));
    }
    // The decoder state, comment and info are released in the reverse order of their setup.
    theora_clear(&state);
    theora_comment_clear(&comment);
    theora_info_clear(&info);
    return clip;
}

// Only the first record may carry the begin-of-stream flag and only the last the end-of-stream
// flag.
void expectStreamFlags(const DecodedClip& clip)
{
    for (size_t i = 0; i < clip.records.size(); ++i) {
        EXPECT_EQ(clip.records[i].beginOfStream, i == 0) << "record " << i;
        EXPECT_EQ(clip.records[i].endOfStream, i + 1 == clip.records.size()) << "record " << i;
    }
}

// Mean absolute difference over the colour channels.
double meanError(const tools::PngImage& a, const tools::PngImage& b)
{
    // Both images must be the same size; alpha is not compared, so the result runs from 0 for
    // identical colours up to 255, and the tests treat under 6 as the same picture after lossy
    // coding.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(a.pixel(x, y)[c] - b.pixel(x, y)[c]);
    return sum / (a.width() * a.height() * 3);
}

// Frame k: red top half and blue bottom half (so a picture taken from the
// wrong end of the coded frame shows), with a white square moving right; the
// right quarter is half transparent.
tools::PngImage patternFrame(int k, int width, int height)
{
    tools::PngImage image(width, height, tools::PngImage::Format::Rgba);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.pixel(x, y);
            // For k = 2 in a 40x24 image the square covers x 8..15 and y 8..15; rows 0..11 are
            // red, rows 12..23 blue, and columns 30..39 get alpha 128.
            bool square = x >= 4 * k && x < 4 * k + 8 && y >= 8 && y < 16;
            p[0] = square ? 255 : y < height / 2 ? 200 : 20;
            p[1] = square ? 255 : 40;
            p[2] = square ? 255 : y < height / 2 ? 30 : 210;
            p[3] = x >= width * 3 / 4 ? 128 : 255;
        }
    return image;
}

// What the decoder should give back for a clip without alpha images: colours
// multiplied by alpha (the picture over black).
tools::PngImage premultiplied(tools::PngImage image)
{
    // Each colour becomes c * a / 255 rounded to nearest, e.g. 200 at alpha 128 gives (25600 +
    // 127) / 255 = 100; alpha stays as it was, which meanError ignores.
    for (size_t i = 0; i < image.bytes().size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            image.bytes()[i + c] = static_cast<uint8_t>((image.bytes()[i + c] * image.bytes()[i + 3] + 127) / 255);
    return image;
}

} // namespace

TEST(Clipgen, FolderFramesPlayBackInNumberOrder)
{
    ToolHarness h;
    const std::string in = h.dir() + "/in";
    std::filesystem::create_directories(in);
    // Numbers 1..8 and 10: f10 comes last although it sorts before f2 as text.
    std::vector<int> numbers = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    std::vector<tools::PngImage> sources;
    for (size_t k = 0; k < numbers.size(); ++k) {
        sources.push_back(patternFrame(static_cast<int>(k), 40, 24));
        sources.back().save(in + "/f" + std::to_string(numbers[k]) + ".png");
    }
    // --out is a base path, so the clip, XML and alpha images all land in out; --res-dir is the
    // folder the XML's fileName is given under.
    auto run = ToolHarness::run(CLIPGEN_PATH, {"--input", in, "--out", h.dir() + "/out/walk", "--res-dir", "anims"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    DecodedClip clip = decodeClip(h.dir() + "/out/walk.theora");
    ASSERT_EQ(clip.frames.size(), sources.size());
    // Three header records come before one record per frame.
    EXPECT_EQ(clip.records.size(), sources.size() + 3);
    expectStreamFlags(clip);
    EXPECT_EQ(clip.pictureWidth, 40);
    EXPECT_EQ(clip.pictureHeight, 24);
    // The coded size is the picture rounded up to a multiple of 16 each way: 40 to 48 and 24 to
    // 32.
    EXPECT_EQ(clip.codedWidth, 48);
    EXPECT_EQ(clip.codedHeight, 32);
    for (size_t k = 0; k < sources.size(); ++k) {
        // With alpha images beside it, the colours are stored as they are.
        EXPECT_LT(meanError(clip.frames[k], sources[k]), 6.0) << "frame " << k;
        if (k > 0) {
            // The square moves 4 pixels per frame, so equal neighbours would mean a repeated or
            // misplaced frame; sorted as text, f10 would come second and fail both checks.
            EXPECT_GT(meanError(clip.frames[k], clip.frames[k - 1]), 1.0) << "frame " << k << " repeats";
        }
    }

    auto xml = ToolHarness::parseElements(ToolHarness::readFile(h.dir() + "/out/walk.xml"));
    ASSERT_EQ(xml.size(), 2u);
    EXPECT_EQ(xml[0].name, "animations");
    EXPECT_EQ(xml[0].at("fileName"), "anims/walk.theora");
    EXPECT_EQ(xml[1].name, "animation");
    EXPECT_EQ(xml[1].at("name"), "walk");
    EXPECT_EQ(xml[1].number("startFrame"), 0);
    // endFrame is the inclusive index of the last frame: nine frames run from 0 to 8.
    EXPECT_EQ(xml[1].number("endFrame"), 8);
    // No --fps was given here, so the test expects a rate of 15.
    EXPECT_EQ(xml[1].at("frameRate"), "15");
    // Grey alpha images, one per frame, named by the frame's video index.
    for (size_t k = 0; k < sources.size(); ++k) {
        tools::PngImage alpha = tools::PngImage::load(h.dir() + "/out/_alpha." + std::to_string(k) + ".png");
        ASSERT_EQ(alpha.width(), 40);
        ASSERT_EQ(alpha.height(), 24);
        // Alpha is stored as the grey level: the top-left pixel is opaque, and (39, 23) lies in
        // the half transparent right quarter that starts at x 30.
        EXPECT_EQ(alpha.pixel(0, 0)[0], 255);
        EXPECT_EQ(alpha.pixel(39, 23)[0], 128);
    }
    // Alpha images are numbered by video index 0..8, not by source name, so the frame from f10 is
    // _alpha.8 and no _alpha.9 exists.
    EXPECT_FALSE(std::filesystem::exists(h.dir() + "/out/_alpha.9.png"));

    // Without alpha images the frames are the pictures over black.
    run = ToolHarness::run(CLIPGEN_PATH, {"--input", in, "--out", h.dir() + "/opaque/walk", "--no-alpha"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    DecodedClip opaque = decodeClip(h.dir() + "/opaque/walk.theora");
    ASSERT_EQ(opaque.frames.size(), sources.size());
    // Comparing with premultiplied sources checks the pictures over black.
    for (size_t k = 0; k < sources.size(); ++k)
        EXPECT_LT(meanError(opaque.frames[k], premultiplied(sources[k])), 6.0) << "frame " << k;
}

TEST(Clipgen, DemoClipStoresAlphaImagesAndStraightColours)
{
    ToolHarness h;
    const std::string out = h.dir() + "/ring/ring";
    // A sequence is name:start:end with an optional frame rate; the first gives its own 10, the
    // second falls back to --fps 12, and the XML names it glow in lower case.
    auto run = ToolHarness::run(CLIPGEN_PATH, {"--demo", "ring", "--frames", "6", "--size", "48x40", "--fps", "12",
                                          "--sequence", "Glow:0:2:10", "--sequence", "fade:3:5", "--out", out,
                                          "--res-dir", "anims/ring"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    auto xml = ToolHarness::parseElements(ToolHarness::readFile(out + ".xml"));
    ASSERT_EQ(xml.size(), 3u);
    EXPECT_EQ(xml[0].at("fileName"), "anims/ring/ring.theora");
    EXPECT_EQ(xml[1].at("name"), "glow");
    EXPECT_EQ(xml[1].number("startFrame"), 0);
    EXPECT_EQ(xml[1].number("endFrame"), 2);
    EXPECT_EQ(xml[1].at("frameRate"), "10");
    EXPECT_EQ(xml[2].at("name"), "fade");
    EXPECT_EQ(xml[2].number("startFrame"), 3);
    EXPECT_EQ(xml[2].number("endFrame"), 5);
    EXPECT_EQ(xml[2].at("frameRate"), "12");

    DecodedClip clip = decodeClip(out + ".theora");
    ASSERT_EQ(clip.frames.size(), 6u);
    expectStreamFlags(clip);
    EXPECT_EQ(clip.pictureWidth, 48);
    EXPECT_EQ(clip.pictureHeight, 40);
    for (int k = 0; k < 6; ++k) {
        // The mask reader takes the grey level of a grey image as alpha.
        tools::PngImage alpha = tools::PngImage::load(h.dir() + "/ring/_alpha." + std::to_string(k) + ".png");
        ASSERT_EQ(alpha.width(), 48);
        ASSERT_EQ(alpha.height(), 40);
        // Pixels are grouped by alpha: 0 clear, 255 solid, 1 to 127 partial, with 128 to 254 left
        // out; light is the sum of the three channels, 0 to 765.
        double clearLight = 0, solidLight = 0, partLight = 0;
        int clear = 0, solid = 0, part = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x) {
                const uint8_t* c = clip.frames[static_cast<size_t>(k)].pixel(x, y);
                int light = c[0] + c[1] + c[2];
                if (alpha.pixel(x, y)[0] == 0) {
                    clearLight += light;
                    ++clear;
                } else if (alpha.pixel(x, y)[0] == 255) {
                    solidLight += light;
                    ++solid;
                } else if (alpha.pixel(x, y)[0] < 128) {
                    partLight += light;
                    ++part;
                }
            }
        ASSERT_GT(clear, 0);
        ASSERT_GT(solid, 0);
        // An average below 40 out of 765 means transparent areas decode nearly black.
        EXPECT_LT(clearLight / clear, 40.0) << "transparent pixels are black in frame " << k;
        EXPECT_GT(solidLight / solid, 400.0) << "the ring is bright in frame " << k;
        // The glow's colour is not dimmed by its alpha (gold: at least 500).
        ASSERT_GT(part, 0);
        // Premultiplied colour under alpha 127 could reach at most 765 * 127 / 255, about 381, so
        // an average above 400 shows the colours are stored straight.
        EXPECT_GT(partLight / part, 400.0) << "the glow keeps its colour in frame " << k;
    }
    // Frames 0 and 3 must differ, which the test reads as the spark moving.
    EXPECT_GT(meanError(clip.frames[0], clip.frames[3]), 2.0) << "the spark moves";
}

TEST(Clipgen, StaleAlphaImagesOfAnEarlierClipAreRemoved)
{
    ToolHarness h;
    const std::string out = h.dir() + "/gem/gem";
    // Every call reruns the spinner demo into the same base path, with --no-alpha when alpha is
    // false.
    auto makeClip = [&](const char* frames, bool alpha) {
        std::vector<std::string> args = {"--demo", "spinner", "--size", "16x16", "--out", out, "--frames", frames};
        if (!alpha)
            args.push_back("--no-alpha");
        return ToolHarness::run(CLIPGEN_PATH, args);
    };
    auto alphaCount = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(h.dir() + "/gem"))
            n += e.path().filename().string().rfind("_alpha.", 0) == 0;
        return n;
    };
    ASSERT_EQ(makeClip("8", true).exitCode, 0);
    EXPECT_EQ(alphaCount(), 8);
    // Going from 8 to 5 frames must delete _alpha.5 to _alpha.7, and the run's output must name
    // the last of them.
    auto run = makeClip("5", true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(alphaCount(), 5);
    EXPECT_NE(run.output.find("_alpha.7.png"), std::string::npos) << run.output;
    // A clip without alpha images must leave none from the earlier run, while the theora file
    // holds the new 5 frames.
    run = makeClip("5", false);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(alphaCount(), 0);
    EXPECT_EQ(decodeClip(out + ".theora").frames.size(), 5u);
}

TEST(Clipgen, SameInputGivesSameBytes)
{
    ToolHarness h;
    for (const char* dir : {"/one", "/two"}) {
        auto run = ToolHarness::run(CLIPGEN_PATH, {"--demo", "spinner", "--frames", "6", "--size", "32x24", "--out",
                                                   h.dir() + dir + "/gem", "--res-dir", "anims"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    // Comparing the clip, the XML and the first and last alpha images byte for byte shows the
    // output is deterministic.
    for (const char* file : {"/gem.theora", "/gem.xml", "/_alpha.0.png", "/_alpha.5.png"})
        EXPECT_EQ(ToolHarness::readFile(h.dir() + "/one" + file), ToolHarness::readFile(h.dir() + "/two" + file))
            << file;
}

TEST(Clipgen, BadInputFailsWithAMessage)
{
    ToolHarness h;
    const std::string empty = h.dir() + "/empty", mixed = h.dir() + "/mixed", out = h.dir() + "/out/x";
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(mixed);
    patternFrame(0, 16, 16).save(mixed + "/a0.png");
    patternFrame(1, 24, 16).save(mixed + "/a1.png");
    // A frame cut off in the middle of its image data.
    const std::string cut = h.dir() + "/cut";
    std::filesystem::create_directories(cut);
    patternFrame(0, 64, 64).save(cut + "/c0.png");
    // Halving the file keeps the PNG's start but cuts its image data.
    std::filesystem::resize_file(cut + "/c0.png", std::filesystem::file_size(cut + "/c0.png") / 2);

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit code 1 marks bad values or unreadable input, 2 a usage error such as giving both --demo
    // and --input; each case must also print its message.
    const Case cases[] = {
        {{"--demo", "spinner", "--frames", "4", "--out", out, "--sequence", "spin:2:4"}, 1, "does not lie within"},
        {{"--demo", "spinner", "--out", out, "--sequence", "spin:2"}, 1, "--sequence"},
        {{"--demo", "cube", "--out", out}, 1, "unknown demo"},
        {{"--input", empty, "--out", out}, 1, "no numbered PNG frames"},
        {{"--input", mixed, "--out", out}, 1, "a1.png is 24x16"},
        {{"--input", cut, "--out", out}, 1, "cannot read " + cut + "/c0.png"},
        {{"--input", h.dir() + "/none", "--out", out}, 1, "cannot read folder"},
        {{"--demo", "ring", "--out", out, "--quality", "64"}, 1, "--quality"},
        {{"--demo", "ring", "--input", empty, "--out", out}, 2, "usage"},
    };
    for (const Case& c : cases) {
        auto run = ToolHarness::run(CLIPGEN_PATH, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    // None of the failing runs may leave an XML behind at the shared output path.
    EXPECT_FALSE(std::filesystem::exists(out + ".xml"));
}
