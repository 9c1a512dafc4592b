// Writing surfaces as PNG, numbered screenshots, blank surfaces, and the
// game's own generated images read through the loaders.
#include "dxdriver/EngineSurface.h"
#include "dxdriver/ImageFiles.h"
#include "dxdriver/PngReader.h"
#include "dxdriver/PngWriter.h"

#include "engine/Exception.h"
#include "engine/MemoryInputStream.h"
#include "engine/MemoryWriter.h"
#include "engine/RefPtr.h"
#include "tests/dxdriver/ImageFixtures.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using dxdriver::EngineSurface;
using imagefixtures::pixelsOf;

// Fills a new surface with pseudo-random 32-bit values, the alpha byte included, from a fixed
// seed, so every call gives the same pixels. The xor folds higher state bits into the low bytes.
RefPtr<EngineSurface> noisy(int width, int height)
{
    RefPtr<EngineSurface> s(new EngineSurface);
    s->setSize(width, height);
    uint32_t state = 12345;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1103515245u + 12345u;
        s->getPixels()[i] = state ^ (state >> 13);
    }
    return s;
}

// Each test gets its own temporary folder for the files it writes.
class ImageFilesTest : public testsupport::HeadlessEngineTest {
protected:
    testsupport::TempDir dir_;
};

// The noise has arbitrary alpha, so exact equality shows that savePng keeps all four bytes and
// that loadPng reports alpha mode 2 for the result. Odd sizes avoid any row-length coincidences.
TEST_F(ImageFilesTest, PngWrittenAndReadBackGivesTheSameBytes)
{
    RefPtr<EngineSurface> source = noisy(37, 23);
    RefPtr<engine::MemoryWriter> out(new engine::MemoryWriter);
    source->savePng(out.get());
    // The PNG signature alone is 8 bytes, so a bare signature does not pass.
    ASSERT_GT(out->data().size(), 8u);
    EXPECT_NE(out->data().find("bKGD"), std::string::npos);

    RefPtr<engine::MemoryInputStream> in(new engine::MemoryInputStream(out->data()));
    RefPtr<EngineSurface> back(new EngineSurface);
    back->loadPng(in.get());
    EXPECT_EQ(back->getWidth(), 37);
    EXPECT_EQ(back->getHeight(), 23);
    EXPECT_EQ(back->getAlphaMode(), 2);
    EXPECT_EQ(pixelsOf(back.get()), pixelsOf(source.get()));
}

TEST_F(ImageFilesTest, SavedPngFileLoadsBack)
{
    RefPtr<EngineSurface> source = noisy(5, 4);
    const std::string path = dir_.file("saved.png");
    dxdriver::saveSurfacePng(source.get(), path);
    RefPtr<engine::MemoryInputStream> in(new engine::MemoryInputStream(testsupport::TempDir::read(path)));
    RefPtr<EngineSurface> back(new EngineSurface);
    back->loadPng(in.get());
    EXPECT_EQ(pixelsOf(back.get()), pixelsOf(source.get()));

    // Both a missing folder and a surface that was never sized must fail with engine::Exception.
    EXPECT_THROW(dxdriver::saveSurfacePng(source.get(), dir_.file("no/such/folder/x.png")), engine::Exception);
    RefPtr<EngineSurface> empty(new EngineSurface);
    EXPECT_THROW(dxdriver::saveSurfacePng(empty.get(), dir_.file("empty.png")), engine::Exception);
}

// Accepts a few bytes, then fails as a full disk or a lost connection would.
class FailingWriter : public engine::Object, public engine::Writer {
public:
    explicit FailingWriter(bool throws) : throws_(throws) {}
    void close() override {}
    int32_t write(const void*, int32_t count) override
    {
        // Once 20 or more bytes have been accepted, every later write fails. The write that
        // crosses 20 is still accepted whole.
        if (written_ >= 20) {
            if (throws_)
                throw engine::Exception("disk full");
            // Returning 0 reports that nothing was written, without throwing.
            return 0;
        }
        written_ += count;
        return count;
    }
    void flush() override {}

private:
    bool throws_;
    int written_ = 0;
};

// A 64x64 noise image encodes to far more than 20 bytes, so both failure modes are reached. A
// thrown exception must come out with its own message, and a zero return must become "Write
// Error".
TEST_F(ImageFilesTest, WriterFailuresComeOutAsEngineExceptions)
{
    RefPtr<EngineSurface> source = noisy(64, 64);
    for (bool throws : {true, false}) {
        RefPtr<FailingWriter> out(new FailingWriter(throws));
        try {
            source->savePng(out.get());
            ADD_FAILURE() << "wrote a PNG to a failing writer";
        } catch (const engine::Exception& e) {
            EXPECT_STREQ(e.what(), throws ? "disk full" : "Write Error");
        }
    }
}

TEST_F(ImageFilesTest, ScreenshotTakesTheFirstFreeNumberAndIsOpaque)
{
    const std::string prefix = dir_.file("frame");
    // Numbers 000 and 001 are taken, so the first free number is 002.
    dir_.write("frame000.png", "taken");
    dir_.write("frame001.png", "taken");
    RefPtr<EngineSurface> display = noisy(16, 9);

    const std::string name = dxdriver::saveScreenshot(display.get(), prefix);
    EXPECT_EQ(name, prefix + "002.png");
    EXPECT_TRUE(engine().logContains("writing frame buffer to " + prefix + "002.png\n")) << engine().getLog();
    // Numbers already in use are left untouched.
    EXPECT_EQ(testsupport::TempDir::read(dir_.file("frame000.png")), "taken");

    RefPtr<engine::MemoryInputStream> in(new engine::MemoryInputStream(testsupport::TempDir::read(name)));
    RefPtr<EngineSurface> back(new EngineSurface);
    back->loadPng(in.get());
    std::vector<uint32_t> expected = pixelsOf(display.get());
    // The saved screenshot is opaque whatever alpha the display holds, so the expected pixels are
    // forced to alpha 255.
    for (uint32_t& p : expected)
        p |= 0xFF000000u;
    EXPECT_EQ(pixelsOf(back.get()), expected);

    // 002 now exists, so the next call moves on to 003.
    EXPECT_EQ(dxdriver::saveScreenshot(display.get(), prefix), prefix + "003.png");
}

TEST_F(ImageFilesTest, ScreenshotIntoAMissingFolderThrowsUnableToOpenFile)
{
    RefPtr<EngineSurface> display = noisy(4, 4);
    try {
        dxdriver::saveScreenshot(display.get(), dir_.file("missing/shot"));
        ADD_FAILURE() << "wrote a screenshot into a missing folder";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "Unable to open file");
    }
}

// Each row is the requested width and height followed by the expected width and height. A zero or
// negative side gives a 0x0 surface, for which pixelsOf is empty and the pixel loop checks
// nothing.
TEST_F(ImageFilesTest, BlankSurfacesAreSizedOnlyWhenBothSidesArePositive)
{
    const int sizes[][4] = {{3, 2, 3, 2}, {0, 5, 0, 0}, {5, 0, 0, 0}, {-4, 3, 0, 0}};
    for (const auto& size : sizes) {
        RefPtr<engine::Surface> s(dxdriver::createBlankSurface(size[0], size[1]));
        ASSERT_NE(s.get(), nullptr);
        // The caller holds the only reference to the new surface.
        EXPECT_EQ(s->getRefCount(), 1);
        EXPECT_EQ(s->getWidth(), size[2]);
        EXPECT_EQ(s->getHeight(), size[3]);
        EXPECT_EQ(s->getAlphaMode(), 0);
        for (uint32_t p : pixelsOf(s.get()))
            EXPECT_EQ(p, 0u);
    }
}

// --- the game's generated images ------------------------------------------------

class GameImagesTest : public testsupport::HeadlessEngineTest {
protected:
    // Every test in this group reads the real game data folder with files-only set on the engine.
    GameImagesTest()
    {
        engine().setBaseDirectory(VH_GAMEDATA_DIR);
        engine().setFilesOnly(true);
    }
};

// Loading the cell image must give the same alpha as reading its mask file on its own, with the
// colours premultiplied.
TEST_F(GameImagesTest, MaskedCellImageTakesItsAlphaFromTheMask)
{
    RefPtr<engine::Surface> pot(dxdriver::loadSurfaceFromResource("images/cells/pot.png"));
    ASSERT_EQ(pot->getWidth(), 64);
    ASSERT_EQ(pot->getHeight(), 64);
    EXPECT_EQ(pot->getAlphaMode(), 2);

    // The mask read on its own gives the alpha bytes of the loaded image.
    std::vector<uint32_t> mask(64 * 64, 0);
    // The lock describes the local 64x64 buffer, so readMaskAlpha writes its alpha into mask.
    engine::SurfaceLock lock;
    lock.width = lock.height = lock.pitch = 64;
    lock.bits = mask.data();
    RefPtr<engine::MemoryInputStream> in(new engine::MemoryInputStream(
        testsupport::TempDir::read(std::string(VH_GAMEDATA_DIR) + "/images/cells/_pot.png")));
    dxdriver::PngReader reader(in.get());
    reader.readMaskAlpha(lock);

    const std::vector<uint32_t> px = pixelsOf(pot.get());
    int transparent = 0;
    int opaque = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        const uint32_t a = px[i] >> 24;
        ASSERT_EQ(a, mask[i] >> 24) << i;
        // Premultiplied: no colour byte exceeds its alpha.
        ASSERT_LE((px[i] >> 16) & 0xFF, a) << i;
        ASSERT_LE((px[i] >> 8) & 0xFF, a) << i;
        ASSERT_LE(px[i] & 0xFF, a) << i;
        transparent += a == 0;
        opaque += a == 255;
    }
    // Requiring both fully transparent and fully opaque pixels keeps a uniform mask from passing
    // the comparison.
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0);
}

// The title background must load at 800x600 with alpha mode 0, every pixel opaque, and not all one
// colour.
TEST_F(GameImagesTest, BackgroundIsAnOpaqueRgbImage)
{
    RefPtr<engine::Surface> title(dxdriver::loadSurfaceFromFile("images/backgrounds/title.png"));
    ASSERT_EQ(title->getWidth(), 800);
    ASSERT_EQ(title->getHeight(), 600);
    EXPECT_EQ(title->getAlphaMode(), 0);
    const std::vector<uint32_t> px = pixelsOf(title.get());
    bool varied = false;
    for (uint32_t p : px) {
        ASSERT_EQ(p >> 24, 255u);
        varied = varied || p != px.front();
    }
    EXPECT_TRUE(varied);
}

} // namespace
