// Animation data: sequences and frames, animation files whose sequences cut
// frame ranges out of Theora packet files made by clipgen, the conversion of
// decoded pictures to pixels, alpha frames, and broken packet files.

#include "engine/Exception.h"
#include "engine/MemoryInputStream.h"
#include "resources/AnimationData.h"
#include "resources/TheoraVideoReader.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSurface.h"
#include "tools/safpack/ArchiveBuilder.h"
#include "tools/toolbase/PngImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

namespace {

using testsupport::TestSurface;

// Runs clipgen with the arguments; its output goes to the log of the test.
int runClipgen(const std::vector<std::string>& args)
{
    // Tests AnimationData, which holds frames and named sequences of frame ranges, and
    // TheoraVideoReader, which decodes packet files into frame surfaces. Clips are made by running
    // clipgen, which writes a packet file, an XML file of sequences and, unless told not to, alpha
    // images. Loading the XML keeps only the frames the sequences use and renumbers the sequences
    // over them. The helpers split a packet file into records, each a 28-byte header starting with
    // a little-endian payload length, so tests can cut or corrupt chosen packets. referencePixel
    // and premultiply compute the expected pixels independently of the reader.
    std::string command = CLIPGEN_PATH;
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    // The tool's output is discarded. std::system's status is returned, and makeClip expects 0.
    command += " > /dev/null 2>&1";
    return std::system(command.c_str());
}

uint32_t readLe32(const std::string& bytes, std::size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

void writeLe32(std::string& bytes, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The offsets of the records of a packet file.
std::vector<std::size_t> recordOffsets(const std::string& bytes)
{
    std::vector<std::size_t> offsets;
    std::size_t at = 0;
    // A tail shorter than one 28-byte header is not counted as a record.
    while (at + 28 <= bytes.size()) {
        offsets.push_back(at);
        // The next record starts after this header and its payload. The tests treat records 0..2
        // as the headers and record 3 + k as frame k.
        at += 28 + readLe32(bytes, at);
    }
    return offsets;
}

int clampByte(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// The picture-to-pixel conversion, written out from its definition: chroma
// at 8.8 fixed-point steps of (n * 256 - 256) / (2 * n), bilinear weights
// summing to 257, then the BT.601 integer form.
uint32_t referencePixel(const yuv_buffer& p, int x, int y)
{
    // For uv_width 16 this is (4096 - 256) / 32 = 120, so picture column 1 samples chroma at
    // 120/256 of a sample. With one chroma sample the step is 0, and every pixel uses that sample.
    const int stepX = (p.uv_width * 256 - 256) / (2 * p.uv_width);
    const int stepY = (p.uv_height * 256 - 256) / (2 * p.uv_height);
    const int px = x * stepX, py = y * stepY;
    // These are the whole and 1/256 fractional parts of the chroma position; px 120 gives cx 0 and
    // fx 120.
    const int cx = px / 256, cy = py / 256, fx = px % 256, fy = py % 256;
    auto at = [&](const unsigned char* plane, int row, int col) {
        // Clamping to the last row and column keeps the right and lower neighbours inside the
        // plane at the edges.
        row = std::min(row, p.uv_height - 1);
        col = std::min(col, p.uv_width - 1);
        // The stride is negative for bottom-up planes, so the product must be signed.
        return static_cast<int>(plane[static_cast<std::ptrdiff_t>(row) * p.uv_stride + col]);
    };
    const int w10 = (256 - fy) * fx / 256, w01 = (256 - fx) * fy / 256, w11 = fx * fy / 256;
    // w00 takes what the floored weights leave, so the four always sum to 257. For example, fx 120
    // and fy 0 give 137 + 120 + 0 + 0.
    const int w00 = 257 - w10 - w01 - w11;
    auto sample = [&](const unsigned char* plane) {
        return (w00 * at(plane, cy, cx) + w10 * at(plane, cy, cx + 1) + w01 * at(plane, cy + 1, cx) +
                w11 * at(plane, cy + 1, cx + 1)) /
               256;
    };
    const int Y = p.y[static_cast<std::ptrdiff_t>(y) * p.y_stride + x] - 16;
    const int U = sample(p.u) - 128, V = sample(p.v) - 128;
    // Adding 128 before the shift rounds to nearest; results outside 0..255 are clamped.
    const int r = clampByte((298 * Y + 409 * V + 128) >> 8);
    const int g = clampByte((298 * Y - 100 * U - 208 * V + 128) >> 8);
    const int b = clampByte((298 * Y + 516 * U + 128) >> 8);
    // There is no alpha byte; the tests OR in the top byte the destination already held.
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

uint8_t premultiply(uint32_t colour, uint32_t alpha)
{
    const uint32_t t = colour * alpha + 128;
    // Rounds colour x alpha / 255 without a division. 255 and 255 give t 65153, then (65153 + 254)
    // >> 8 = 255; 255 and 128 give 128.
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

class Animations : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        engine().setBaseDirectory(dir.path());
        // Names such as anims/clip/clip.xml resolve in the temporary folder as loose files.
        engine().setFilesOnly(true);
    }

    // A clip of the spinner demo in anims/<name>/ below the folder, with the
    // sequences given (clipgen's "name:first:last" form).
    void makeClip(const std::string& name, int frames, const std::vector<std::string>& sequences,
                  bool alpha = true)
    {
        // The tests expect frames named from the res-dir, such as anims/clip/5.png.
        std::vector<std::string> args = {"--demo",  "spinner", "--frames", std::to_string(frames), "--size", "36x20",
                                         "--out",   dir.file("anims/" + name + "/" + name),
                                         "--res-dir", "anims/" + name};
        for (const std::string& s : sequences) {
            args.push_back("--sequence");
            args.push_back(s);
        }
        // Without alpha images the loaded frames are opaque.
        if (!alpha)
            args.push_back("--no-alpha");
        ASSERT_EQ(runClipgen(args), 0);
    }

    // The message of the engine::Exception the call throws.
    template <class F>
    std::string thrownText(F&& call)
    {
        try {
            call();
        } catch (const engine::Exception& e) {
            return e.getMessage();
        }
        // Reached only when the call returned normally; other exception types are not caught here
        // and fail the test.
        ADD_FAILURE() << "no engine::Exception";
        return std::string();
    }

    testsupport::TempDir dir;
};

TestSurface* frame(const char* name)
{
    // A 10 x 20 frame, so its centred pivot is (5, 10).
    return new TestSurface(10, 20, name);
}

std::vector<std::string> frameNames(const AnimationData& data)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < data.getFrameCount(); ++i)
        names.push_back(data.getFrame(i)->getName());
    return names;
}

} // namespace

TEST_F(Animations, FramesAddedToSequences)
{
    RefPtr<AnimationData> data = new AnimationData;
    // A frame rate of 0 gives the default frame time of 1/30, and the name is stored in lower
    // case.
    data->addFrameToSequence(frame("a0"), "Walk", 0.0f);
    const AnimationData::Sequence* walk = data->getSequence(0);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->name, "walk");
    EXPECT_EQ(walk->startFrame, 0u);
    EXPECT_EQ(walk->endFrame, 1u);
    EXPECT_FLOAT_EQ(walk->frameTime, 1.0f / 30.0f);
    EXPECT_EQ(*data->getFrame(0)->getPivot(), engine::Vector2<float>(5, 10));

    data->addFrameToSequence(frame("b0"), "run", 10.0f);
    data->addFrameToSequence(frame("b1"), "run", 10.0f);
    // A frame added to an existing sequence goes after its last frame, pushing run's frames along.
    // The sequence keeps its first rate, so 99 is ignored.
    data->addFrameToSequence(frame("a1"), "WALK", 99.0f);
    EXPECT_EQ(frameNames(*data), (std::vector<std::string>{"a0", "a1", "b0", "b1"}));
    EXPECT_EQ(data->getSequence(0)->endFrame, 2u);
    EXPECT_FLOAT_EQ(data->getSequence(0)->frameTime, 1.0f / 30.0f) << "the rate of a sequence stays";
    EXPECT_EQ(data->getSequence(1)->startFrame, 2u);
    EXPECT_EQ(data->getSequence(1)->endFrame, 4u);
    // Lookups ignore case; an unknown name gives -1, and an index past the end gives a null
    // pointer.
    EXPECT_EQ(data->findSequence("RUN"), 1);
    EXPECT_EQ(data->findSequence("jump"), -1);
    EXPECT_EQ(data->getSequence(2), nullptr);
}

TEST_F(Animations, RemovingAMiddleSequenceClosesTheGap)
{
    RefPtr<AnimationData> data = new AnimationData;
    for (const char* name : {"a0", "a1", "b0", "b1", "b2", "c0"})
        data->addFrame(frame(name));
    data->addSequence("a", 0, 2, 10.0f);
    data->addSequence("b", 2, 5, 10.0f);
    data->addSequence("c", 5, 6, 10.0f);
    // The name matches without case. b's three frames are removed, and c moves down by 3, from
    // 5..6 to 2..3.
    data->removeSequence("B");
    EXPECT_EQ(frameNames(*data), (std::vector<std::string>{"a0", "a1", "c0"}));
    ASSERT_EQ(data->getSequenceCount(), 2u);
    EXPECT_EQ(data->findSequence("b"), -1);
    EXPECT_EQ(data->findSequence("c"), 1);
    EXPECT_EQ(data->getSequence(1)->startFrame, 2u);
    EXPECT_EQ(data->getSequence(1)->endFrame, 3u);
    EXPECT_EQ(data->getSequence(0)->endFrame, 2u);
    // An unknown name removes nothing.
    data->removeSequence("missing");
    EXPECT_EQ(data->getFrameCount(), 3u);
}

TEST_F(Animations, SequencesWithoutVideo)
{
    dir.write("a.xml", "<animations>"
                       "<animation name='Idle' startFrame='2' endFrame='4' frameRate='8'/>"
                       "<animation name='still' startFrame='1'/>"
                       "<animation name='back' startFrame='9' endFrame='6' frameRate='5'/>"
                       "<animation name='neg' startFrame='-4' endFrame='-1'/>"
                       "<animation name='idle' startFrame='7' endFrame='7' frameRate='2'/>"
                       "<other/></animations>");
    RefPtr<AnimationData> data = new AnimationData;
    ASSERT_TRUE(data->load("a.xml"));
    ASSERT_EQ(data->getSequenceCount(), 5u);
    const AnimationData::Sequence* idle = data->getSequence(0);
    EXPECT_EQ(idle->name, "idle");
    EXPECT_EQ(idle->startFrame, 2u);
    // Frames in the file are inclusive, so 2..4 becomes the half-open 2..5, and a frame rate of 8
    // gives 1/8.
    EXPECT_EQ(idle->endFrame, 5u);
    EXPECT_FLOAT_EQ(idle->frameTime, 0.125f);
    EXPECT_TRUE(std::isinf(data->getSequence(1)->frameTime)) << "no frame rate: infinite frame time";
    // A range written backwards is taken in order; negative frames count as 0.
    EXPECT_EQ(data->getSequence(2)->startFrame, 6u);
    EXPECT_EQ(data->getSequence(2)->endFrame, 10u);
    // -4 and -1 both clamp to 0, which leaves the single frame 0..1.
    EXPECT_EQ(data->getSequence(3)->startFrame, 0u);
    EXPECT_EQ(data->getSequence(3)->endFrame, 1u);
    // A repeated name: lookups find the later sequence.
    EXPECT_EQ(data->findSequence("IDLE"), 4);
    // Without a fileName attribute no video is read and no frames are loaded; the <other/> element
    // adds no sequence.
    EXPECT_EQ(data->getFrameCount(), 0u);
}

TEST_F(Animations, EndBeforeStartGivesAnEmptySequence)
{
    RefPtr<AnimationData> data = new AnimationData;
    data->addSequence("x", 7, 3, 10.0f);
    // An end before the start is raised to the start, giving zero frames.
    EXPECT_EQ(data->getSequence(0)->startFrame, 7u);
    EXPECT_EQ(data->getSequence(0)->endFrame, 7u);
}

TEST_F(Animations, ClipKeepsOnlyTheFramesItsSequencesUse)
{
    // clipgen's ranges are inclusive: frames 5..7 and 20..21 out of 30.
    makeClip("clip", 30, {"a:5:7", "b:20:21"});
    RefPtr<AnimationData> data = new AnimationData;
    ASSERT_TRUE(data->load("anims/clip/clip.xml")) << engine().getLog();
    // Only the 5 frames in use are kept, in order, each named by its frame number in the video.
    EXPECT_EQ(frameNames(*data), (std::vector<std::string>{"anims/clip/5.png", "anims/clip/6.png", "anims/clip/7.png",
                                                           "anims/clip/20.png", "anims/clip/21.png"}));
    ASSERT_EQ(data->getSequenceCount(), 2u);
    // The sequences are renumbered over the kept frames: a becomes 0..3 and b becomes 3..5.
    EXPECT_EQ(data->getSequence(0)->startFrame, 0u);
    EXPECT_EQ(data->getSequence(0)->endFrame, 3u);
    EXPECT_EQ(data->getSequence(1)->startFrame, 3u);
    EXPECT_EQ(data->getSequence(1)->endFrame, 5u);
    EXPECT_FLOAT_EQ(data->getSequence(1)->frameTime, 1.0f / 15.0f);
    for (uint32_t i = 0; i < data->getFrameCount(); ++i) {
        engine::Surface* f = data->getFrame(i);
        EXPECT_EQ(f->getWidth(), 36);
        EXPECT_EQ(f->getHeight(), 20);
        EXPECT_EQ(f->getAlphaMode(), engine::ALPHA_BLEND) << "alpha image merged";
        // The centre of 36 x 20.
        EXPECT_EQ(*f->getPivot(), engine::Vector2<float>(18, 10));
    }
}

TEST_F(Animations, OverlappingSequencesShareFrames)
{
    // The frames in use are 2..9 and 11, nine frames in all.
    makeClip("clip", 12, {"a:2:6", "b:4:9", "c:11:11"});
    RefPtr<AnimationData> data = new AnimationData;
    ASSERT_TRUE(data->load("anims/clip/clip.xml"));
    EXPECT_EQ(data->getFrameCount(), 9u);
    EXPECT_EQ(data->getSequence(0)->startFrame, 0u);
    EXPECT_EQ(data->getSequence(0)->endFrame, 5u);
    EXPECT_EQ(data->getSequence(1)->startFrame, 2u);
    // b's 4..9 starts at a's third kept frame, index 2, so frames 4..6 are stored once and shared.
    EXPECT_EQ(data->getSequence(1)->endFrame, 8u);
    EXPECT_EQ(data->getSequence(2)->startFrame, 8u);
    // Frame 11 follows 9 directly at index 8, since frame 10 is unused.
    EXPECT_EQ(data->getSequence(2)->endFrame, 9u);
    EXPECT_EQ(data->getFrame(8)->getName(), "anims/clip/11.png");
}

TEST_F(Animations, AlphaFramesArePremultiplied)
{
    makeClip("clip", 8, {"a:3:4"});
    // The same video without alpha images beside it gives the straight colours.
    std::filesystem::create_directories(dir.file("plain"));
    // plain/ gets the packet file but no alpha images, so the reader there gives the straight
    // colours to compare against.
    std::filesystem::copy_file(dir.file("anims/clip/clip.theora"), dir.file("plain/clip.theora"));

    RefPtr<AnimationData> data = new AnimationData;
    ASSERT_TRUE(data->load("anims/clip/clip.xml"));
    ASSERT_EQ(data->getFrameCount(), 2u);
    TheoraVideoReader reader;
    ASSERT_TRUE(reader.open("plain/clip.theora"));
    // This is the video frame from which a's first kept frame was made.
    RefPtr<engine::Surface> plain = reader.skipToFrame(3);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getName(), "plain/3.png");
    EXPECT_EQ(plain->getAlphaMode(), engine::ALPHA_OPAQUE);

    auto* loaded = dynamic_cast<TestSurface*>(data->getFrame(0));
    auto* straight = dynamic_cast<TestSurface*>(plain.get());
    ASSERT_TRUE(loaded && straight);
    // Channel 0 of the alpha image for frame 3 is the alpha the loaded frame must carry.
    const tools::PngImage alpha = tools::PngImage::load(dir.file("anims/clip/_alpha.3.png"));
    int translucent = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 36; ++x) {
            const uint32_t a = alpha.pixel(x, y)[0];
            const uint32_t s = straight->getPixel(x, y);
            // The alpha goes in the top byte, and each colour channel is premultiplied by it with
            // rounding.
            const uint32_t expected = a << 24 | static_cast<uint32_t>(premultiply((s >> 16) & 0xFF, a)) << 16 |
                                      static_cast<uint32_t>(premultiply((s >> 8) & 0xFF, a)) << 8 |
                                      premultiply(s & 0xFF, a);
            ASSERT_EQ(loaded->getPixel(x, y), expected) << x << "," << y;
            translucent += a > 0 && a < 255;
        }
    // At least one partly transparent pixel is required, so the rounding is tested and not only
    // alpha 0 and 255.
    EXPECT_GT(translucent, 0);
}

TEST_F(Animations, AlphaFramesAreFoundInAnArchive)
{
    makeClip("clip", 6, {"a:1:2"});
    // The game folder holds the archive only.
    testsupport::TempDir game;
    std::string error;
    // The archive holds the whole clip folder, alpha images included; the new game folder holds
    // only the archive.
    ASSERT_TRUE(safpack::packFolder(dir.path(), game.file("game.saf"), error)) << error;
    engine().setBaseDirectory(game.path());
    engine().setFilesOnly(false);
    ASSERT_TRUE(engine().addArchive("game.saf"));

    RefPtr<AnimationData> data = new AnimationData;
    ASSERT_TRUE(data->load("anims/clip/clip.xml")) << engine().getLog();
    ASSERT_EQ(data->getFrameCount(), 2u);
    // Alpha images are read from the archive too, so the frames blend.
    EXPECT_EQ(data->getFrame(0)->getAlphaMode(), engine::ALPHA_BLEND);
    EXPECT_EQ(data->getFrame(1)->getAlphaMode(), engine::ALPHA_BLEND);
}

TEST_F(Animations, ClipWithoutAlphaImagesIsOpaque)
{
    makeClip("clip", 4, {"a:0:3"}, false);
    RefPtr<AnimationData> data = new AnimationData;
    ASSERT_TRUE(data->load("anims/clip/clip.xml"));
    ASSERT_EQ(data->getFrameCount(), 4u);
    EXPECT_EQ(data->getFrame(3)->getAlphaMode(), engine::ALPHA_OPAQUE);
}

TEST_F(Animations, DecodedPicturesConvertByTheIntegerFormula)
{
    makeClip("clip", 3, {});
    TheoraVideoReader reader;
    ASSERT_TRUE(reader.open("anims/clip/clip.theora"));
    // The base name is the packet file's folder with a trailing slash, and frame names are built
    // on it.
    EXPECT_EQ(reader.getBaseName(), "anims/clip/");
    for (int f = 0; f < 3; ++f) {
        ASSERT_TRUE(reader.skipFrame());
        const yuv_buffer& picture = reader.getPicture();
        // Each pixel starts with a marker top byte, which the conversion must keep while it writes
        // the colour bits.
        std::vector<uint32_t> pixels(36 * 20, 0x5A000000u);
        TheoraVideoReader::convertPicture(picture, 36, 20, pixels.data(), 36);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 36; ++x)
                ASSERT_EQ(pixels[static_cast<std::size_t>(y * 36 + x)], 0x5A000000u | referencePixel(picture, x, y))
                    << "frame " << f << " at " << x << "," << y;
    }
    // After the three frames the reader is at the end without failing, and a further skip returns
    // false.
    EXPECT_TRUE(reader.isAtEnd());
    EXPECT_FALSE(reader.skipFrame());
    EXPECT_FALSE(reader.hasFailed());
}

TEST(TheoraConversion, MatchesTheIntegerFormulaByteForByte)
{
    struct Layout {
        const char* name;
        int yWidth, yHeight, uvWidth, uvHeight;
        bool flipped; // rows stored bottom up, negative strides
    };
    const Layout layouts[] = {
        {"4:2:0", 32, 16, 16, 8, false},   {"4:2:0 bottom up", 48, 32, 24, 16, true},
        {"4:2:2", 16, 16, 8, 16, false},   {"4:4:4", 16, 8, 16, 8, false},
        {"one chroma sample", 2, 2, 1, 1, false}, {"odd picture", 17, 9, 9, 5, true},
    };
    // A fixed seed gives the same planes on every run.
    std::mt19937 random(7);
    for (const Layout& l : layouts) {
        std::vector<unsigned char> y(static_cast<std::size_t>(l.yWidth * l.yHeight + 8)),
            u(static_cast<std::size_t>(l.uvWidth * l.uvHeight + 8)), v(u.size());
        for (auto* plane : {&y, &u, &v})
            for (auto& b : *plane)
                b = static_cast<unsigned char>(random());
        // Extremes: black, white and saturated colours must clamp.
        y[0] = 0;
        y[1] = 255;
        u[0] = 255;
        v[0] = 0;
        yuv_buffer p;
        std::memset(&p, 0, sizeof p);
        p.y_width = l.yWidth;
        p.y_height = l.yHeight;
        p.uv_width = l.uvWidth;
        p.uv_height = l.uvHeight;
        p.y_stride = l.flipped ? -l.yWidth : l.yWidth;
        p.uv_stride = l.flipped ? -l.uvWidth : l.uvWidth;
        // Bottom-up planes start on the last stored row and step back by a negative stride, so
        // picture row 0 comes last in memory.
        p.y = y.data() + (l.flipped ? (l.yHeight - 1) * l.yWidth : 0);
        p.u = u.data() + (l.flipped ? (l.uvHeight - 1) * l.uvWidth : 0);
        p.v = v.data() + (l.flipped ? (l.uvHeight - 1) * l.uvWidth : 0);

        // Three spare columns per output row, which the conversion must leave untouched.
        const int pitch = l.yWidth + 3;
        std::vector<uint32_t> out(static_cast<std::size_t>(pitch * l.yHeight), 0xC3000000u);
        TheoraVideoReader::convertPicture(p, l.yWidth, l.yHeight, out.data(), pitch);
        for (int row = 0; row < l.yHeight; ++row)
            for (int col = 0; col < pitch; ++col) {
                // Columns past the picture width must keep the fill value.
                const uint32_t expected = col < l.yWidth ? 0xC3000000u | referencePixel(p, col, row) : 0xC3000000u;
                ASSERT_EQ(out[static_cast<std::size_t>(row * pitch + col)], expected)
                    << l.name << " at " << col << "," << row;
            }
    }

    // Known colours: studio black and white, and grey.
    unsigned char luma[4] = {16, 235, 126, 16}, cb[1] = {128}, cr[1] = {128};
    // A 2 x 2 luma plane with stride 2 and one chroma sample. Cb and Cr of 128 give U = V = 0, so
    // each pixel is the grey of its luma.
    yuv_buffer p{2, 2, 2, 1, 1, 1, luma, cb, cr};
    uint32_t px[4] = {};
    TheoraVideoReader::convertPicture(p, 2, 2, px, 2);
    // Luma 16 gives Y 0, and (0 + 128) >> 8 = 0.
    EXPECT_EQ(px[0], 0x000000u);
    // Luma 235 gives Y 219, and (298 x 219 + 128) >> 8 = 255.
    EXPECT_EQ(px[1], 0xFFFFFFu);
    // Luma 126 gives Y 110, and (32780 + 128) >> 8 = 128.
    EXPECT_EQ(px[2], 0x808080u);
}

TEST_F(Animations, MissingOrBrokenVideoIsFatal)
{
    dir.write("none.xml", "<animations fileName='anims/none.theora'><animation name='a'/></animations>");
    RefPtr<AnimationData> data = new AnimationData;
    std::string text = thrownText([&] { data->load("none.xml"); });
    // The packet file named by the XML is missing, and load throws rather than returning false.
    EXPECT_NE(text.find("COULD NOT OPEN THEORA FILE \"anims/none.theora\""), std::string::npos) << text;

    makeClip("clip", 10, {"a:2:4"});
    const std::string video = testsupport::TempDir::read(dir.file("anims/clip/clip.theora"));
    const std::vector<std::size_t> records = recordOffsets(video);
    // Three header records plus ten frame records.
    ASSERT_EQ(records.size(), 13u);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    std::string badHeader = video;
    badHeader[records[0] + 28 + 1] ^= 0x55; // the identification header's magic
    std::string badFrame = video;
    badFrame[records[3 + 3] + 28] = static_cast<char>(0x80); // frame 3 taken for a header
    std::string huge = video;
    writeLe32(huge, records[3 + 1], 0xFFFFFFF0u); // frame 1 claims 4 GiB
    std::string large = video;
    // A length one byte over the reader's packet limit leaves the same single frame as the 4 GiB
    // length.
    writeLe32(large, records[3 + 1], TheoraVideoReader::kMaxPacketBytes + 1);
    // records[2] + 40 lies inside the last header, and records[3] is where the headers end.
    // records[6] + 50 is inside frame 3's payload and records[6] + 10 inside its record header, so
    // frames 0..2 stay whole. The oversized lengths leave only frame 0.
    const Case cases[] = {
        {"empty file", std::string(), "COULD NOT OPEN THEORA FILE"},
        {"cut inside the headers", video.substr(0, records[2] + 40), "COULD NOT OPEN THEORA FILE"},
        {"cut after the headers", video.substr(0, records[3]), "HAS 0 FRAMES, TOO FEW FOR ANIMATION \"a\" (FRAMES 2 TO 4)"},
        {"cut inside frame 3", video.substr(0, records[6] + 50), "HAS 3 FRAMES"},
        {"cut inside a record header", video.substr(0, records[6] + 10), "HAS 3 FRAMES"},
        {"broken identification header", badHeader, "COULD NOT OPEN THEORA FILE"},
        {"frame that does not decode", badFrame, "COULD NOT OPEN THEORA FILE"},
        {"packet of 4 GiB", huge, "HAS 1 FRAMES"},
        {"packet just over the limit", large, "HAS 1 FRAMES"},
    };
    for (const Case& c : cases) {
        dir.write("anims/clip/clip.theora", c.bytes);
        RefPtr<AnimationData> broken = new AnimationData;
        // The XML asks for frames 2..4, and every case above must throw before all of them are
        // read.
        text = thrownText([&] { broken->load("anims/clip/clip.xml"); });
        EXPECT_NE(text.find(c.message), std::string::npos) << c.name << ": " << text;
    }

    // Cut after the last frame a sequence needs: no end-of-stream flag, but
    // nothing is missing.
    dir.write("anims/clip/clip.theora", video.substr(0, records[8]));
    RefPtr<AnimationData> cut = new AnimationData;
    // records[8] starts frame 5, so frames 0..4 are whole, enough for the range 2..4.
    ASSERT_TRUE(cut->load("anims/clip/clip.xml"));
    EXPECT_EQ(cut->getFrameCount(), 3u);
}

TEST_F(Animations, ReaderStopsAtEveryCut)
{
    makeClip("clip", 5, {});
    const std::string video = testsupport::TempDir::read(dir.file("anims/clip/clip.theora"));
    const std::vector<std::size_t> records = recordOffsets(video);
    // Every cut point is tried up to 64 bytes past the headers, then every 7th byte to the end.
    for (std::size_t cut = 0; cut <= video.size(); cut += cut < records[3] + 64 ? 1 : 7) {
        TheoraVideoReader reader;
        RefPtr<engine::MemoryInputStream> stream = new engine::MemoryInputStream(video.substr(0, cut));
        if (!reader.openStream(stream.get(), "clip.theora")) {
            // Opening fails only while a header is incomplete; once the headers end it must
            // succeed.
            EXPECT_LT(cut, records[3]) << "headers complete at " << cut;
            continue;
        }
        int frames = 0;
        while (reader.decodeNextFrame())
            ASSERT_LE(++frames, 5) << "cut at " << cut;
        EXPECT_TRUE(reader.isAtEnd());
        // A file cut short ends without an error.
        EXPECT_FALSE(reader.hasFailed()) << "cut at " << cut;
        EXPECT_EQ(static_cast<uint32_t>(frames), reader.getFrameNumber());
        int whole = 0;
        for (std::size_t r = 3; r < records.size(); ++r)
            whole += records[r] + 28 + readLe32(video, records[r]) <= cut;
        EXPECT_EQ(frames, whole) << "cut at " << cut;
    }
}
