// The engine's draw contexts over the fake back ends: each frame draws into
// the display's back surface, which is what the presenter shows and what a
// screenshot saves; the facade's factory draws into any surface.
#include "EngineTestFixture.h"

#include "dxdriver/DXDrawContext.h"
#include "dxdriver/FrameDrawList.h"
#include "engine/DrawContext.h"
#include "engine/Exception.h"
#include "engine/Font.h"
#include "engine/RefPtr.h"
#include "tests/dxdriver/DrawTestUtil.h"
#include "tools/toolbase/PngImage.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using engine::Color;
using engine::Recti;

// Paints every frame: a blue clear, a white square and a red image.
struct Painter : sigslot::HasSlots {
    RefPtr<dxdriver::EngineSurface> image = drawtest::solid(4, 4, 0xFFFF0000u);
    engine::Surface* display = nullptr;
    int draws = 0;
    int onDisplay = 0;

    void draw(engine::DrawContext* dc)
    {
        ++draws;
        // Straight into the back surface, or written down to be drawn into it.
        auto* context = dynamic_cast<dxdriver::DXDrawContext*>(dc);
        auto* list = dynamic_cast<dxdriver::FrameDrawList*>(dc);
        if ((context && context->getTarget() == display) ||
            (list && list->width() == display->getWidth() && list->height() == display->getHeight()))
            ++onDisplay;
        dc->getState().color = Color(0, 0, 1, 1);
        dc->clear();
        dc->getState().color = Color(1, 1, 1, 1);
        dc->fillRect(Recti(10, 10, 20, 20));
        dc->drawSurface(image.get(), 30, 5);
    }
};

class DrawFrame : public EngineFixture {
protected:
    // lastUpdate runs in the update of the last frame, while the display is up.
    void paintFrames(Painter& painter, std::function<void()> lastUpdate = nullptr)
    {
        prepareApp([this, &painter, lastUpdate](TestApplication& app) {
            app.onInit = [this, &painter](engine::Engine* engine) {
                painter.display = engine_->getDisplay();
                engine->drawSignal.connect(&painter, &Painter::draw);
            };
            app.onUpdate = [lastUpdate](engine::UpdateContext* context) {
                if (context->frameNumber == 2 && lastUpdate)
                    lastUpdate();
            };
        });
        quitAtFrame(2);
        ASSERT_EQ(run(), 0);
    }
};

TEST_F(DrawFrame, EachFrameDrawsIntoTheBackSurfaceThePresenterShows)
{
    Painter painter;
    paintFrames(painter);
    EXPECT_GE(painter.draws, 3);
    EXPECT_EQ(painter.onDisplay, painter.draws);

    plat::Frame frame;
    ASSERT_TRUE(presenter_->readBack(frame));
    ASSERT_EQ(frame.width, 800);
    EXPECT_EQ(drawtest::hex(frame.at(0, 0)), "FF0000FF");
    EXPECT_EQ(drawtest::hex(frame.at(799, 599)), "FF0000FF");
    EXPECT_EQ(drawtest::hex(frame.at(10, 10)), "FFFFFFFF");
    EXPECT_EQ(drawtest::hex(frame.at(19, 19)), "FFFFFFFF");
    EXPECT_EQ(drawtest::hex(frame.at(20, 19)), "FF0000FF");
    EXPECT_EQ(drawtest::hex(frame.at(30, 5)), "FFFF0000");
    EXPECT_EQ(drawtest::hex(frame.at(33, 8)), "FFFF0000");
    EXPECT_EQ(drawtest::hex(frame.at(34, 8)), "FF0000FF");
}

TEST_F(DrawFrame, AScreenshotSavesTheBackSurface)
{
    Painter painter;
    // Every frame paints the same picture: the back surface in the last
    // frame's update holds what the last present showed.
    paintFrames(painter, [this] {
        engine_->saveScreenshot(temp_.file("shot"));
        engine_->saveScreenshot(temp_.file("shot"));
    });
    const tools::PngImage first = tools::PngImage::load(temp_.file("shot000.png"));
    const tools::PngImage second = tools::PngImage::load(temp_.file("shot001.png"));
    ASSERT_EQ(first.width(), 800);
    ASSERT_EQ(first.height(), 600);
    EXPECT_EQ(first.bytes(), second.bytes());
    plat::Frame frame;
    ASSERT_TRUE(presenter_->readBack(frame));
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 3) {
            const uint8_t* p = first.pixel(x, y);
            const uint32_t argb = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            ASSERT_EQ(drawtest::hex(argb), drawtest::hex(frame.at(x, y))) << x << "," << y;
        }
}

TEST_F(DrawFrame, TheFactoryDrawsIntoAnySurface)
{
    RefPtr<engine::Surface> surface = engine_->createSurface(8, 6);
    RefPtr<engine::DrawContext> dc = engine_->createDrawContext(surface.get());
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->getRefCount(), 1);
    dc->translate(2, 1);
    dc->getState().color = Color(0, 1, 0, 1);
    dc->fillRect(Recti(0, 0, 3, 2));
    auto* pixels = dynamic_cast<dxdriver::EngineSurface*>(surface.get());
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(drawtest::pixelAt(*pixels, 2, 1), 0xFF00FF00u);
    EXPECT_EQ(drawtest::pixelAt(*pixels, 4, 2), 0xFF00FF00u);
    EXPECT_EQ(drawtest::pixelAt(*pixels, 5, 2), 0u);
    EXPECT_EQ(engine_->createDrawContext(nullptr), nullptr);
}

TEST_F(DrawFrame, EngineWithoutAFontFactoryMadeNoFonts)
{
    const std::string path = temp_.write("plain.xml", "<font height='12' spaceWidth='5'/>");
    RefPtr<engine::Font> font = engine_->getFileFont(path);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getHeight(), 12);
    EXPECT_EQ(font->getSpaceWidth(), 5);
}

} // namespace
} // namespace enginetest
