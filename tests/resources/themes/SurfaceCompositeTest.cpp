// Theme composites: the six pixel rules, the byte <-> channel conversion, one
// combining pass over real surfaces, and composites built from theme
// surfaces with their finishing steps.
#include "resources/PixelCombinerAdd.h"
#include "resources/PixelCombinerAntiMask.h"
#include "resources/PixelCombinerBlend.h"
#include "resources/PixelCombinerMask.h"
#include "resources/PixelCombinerMultiply.h"
#include "resources/PixelCombinerOverwrite.h"
#include "resources/SurfaceCombiner.h"
#include "resources/Theme.h"
#include "resources/ThemeSurfaceComposite.h"
#include "tests/support/RealSurfaceEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Color;
using testsupport::pixelAt;
using testsupport::solidSurface;

struct RuleCase {
    std::string keyword;
    Color dest;
    Color source;
    Color expected;
};

// gtest calls this to print a parameter in failure messages. It prints only the keyword, so the
// two "mask" rows and the two "antimask" rows look alike there and are told apart by the index
// that the name generator appends.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.keyword;
}

class PixelRules : public ::testing::TestWithParam<RuleCase> {};

// Each rule must write all four channels of out and return that same object. Out starts at 9 in
// every channel, a value no expected colour holds, so a channel the rule leaves unwritten fails
// the comparison.
TEST_P(PixelRules, CombineEveryChannelAlphaIncluded)
{
    const RuleCase& c = GetParam();
    // createRule gives a null rule for an unknown keyword, so ASSERT_TRUE stops the test before
    // combine is called through a null pointer.
    RefPtr<SurfaceCombiner::IPixelCombiner> rule = SurfaceCombiner::createRule(c.keyword);
    ASSERT_TRUE(rule);
    Color out(9.0f, 9.0f, 9.0f, 9.0f);
    // Comparing addresses proves combine hands back its first argument itself, not a copy.
    Color& returned = rule->combine(out, c.dest, c.source, engine::Vector2<int>(3, 4));
    EXPECT_EQ(&returned, &out);
    EXPECT_FLOAT_EQ(out.r, c.expected.r);
    EXPECT_FLOAT_EQ(out.g, c.expected.g);
    EXPECT_FLOAT_EQ(out.b, c.expected.b);
    EXPECT_FLOAT_EQ(out.a, c.expected.a);
}

const Color kDest(0.5f, 0.25f, 1.0f, 0.8f);
const Color kSource(0.75f, 0.5f, 0.0f, 0.5f);

// "mask" scales every dest channel by the source alpha: 0.5*0.5=0.25 and 0.8*0.5=0.4. "antimask"
// scales by 1 minus that alpha, which is also 0.5 here. The second antimask row uses alpha 0.25 to
// tell the two apart: 0.5*0.75=0.375 and 0.8*0.75=0.6.
INSTANTIATE_TEST_SUITE_P(
    SixRules, PixelRules,
    ::testing::Values(RuleCase{"overwrite", kDest, kSource, kSource},
                      RuleCase{"add", kDest, kSource, Color(1.0f, 0.75f, 1.0f, 1.0f)},
                      RuleCase{"multiply", kDest, kSource, Color(0.375f, 0.125f, 0.0f, 0.4f)},
                      RuleCase{"mask", kDest, kSource, Color(0.25f, 0.125f, 0.5f, 0.4f)},
                      RuleCase{"antimask", kDest, kSource, Color(0.25f, 0.125f, 0.5f, 0.4f)},
                      RuleCase{"antimask", kDest, Color(0.0f, 0.0f, 0.0f, 0.25f),
                               Color(0.375f, 0.1875f, 0.75f, 0.6f)},
                      RuleCase{"mask", kDest, Color(1.0f, 1.0f, 1.0f, 0.0f), Color(0.0f, 0.0f, 0.0f, 0.0f)}),
    [](const ::testing::TestParamInfo<RuleCase>& info) {
        // gtest needs unique test names, and keywords repeat in the table, so the row index is
        // appended, as in "antimask4" and "antimask5".
        return info.param.keyword + std::to_string(info.index);
    });

// Keyword matching is exact. Case, surrounding spaces and near spellings all give a null rule, and
// so does the empty string.
TEST(PixelRuleKeywords, AreExactAndUnknownOnesGiveNoRule)
{
    for (const char* keyword : {"overwrite", "add", "multiply", "mask", "blend", "antimask"})
        EXPECT_TRUE(RefPtr<SurfaceCombiner::IPixelCombiner>(SurfaceCombiner::createRule(keyword))) << keyword;
    for (const char* keyword : {"", "Add", "ADD", "overwrite ", "subtract", "anti-mask"})
        EXPECT_FALSE(RefPtr<SurfaceCombiner::IPixelCombiner>(SurfaceCombiner::createRule(keyword))) << keyword;
}

TEST(PixelRuleKeywords, MapToTheirRuleClasses)
{
    // The typed null pointer carries only its type. decltype(typed) becomes the target of
    // dynamic_cast, which gives null when the created rule is of another class.
    auto is = [](const char* keyword, auto* typed) {
        RefPtr<SurfaceCombiner::IPixelCombiner> rule = SurfaceCombiner::createRule(keyword);
        return dynamic_cast<decltype(typed)>(rule.get()) != nullptr;
    };
    EXPECT_TRUE(is("overwrite", static_cast<PixelCombinerOverwrite*>(nullptr)));
    EXPECT_TRUE(is("add", static_cast<PixelCombinerAdd*>(nullptr)));
    EXPECT_TRUE(is("multiply", static_cast<PixelCombinerMultiply*>(nullptr)));
    EXPECT_TRUE(is("mask", static_cast<PixelCombinerMask*>(nullptr)));
    EXPECT_TRUE(is("blend", static_cast<PixelCombinerBlend*>(nullptr)));
    EXPECT_TRUE(is("antimask", static_cast<PixelCombinerAntiMask*>(nullptr)));
}

TEST(PixelChannels, EveryByteSurvivesTheTripThroughAChannel)
{
    // Each of the 256 byte values must come back unchanged after it is turned into a channel and
    // back again.
    for (int value = 0; value < 256; ++value) {
        const uint8_t byte = static_cast<uint8_t>(value);
        EXPECT_EQ(SurfaceCombiner::channelToByte(SurfaceCombiner::byteToChannel(byte)), byte) << value;
    }
    // The exact comparison requires byteToChannel to give the same float as multiplying by the
    // reciprocal of 255.
    EXPECT_EQ(SurfaceCombiner::byteToChannel(255), 255.0f * (1.0f / 255.0f));
    // 0.999*255 is 254.745, and dropping the fraction gives 254.
    EXPECT_EQ(SurfaceCombiner::channelToByte(0.999f), 254); // truncated, not rounded
    EXPECT_EQ(SurfaceCombiner::channelToByte(1.0f), 255);
}

// --- one pass over real surfaces ---------------------------------------------

class CombinerPass : public testsupport::RealSurfaceTest {};

// The pixels read as alpha, red, green, blue bytes. Red is 200+200=400, clamped to 255. Green is
// 10+20=30, which is 0x1E. Alpha is 255+128, clamped to 255. The result is 0xFFFF1E00, and the
// layer's alpha of 0x80 does not weaken what it adds.
TEST_F(CombinerPass, AddOfTwoRed200PixelsGives255)
{
    RefPtr<engine::Surface> result = solidSurface(4, 3, 0xFFC80A00);
    RefPtr<engine::Surface> layer = solidSurface(4, 3, 0x80C81400);
    RefPtr<SurfaceCombiner::IPixelCombiner> rule = SurfaceCombiner::createRule("add");
    SurfaceCombiner combiner(layer.get(), rule.get());
    // applyFx runs the combiner over the result surface, and the result surface is the one
    // written.
    result->applyFx(&combiner);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixelAt(result.get(), x, y), 0xFFFF1E00u) << x << "," << y;
    // The layer is read, not changed.
    EXPECT_EQ(pixelAt(layer.get(), 2, 1), 0x80C81400u);
}

// The 2x2 layer reaches only x and y 0 to 1. Every result pixel at x or y of 2 or more keeps its
// colour.
TEST_F(CombinerPass, ResultPixelsOutsideASmallerLayerKeepTheirColour)
{
    RefPtr<engine::Surface> result = solidSurface(4, 4, 0xFF102030);
    RefPtr<engine::Surface> layer = solidSurface(2, 2, 0xFFFFFFFF);
    RefPtr<SurfaceCombiner::IPixelCombiner> rule = SurfaceCombiner::createRule("overwrite");
    SurfaceCombiner combiner(layer.get(), rule.get());
    result->applyFx(&combiner);
    EXPECT_EQ(pixelAt(result.get(), 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(result.get(), 2, 0), 0xFF102030u);
    EXPECT_EQ(pixelAt(result.get(), 0, 3), 0xFF102030u);
    EXPECT_EQ(pixelAt(result.get(), 3, 3), 0xFF102030u);
}

// Each layer pixel holds a different low byte, x*16+y. For example, (2,1) holds 0x21. A read at
// swapped or shifted coordinates would therefore bring a different value.
TEST_F(CombinerPass, LayerPixelsMeetResultPixelsAtTheSamePosition)
{
    RefPtr<engine::Surface> result = solidSurface(3, 2, 0xFF000000);
    RefPtr<engine::Surface> layer = solidSurface(3, 2, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            testsupport::setPixel(layer.get(), x, y, 0xFF000000u | uint32_t(x * 16 + y));
    RefPtr<SurfaceCombiner::IPixelCombiner> rule = SurfaceCombiner::createRule("overwrite");
    SurfaceCombiner combiner(layer.get(), rule.get());
    result->applyFx(&combiner);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixelAt(result.get(), x, y), 0xFF000000u | uint32_t(x * 16 + y));
}

// --- composites of theme surfaces ---------------------------------------------

class Composites : public testsupport::RealSurfaceTest {
protected:
    // A composite with layers (name, action); the first action is ignored.
    RefPtr<ThemeSurfaceComposite> composite(const std::vector<std::pair<std::string, std::string>>& layers)
    {
        // Layers are added in the order given; each pair is a surface name in the theme and the
        // action that merges it.
        RefPtr<ThemeSurfaceComposite> c = new ThemeSurfaceComposite;
        for (const auto& layer : layers)
            c->addLayer(layer.first, layer.second);
        return c;
    }

    // Each test gets a fresh theme, so surfaces added in one test are never seen by another.
    RefPtr<Theme> theme = new Theme;
};

// Scale 0.5 turns the 8x6 source into 4x3. The result's pivot is at its centre, (2, 1.5), even
// though the source pivot was set to (0, 0). The alpha mode comes from the composite, not from the
// source.
TEST_F(Composites, OneLayerGivesACentredCopyWithTheCompositesSettings)
{
    RefPtr<engine::Surface> base = solidSurface(8, 6, 0xFF336699);
    base->setPivot(0.0f, 0.0f);
    theme->addSurface("base", base.get());
    RefPtr<ThemeSurfaceComposite> c = composite({{"base", ""}});
    c->alphaMode = engine::ALPHA_ADDITIVE;
    c->scale = 0.5f;
    engine::Surface* out = c->getSurface(theme.get());
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, base.get());
    EXPECT_EQ(out->getWidth(), 4);
    EXPECT_EQ(out->getHeight(), 3);
    EXPECT_EQ(out->getAlphaMode(), engine::ALPHA_ADDITIVE);
    EXPECT_FLOAT_EQ(out->getPivot()->x, 2.0f);
    EXPECT_FLOAT_EQ(out->getPivot()->y, 1.5f);
    // The source is untouched.
    EXPECT_EQ(base->getWidth(), 8);
    EXPECT_FLOAT_EQ(base->getPivot()->x, 0.0f);
}

TEST_F(Composites, IsCombinedOnceAndResampledOnce)
{
    // The temporary RefPtr is released at the end of this line, so the surface survives only if
    // addSurface keeps its own reference.
    theme->addSurface("base", RefPtr<engine::Surface>(solidSurface(8, 8, 0xFFFFFFFF)).get());
    RefPtr<ThemeSurfaceComposite> c = composite({{"base", ""}});
    c->scale = 0.5f;
    EXPECT_FALSE(c->isCombined());
    // The second call must not resample again. A second halving would make the width 2 instead of
    // 4.
    engine::Surface* first = c->getSurface(theme.get());
    engine::Surface* second = c->getSurface(theme.get());
    EXPECT_TRUE(c->isCombined());
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->getWidth(), 4);
}

// The opaque block spans x 3 to 6 and y 2 to 4, which is 4 pixels wide and 3 high. The transparent
// border around it is cut away.
TEST_F(Composites, TrimCutsTheResultToItsOpaqueBounds)
{
    RefPtr<engine::Surface> base = solidSurface(10, 10, 0);
    for (int y = 2; y < 5; ++y)
        for (int x = 3; x < 7; ++x)
            testsupport::setPixel(base.get(), x, y, 0xFF808080);
    theme->addSurface("base", base.get());
    RefPtr<ThemeSurfaceComposite> c = composite({{"base", ""}});
    c->trim = true;
    engine::Surface* out = c->getSurface(theme.get());
    EXPECT_EQ(out->getWidth(), 4);
    EXPECT_EQ(out->getHeight(), 3);
}

struct LayerCase {
    const char* name;
    uint32_t base;
    uint32_t layer;
    const char* action;
    uint32_t expected;
};

void PrintTo(const LayerCase& c, std::ostream* os)
{
    *os << c.name;
}

// This joins the Composites fixture, with its theme and composite helper, to a parameter table of
// layer cases.
class CompositeLayers : public Composites, public ::testing::WithParamInterface<LayerCase> {};

// The first layer's action is never applied; only the second layer goes through a rule. Two
// opposite corners are checked, so a partial pass would show up.
TEST_P(CompositeLayers, MergeTheSecondLayerByItsRule)
{
    const LayerCase& c = GetParam();
    theme->addSurface("base", RefPtr<engine::Surface>(solidSurface(5, 4, c.base)).get());
    theme->addSurface("layer", RefPtr<engine::Surface>(solidSurface(5, 4, c.layer)).get());
    RefPtr<ThemeSurfaceComposite> comp = composite({{"base", "ignored"}, {"layer", c.action}});
    engine::Surface* out = comp->getSurface(theme.get());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(pixelAt(out, 0, 0), c.expected);
    EXPECT_EQ(pixelAt(out, 4, 3), c.expected);
}

// Add works per byte: 0xC8+0xC8=400, clamped to 0xFF, even though the layer's alpha is 0. A
// misspelt action finds no rule, so the result stays the base. In the last blend row, green is
// 0+128*127/255=63.75, rounded to 0x40. Red is 255+63.75, clamped to 0xFF. Alpha is
// 128+255*127/255=255.
INSTANTIATE_TEST_SUITE_P(
    Rules, CompositeLayers,
    ::testing::Values(LayerCase{"MultiplyByOpaqueWhiteChangesNothing", 0xC8643219, 0xFFFFFFFF, "multiply", 0xC8643219},
                      LayerCase{"MaskByOpaqueChangesNothing", 0xC8643219, 0xFF000000, "mask", 0xC8643219},
                      LayerCase{"MaskByTransparentClearsAll", 0xC8643219, 0x00FFFFFF, "mask", 0x00000000},
                      LayerCase{"AntiMaskByOpaqueClearsAll", 0xC8643219, 0xFF000000, "antimask", 0x00000000},
                      LayerCase{"AddClampsAt255", 0xFFC80000, 0x00C80000, "add", 0xFFFF0000},
                      LayerCase{"OverwriteTakesTheLayer", 0xFF112233, 0x80445566, "overwrite", 0x80445566},
                      LayerCase{"MisspeltActionChangesNothing", 0xC8643219, 0xFFFFFFFF, "overwrit", 0xC8643219},
                      // Blend lays a premultiplied layer over the result: s + (1 - s.a) * d, rounded.
                      LayerCase{"BlendOfATransparentLayerChangesNothing", 0xC8643219, 0x00000000, "blend", 0xC8643219},
                      LayerCase{"BlendOfAnOpaqueLayerTakesTheLayer", 0xC8643219, 0xFF204060, "blend", 0xFF204060},
                      LayerCase{"BlendOverNothingGivesTheLayer", 0x00000000, 0x80402010, "blend", 0x80402010},
                      LayerCase{"BlendSaturatesALayerThatIsNotPremultiplied", 0xFF808080, 0x80FF0000, "blend",
                                0xFFFF4040}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

// Blend used to multiply the layer's colour by its alpha a second time and
// treat alpha like a colour: half-transparent white over opaque grey came out
// grey and three-quarters opaque instead of lighter and opaque.
TEST_F(Composites, BlendOfATranslucentLayerNeitherDarkensNorThinsAnOpaqueResult)
{
    // 0x80808080 is half-transparent white when premultiplied: colour 128 at alpha 128. The alpha
    // comes out as 128+255*127/255=255, so the result stays opaque.
    theme->addSurface("base", RefPtr<engine::Surface>(solidSurface(3, 3, 0xFF808080)).get());
    theme->addSurface("white", RefPtr<engine::Surface>(solidSurface(3, 3, 0x80808080)).get());
    RefPtr<ThemeSurfaceComposite> c = composite({{"base", ""}, {"white", "blend"}});
    engine::Surface* out = c->getSurface(theme.get());
    ASSERT_NE(out, nullptr);
    // 128 + 128 * (255 - 128) / 255 = 191.75 on every colour channel.
    EXPECT_EQ(pixelAt(out, 1, 1), 0xFFC0C0C0u);
}

// The nameless first layer is dropped, so base becomes the first layer. Its "multiply" action is
// then ignored, and the pixel stays the base colour.
TEST_F(Composites, AnEmptyLayerNameIsSkippedAndNoLayerGivesNoSurface)
{
    theme->addSurface("base", RefPtr<engine::Surface>(solidSurface(2, 2, 0xFF010203)).get());
    RefPtr<ThemeSurfaceComposite> skipped = composite({{"", ""}, {"base", "multiply"}});
    engine::Surface* out = skipped->getSurface(theme.get());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(pixelAt(out, 1, 1), 0xFF010203u); // base became the first layer

    // A composite without layers gives a null surface, yet still counts as combined, so later
    // calls do not try again.
    RefPtr<ThemeSurfaceComposite> none = composite({});
    EXPECT_EQ(none->getSurface(theme.get()), nullptr);
    EXPECT_TRUE(none->isCombined());
}

} // namespace
