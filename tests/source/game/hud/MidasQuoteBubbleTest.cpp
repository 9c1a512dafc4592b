// The commenting character's quote bubble: its size and pieces for a text
// (filler tiles rounded up, pieces stretched to a tall text), the text's
// offset, placing bubble and text, no bubble without text, the tint copy
// combined with the bubble and drawn over it, and the tint's pixel rule.
#include "engine/Container.h"
#include "engine/Font.h"
#include "engine/Image.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"
#include "resources/Theme.h"
#include "source/data/MidasDudeClass.h"
#include "source/game/hud/MidasQuoteBubble.h"
#include "source/game/hud/PixelCombinerQuoteBubbleEffect.h"
#include "tests/support/RealSurfaceEngine.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/FixedWidthFont.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/TempDir.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Records the drawing and keeps what it drew alive, so that a test can look
// at a surface the bubble made and let go of.
class HoldingDrawContext : public testsupport::RecordingDrawContext {
public:
    void blit(engine::Surface* surface, const engine::Rect<int>* source, float x, float y) override
    {
        held.emplace_back(surface);
        RecordingDrawContext::blit(surface, source, x, y);
    }
    std::vector<RefPtr<engine::Surface>> held;
};

// The pieces: left cap 10 x 20, right cap 12 x 20, filler 16 x 18 (the
// tallest piece is 20 high); the bubble hangs in a group at (300, 50).
class MidasQuoteBubbleTest : public ::testing::Test {
protected:
    MidasQuoteBubbleTest() : previous(engine::getEngine())
    {
        engine::setEngine(&engine);
        engine.setBaseDirectory(dir.file("data"));
        engine.setFilesOnly(true);
        engine.setDrawContextFactory([this](engine::Surface*) -> engine::DrawContext* {
            contexts.push_back(new HoldingDrawContext);
            return contexts.back().get();
        });
        dir.write("data/midas.xml", R"xml(<screen name="midas" screenSize="800, 600">
  <group name="quote" x="300" y="50">
    <group name="midasquotebubbleattach" x="0" y="0"/>
  </group>
</screen>)xml");
        app.theme = theme.get();
        left = testsupport::solidSurface(10, 20, 0xFF808080);
        right = testsupport::solidSurface(12, 20, 0xFF808080);
        filler = testsupport::solidSurface(16, 18, 0xFF808080);
        theme->addSurface("quotebubbleleft", left.get());
        theme->addSurface("quotebubbleright", right.get());
        theme->addSurface("quotebubblefiller", filler.get());
        screen = new GenericScreen("midas.xml", theme.get());
    }
    ~MidasQuoteBubbleTest() override
    {
        screen = nullptr;
        engine::setEngine(previous);
    }

    // A text of that many one-pixel characters, lines that high.
    RefPtr<TextItem> text(int width, int height)
    {
        fonts.push_back(testsupport::makeFixedWidthFont(&engine, 1, height, 1));
        RefPtr<TextItem> item = new TextItem;
        item->setFont(fonts.back().get());
        item->setString(std::string(static_cast<size_t>(width), 'x'));
        return item;
    }
    // The blits of the last composition.
    std::vector<testsupport::RecordingDrawContext::Op> blits() const
    {
        return contexts.empty() ? std::vector<testsupport::RecordingDrawContext::Op>() : contexts.back()->blits();
    }

    engine::Engine* previous;
    testsupport::RealSurfaceEngine engine;
    testsupport::TempDir dir;
    testsupport::FakeVornhelmApp app;
    RefPtr<Theme> theme = new Theme;
    RefPtr<engine::Surface> left, right, filler;
    RefPtr<GenericScreen> screen;
    RefPtr<MidasDudeClass> midasClass = new MidasDudeClass;
    std::vector<RefPtr<engine::Font>> fonts;
    std::vector<RefPtr<HoldingDrawContext>> contexts;
    MidasQuoteBubble bubble;
};

TEST_F(MidasQuoteBubbleTest, FillerTilesCoverTheTextWidthRoundedUp)
{
    struct Case {
        int textWidth;
        int tiles;
    };
    bubble.prepare(*midasClass, theme.get(), screen.get());
    for (const Case& c : {Case{32, 2}, Case{33, 3}, Case{1, 1}}) {
        engine::Vector2<float> offset;
        RefPtr<engine::Surface> surface = bubble.compose(text(c.textWidth, 10).get(), offset);
        ASSERT_TRUE(surface) << c.textWidth;
        EXPECT_EQ(surface->getWidth(), c.tiles * 16 + 10 + 12) << c.textWidth;
        EXPECT_EQ(surface->getHeight(), 20);
        // Left cap, the tiles, the right cap, side by side at the top.
        std::vector<testsupport::RecordingDrawContext::Op> drawn = blits();
        ASSERT_EQ(drawn.size(), static_cast<size_t>(c.tiles + 2)) << c.textWidth;
        EXPECT_EQ(drawn.front().surface, left.get());
        EXPECT_EQ(drawn.back().surface, right.get());
        EXPECT_EQ(drawn.back().x, static_cast<float>(c.tiles * 16 + 10));
        for (int i = 0; i < c.tiles; ++i) {
            EXPECT_EQ(drawn[static_cast<size_t>(i + 1)].surface, filler.get());
            EXPECT_EQ(drawn[static_cast<size_t>(i + 1)].x, static_cast<float>(10 + i * 16));
        }
        for (const auto& op : drawn) {
            EXPECT_EQ(op.y, 0.0f);
            EXPECT_EQ(op.scale.y, 1.0f);
        }
        // From the bubble's top-right corner: the text's right edge half the
        // tiles' spare width left of the right cap, its middle half-way down.
        EXPECT_FLOAT_EQ(offset.x, -(12.0f + (static_cast<float>(c.tiles * 16 - c.textWidth)) * 0.5f));
        EXPECT_FLOAT_EQ(offset.y, 10.0f);
    }
}

TEST_F(MidasQuoteBubbleTest, ATallTextStretchesThePiecesToItsHeight)
{
    midasClass->textYOffs = 3.0f;
    bubble.prepare(*midasClass, theme.get(), screen.get());
    engine::Vector2<float> offset;
    RefPtr<engine::Surface> surface = bubble.compose(text(20, 50).get(), offset);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->getHeight(), 50);
    for (const auto& op : blits()) {
        EXPECT_EQ(op.scale.x, 1.0f);
        EXPECT_FLOAT_EQ(op.scale.y, 2.5f);
    }
    EXPECT_FLOAT_EQ(offset.y, 25.0f + 3.0f);
}

TEST_F(MidasQuoteBubbleTest, NoBubbleWithoutAText)
{
    bubble.prepare(*midasClass, theme.get(), screen.get());
    engine::Vector2<float> offset(1.0f, 1.0f);
    EXPECT_FALSE(bubble.compose(text(0, 10).get(), offset));
    EXPECT_EQ(offset.x, 0.0f);
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_FALSE(bubble.compose(nullptr, offset));
    EXPECT_FALSE(bubble.place(text(0, 10).get()));
    EXPECT_FALSE(bubble.place(nullptr));
    EXPECT_EQ(bubble.getBubbleImage()->getSurface(), nullptr);
}

TEST_F(MidasQuoteBubbleTest, PlacingHangsTheBubbleByItsCornerAndTheTextBesideIt)
{
    bubble.prepare(*midasClass, theme.get(), screen.get());
    engine::Image* image = bubble.getBubbleImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getParent(), screen->findGroup("midasquotebubbleattach"));
    for (engine::Surface* piece : {left.get(), right.get(), filler.get()})
        EXPECT_EQ(*piece->getPivot(), engine::Vector2<float>(0.0f, 0.0f));
    image->setPosition(7.0f, 9.0f);

    RefPtr<TextItem> quote = text(33, 10);
    ASSERT_TRUE(bubble.place(quote.get()));
    engine::Surface* surface = image->getSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(*surface->getPivot(), engine::Vector2<float>(static_cast<float>(surface->getWidth()), 0.0f));
    EXPECT_EQ(quote->getXAlign(), 2);
    EXPECT_FLOAT_EQ(quote->getPosition().x, 7.0f - 19.5f);
    EXPECT_FLOAT_EQ(quote->getPosition().y, 9.0f + 10.0f);
}

// The tint is scaled to the bubble, combined with it and drawn over it with
// the pieces' stretch; over a bubble the recording context left transparent,
// every pixel of it vanishes.
TEST_F(MidasQuoteBubbleTest, TheTintIsCombinedWithTheBubbleAndDrawnOverIt)
{
    RefPtr<engine::Surface> tint = testsupport::solidSurface(8, 8, 0x80FFC040);
    theme->addSurface("tint", tint.get());
    midasClass->quoteBubbleEffect = "tint";
    bubble.prepare(*midasClass, theme.get(), screen.get());
    engine::Vector2<float> offset;
    RefPtr<engine::Surface> surface = bubble.compose(text(20, 50).get(), offset);
    ASSERT_TRUE(surface);
    std::vector<testsupport::RecordingDrawContext::Op> drawn = blits();
    ASSERT_EQ(drawn.size(), 5u);  // left, two tiles, right, tint
    engine::Surface* copy = drawn.back().surface;
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tint.get());
    EXPECT_EQ(copy->getWidth(), surface->getWidth());
    EXPECT_EQ(copy->getHeight(), surface->getHeight());
    EXPECT_EQ(drawn.back().x, 0.0f);
    EXPECT_EQ(drawn.back().y, 0.0f);
    EXPECT_FLOAT_EQ(drawn.back().scale.y, 2.5f);
    EXPECT_EQ(testsupport::pixelAt(copy, 3, 3), 0u);
    EXPECT_EQ(testsupport::pixelAt(tint.get(), 3, 3), 0x80FFC040u) << "the theme's tint itself is untouched";
}

struct TintCase {
    const char* name;
    engine::Color bubble;
    engine::Color expected;
};

void PrintTo(const TintCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuoteBubbleTintRule : public ::testing::TestWithParam<TintCase> {};

TEST_P(QuoteBubbleTintRule, MultipliesTheTintByTheBubbleAndItsAlpha)
{
    const TintCase& c = GetParam();
    PixelCombinerQuoteBubbleEffect rule;
    const engine::Color tint(0.5f, 0.5f, 0.5f, 0.5f);
    engine::Color out(9.0f, 9.0f, 9.0f, 9.0f);
    engine::Color& returned = rule.combine(out, tint, c.bubble, engine::Vector2<int>(1, 2));
    EXPECT_EQ(&returned, &out);
    EXPECT_FLOAT_EQ(out.r, c.expected.r);
    EXPECT_FLOAT_EQ(out.g, c.expected.g);
    EXPECT_FLOAT_EQ(out.b, c.expected.b);
    EXPECT_FLOAT_EQ(out.a, c.expected.a);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuoteBubbleTintRule,
    ::testing::Values(TintCase{"OverOpaqueWhite", {1.0f, 1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f, 0.5f}},
                      TintCase{"OverHalfAlphaWhite", {1.0f, 1.0f, 1.0f, 0.5f}, {0.25f, 0.25f, 0.25f, 0.125f}},
                      TintCase{"OverTransparent", {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
                      TintCase{"OverOpaqueRed", {1.0f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.0f, 0.5f}}),
    [](const ::testing::TestParamInfo<TintCase>& info) { return std::string(info.param.name); });

} // namespace
