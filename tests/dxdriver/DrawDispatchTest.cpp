// The image path of the draw context: which blit mode and argument a draw
// gets, what is rejected, how the position is placed, and that the clip
// region splits a draw into one call per rectangle.
#include "dxdriver/BlitModeDebug.h"
#include "dxdriver/DXDrawContext.h"
#include "dxdriver/PixelMath.h"
#include "engine/Exception.h"
#include "engine/WaveFx.h"
#include "tests/dxdriver/DrawTestUtil.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

using dxdriver::BlitMode;
using dxdriver::BlitParams;
using dxdriver::DXDrawContext;
using dxdriver::EngineSurface;
using dxdriver::PixelArea;
using dxdriver::PixelImage;
using drawtest::solid;
using engine::ClipRegion;
using engine::Recti;

// One recorded call to the blit entry, with every argument copied so it can be checked after the
// draw returns.
struct EntryCall {
    BlitMode mode;
    PixelArea target;
    PixelImage image;
    BlitParams params;
    // Copied while the draw runs: the wave parameters live on its stack.
    bool hasWave = false;
    std::vector<int32_t> waveTable;
    int32_t wavePhase = 0;
};

// setBlitEntry takes a plain function pointer with no context, so recordEntry finds the fixture's
// list through this global. It is set in the fixture's constructor and cleared in its destructor.
std::vector<EntryCall>* g_calls = nullptr;

void recordEntry(BlitMode mode, const PixelArea& target, const PixelImage& image, const BlitParams& params)
{
    EntryCall call{mode, target, image, params, false, {}, 0};
    call.params.wave = nullptr;
    if (params.wave) {
        call.hasWave = true;
        // Exactly sampleCount entries are copied from the table the draw passes in.
        call.waveTable.assign(params.wave->table, params.wave->table + params.wave->sampleCount);
        call.wavePhase = params.wave->phase;
    }
    g_calls->push_back(call);
}

class DrawDispatch : public ::testing::Test {
protected:
    // The target is 100 x 80 opaque black, and dc_ draws into it. target_ is declared before dc_,
    // so it exists when dc_ is built.
    DrawDispatch() : target_(solid(100, 80, 0xFF000000u)), dc_(target_.get())
    {
        g_calls = &calls_;
        dc_.setBlitEntry(&recordEntry);
        // The debug switch belongs to the process. It is cleared both here and in the destructor,
        // so one test leaving it on cannot change another's calls.
        dxdriver::setBlitModeDebug(false);
    }
    ~DrawDispatch() override
    {
        g_calls = nullptr;
        dxdriver::setBlitModeDebug(false);
    }

    RefPtr<EngineSurface> target_;
    DXDrawContext dc_;
    std::vector<EntryCall> calls_;
};

// The opacity factor a mode reads from its argument (-1: none).
int32_t factorOf(const EntryCall& c)
{
    // Only these five modes carry an opacity. ColorAdd and ColorBlend keep it inside their own
    // argument struct; the other three share the plain opacity field.
    switch (c.mode) {
    case BlitMode::ColorAdd: return c.params.arg.colorAdd.opacity;
    case BlitMode::ColorBlend: return c.params.arg.colorBlend.opacity;
    case BlitMode::ColorMultiply:
    case BlitMode::AlphaAdd:
    case BlitMode::AlphaBlendFaded: return c.params.arg.opacity;
    default: return -1;
    }
}

struct ModeCase {
    const char* what;
    bool overdraw;
    int colorMode;
    bool overlay;
    int alphaMode;
    float alpha;
    std::optional<BlitMode> mode;
    // mode empty means no call is expected. factor below 0 leaves the argument unchecked.
    int32_t factor;  // -1: the mode has none
};

TEST_F(DrawDispatch, ModeAndArgumentFollowTheStateAndTheImage)
{
    // The table pins how opacity becomes a factor. 0.5 gives 128 when rounded and 127 in the
    // additive and multiply modes; 0.25 gives 64; full opacity, or 0.999, gives 257 where a factor
    // is kept.
    const ModeCase cases[] = {
        {"blend image, full opacity", false, 0, false, 2, 1.0f, BlitMode::AlphaBlend, -1},
        {"blend image within 2^-22 of 1", false, 0, false, 2, 0.9999999f, BlitMode::AlphaBlend, -1},
        {"blend image at 0.999 rounds up to 255", false, 0, false, 2, 0.999f, BlitMode::AlphaBlendFaded, 257},
        {"opaque image at 0.5 rounds up", false, 0, false, 0, 0.5f, BlitMode::AlphaBlendFaded, 128},
        {"additive at 0.5 truncates", false, 0, false, 3, 0.5f, BlitMode::AlphaAdd, 127},
        {"additive at full opacity", false, 1, false, 3, 1.0f, BlitMode::AlphaAdd, 257},
        {"opaque image", false, 0, false, 0, 1.0f, BlitMode::Opaque, -1},
        {"alpha-test image", false, 0, false, 1, 1.0f, BlitMode::AlphaTest, -1},
        {"alpha-test image faded", false, 0, false, 1, 0.5f, BlitMode::AlphaBlendFaded, 128},
        {"mask image", false, 0, false, 4, 1.0f, BlitMode::AlphaMask, -1},
        {"unknown alpha mode draws opaque", false, 0, false, 9, 1.0f, BlitMode::Opaque, -1},
        {"opacity above 1 is clamped", false, 0, false, 2, 1.5f, BlitMode::AlphaBlend, -1},
        {"colour mode 6 draws as normal", false, 6, false, 2, 1.0f, BlitMode::AlphaBlend, -1},
        {"colour mode 7 draws as normal", false, 7, false, 0, 0.25f, BlitMode::AlphaBlendFaded, 64},
        {"add", false, 2, false, 2, 0.5f, BlitMode::ColorAdd, 127},
        {"multiply on an opaque image ignores opacity", false, 3, false, 0, 0.5f, BlitMode::ColorMultiplyOpaque, -1},
        {"multiply on a blend image", false, 3, false, 2, 0.5f, BlitMode::ColorMultiply, 127},
        {"blend", false, 4, false, 2, 1.0f, BlitMode::ColorBlend, 257},
        {"overlay", false, 5, true, 2, 1.0f, BlitMode::ColorOverlay, -1},
        {"overlay without a surface multiplies", false, 5, false, 0, 1.0f, BlitMode::ColorMultiplyOpaque, -1},
        {"overdraw beats the colour mode", true, 2, false, 2, 1.0f, BlitMode::Overdraw, -1},
    };
    RefPtr<EngineSurface> overlay = solid(8, 8, 0xFF808080u);
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        calls_.clear();
        RefPtr<EngineSurface> image = solid(4, 4, 0xFF102030u, c.alphaMode);
        // The second argument, 77, is the threshold that the AlphaTest case checks.
        image->setAlphaMode(c.alphaMode, 77);
        // pushState and popState give each case a fresh state. Overdraw is reset separately after
        // popState, because it is set on the context and not through getState.
        dc_.pushState();
        dc_.setShowOverdraw(c.overdraw);
        dc_.getState().setColorMode(c.colorMode);
        dc_.getState().alpha = c.alpha;
        if (c.overlay)
            dc_.setOverlay({0, 0}, overlay.get());
        dc_.drawSurface(image.get());
        dc_.popState();
        dc_.setShowOverdraw(false);
        if (!c.mode) {
            EXPECT_TRUE(calls_.empty());
            continue;
        }
        ASSERT_EQ(calls_.size(), 1u);
        // Comparing names makes a failure print readable modes rather than numbers.
        EXPECT_EQ(dxdriver::blitModeName(calls_[0].mode), dxdriver::blitModeName(*c.mode));
        if (c.factor >= 0) {
            EXPECT_EQ(factorOf(calls_[0]), c.factor);
        }
        if (*c.mode == BlitMode::AlphaTest) {
            EXPECT_EQ(calls_[0].params.arg.alphaThreshold, 77);
        }
        if (*c.mode == BlitMode::ColorOverlay) {
            EXPECT_EQ(calls_[0].params.arg.colorOverlay.overlay.bits, overlay->getPixels());
        }
    }
}

TEST_F(DrawDispatch, ZeroOpacityOrScaleDrawsNothingAndANegativeScaleIsPassedOn)
{
    RefPtr<EngineSurface> image = solid(4, 4, 0xFFFFFFFFu);
    struct Case {
        float alpha, sx, sy;
        bool drawn;
    } cases[] = {
        {0.0f, 1, 1, false},
        {-0.5f, 1, 1, false},
        {std::numeric_limits<float>::quiet_NaN(), 1, 1, false},
        {1.0f, 0, 1, false},
        {1.0f, 1, 0, false},
        {1.0f, -1, 2, true},
    };
    for (const Case& c : cases) {
        calls_.clear();
        dc_.pushState();
        dc_.getState().alpha = c.alpha;
        dc_.getState().scale = {c.sx, c.sy};
        dc_.drawSurface(image.get(), 5, 5);
        dc_.popState();
        ASSERT_EQ(calls_.size(), c.drawn ? 1u : 0u) << c.alpha << " " << c.sx << " " << c.sy;
        if (c.drawn) {
            // A negative scale is not treated as empty; it is passed on unchanged.
            EXPECT_EQ(calls_[0].params.scaleX, -1.0f);
            EXPECT_EQ(calls_[0].params.scaleY, 2.0f);
        }
    }
    calls_.clear();
    dc_.drawSurface(nullptr, 1, 1);
    // Null surfaces are ignored by both drawSurface and blit, without a call.
    dc_.blit(nullptr, nullptr, 1, 1);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(DrawDispatch, AlignedDrawsRoundDownAndSmoothDrawsKeepFractions)
{
    RefPtr<EngineSurface> image = solid(4, 4, 0xFFFFFFFFu);
    image->setPivot(1.5f, 2.0f);
    dc_.translate(0.25f, 3.0f);
    dc_.getState().angle = 0.5f;
    dc_.getState().scale = {2.0f, 3.0f};
    // The position is the draw point plus the translation: 10.45 + 0.25 = 10.7 and -3.5 + 3.0 =
    // -0.5. Aligned draws round these down to 10 and -1; smooth draws keep 10.7 and -0.5.
    dc_.drawSurface(image.get(), 10.45f, -3.5f);
    dc_.getState().setSmoothing(true);
    dc_.drawSurface(image.get(), 10.45f, -3.5f);
    ASSERT_EQ(calls_.size(), 2u);

    const BlitParams& aligned = calls_[0].params;
    EXPECT_EQ(aligned.x, 10.0f);
    EXPECT_EQ(aligned.y, -1.0f);
    EXPECT_EQ(aligned.smoothing, 0);
    EXPECT_EQ(aligned.angle, 0.5f);
    EXPECT_EQ(aligned.scaleX, 2.0f);
    EXPECT_EQ(aligned.scaleY, 3.0f);
    // Angle, scale and pivot pass through unchanged. The source is the whole 4 x 4 image.
    EXPECT_EQ(aligned.source, Recti(0, 0, 4, 4));
    EXPECT_EQ(calls_[0].image.pivotX, 1.5f);
    EXPECT_EQ(calls_[0].image.pivotY, 2.0f);
    EXPECT_EQ(calls_[0].image.pixels.bits, image->getPixels());
    EXPECT_EQ(calls_[0].target.bits, target_->getPixels());
    EXPECT_EQ(calls_[0].target.width, 100);

    const BlitParams& smooth = calls_[1].params;
    EXPECT_FLOAT_EQ(smooth.x, 10.7f);
    EXPECT_FLOAT_EQ(smooth.y, -0.5f);
    EXPECT_EQ(smooth.smoothing, dxdriver::kSmoothAll);
}

TEST_F(DrawDispatch, BlitTakesTheSourceRectangleOrTheWholeSurface)
{
    RefPtr<EngineSurface> image = solid(9, 7, 0xFFFFFFFFu);
    // Recti is given as edges, so this part spans x 2 to 5 and y 1 to 6.
    const Recti part(2, 1, 5, 6);
    dc_.blit(image.get(), &part, 0, 0);
    // A null rectangle means the whole surface, here 0,0 to 9,7.
    dc_.blit(image.get(), nullptr, 0, 0);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].params.source, part);
    EXPECT_EQ(calls_[1].params.source, Recti(0, 0, 9, 7));
}

TEST_F(DrawDispatch, OneEntryPerResolvedRectangleCutToTheTarget)
{
    RefPtr<EngineSurface> image = solid(4, 4, 0xFFFFFFFFu);

    // No operations: the whole target.
    dc_.drawSurface(image.get());
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].params.clip, Recti(0, 0, 100, 80));

    // Three disjoint pieces, one hanging over the target's corner.
    calls_.clear();
    dc_.pushState();
    dc_.clip(ClipRegion::kUnion, Recti(10, 10, 20, 20));
    dc_.clip(ClipRegion::kUnion, Recti(30, 5, 40, 15));
    // This piece's edges at 130 and 95 are cut to the target's 100 and 80. The calls come in the
    // order the rectangles were added.
    dc_.clip(ClipRegion::kUnion, Recti(90, 70, 130, 95));
    dc_.drawSurface(image.get());
    const std::vector<Recti> expected{{10, 10, 20, 20}, {30, 5, 40, 15}, {90, 70, 100, 80}};
    ASSERT_EQ(calls_.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(calls_[i].params.clip, expected[i]) << i;

    // A subtraction that leaves nothing draws nothing.
    calls_.clear();
    dc_.clip(ClipRegion::kSubtract, Recti(0, 0, 200, 200));
    dc_.drawSurface(image.get());
    EXPECT_TRUE(calls_.empty());

    // Popping the state brings the whole target back.
    dc_.popState();
    dc_.drawSurface(image.get());
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].params.clip, Recti(0, 0, 100, 80));
}

TEST_F(DrawDispatch, ARegionWhollyOffTheTargetDrawsNothing)
{
    RefPtr<EngineSurface> image = solid(4, 4, 0xFFFFFFFFu);
    dc_.clip(ClipRegion::kUnion, Recti(-50, -50, -10, -10));
    // Both rectangles lie off the target. One is entirely negative; the other starts at x = 100,
    // which is already the target's right edge.
    dc_.clip(ClipRegion::kUnion, Recti(100, 0, 120, 80));
    dc_.drawSurface(image.get());
    EXPECT_TRUE(calls_.empty());
}

TEST_F(DrawDispatch, WaveEffectReachesTheBlitWithItsUsableTable)
{
    RefPtr<EngineSurface> image = solid(4, 4, 0xFFFFFFFFu);
    RefPtr<engine::WaveFx> wave(new engine::WaveFx);
    wave->sampleCount = 8;
    wave->height = 2.0f;
    wave->rebuildTable();
    wave->phase = 3;
    // The copied table must equal wave->table, the 8 entries built before sampleCount was changed
    // to 20.
    wave->sampleCount = 20;  // changed without a rebuild: only the table's 8 entries count
    dc_.getState().setEffect(wave.get());
    dc_.drawSurface(image.get());

    RefPtr<engine::BltFx> plain(new engine::BltFx);
    // A plain effect that is not a wave reaches the blit without any wave.
    dc_.getState().setEffect(plain.get());
    dc_.drawSurface(image.get());

    ASSERT_EQ(calls_.size(), 2u);
    ASSERT_TRUE(calls_[0].hasWave);
    EXPECT_EQ(calls_[0].waveTable, wave->table);
    EXPECT_EQ(calls_[0].wavePhase, 3);
    EXPECT_FALSE(calls_[1].hasWave);
}

// Counts its locks and unlocks.
class CountingSurface : public EngineSurface {
public:
    engine::SurfaceLock* lock() override
    {
        ++locks;
        return EngineSurface::lock();
    }
    engine::SurfaceLock* lock(const Recti& area) override
    {
        ++locks;
        return EngineSurface::lock(area);
    }
    void unlock() override
    {
        ++unlocks;
        EngineSurface::unlock();
    }
    int locks = 0;
    int unlocks = 0;
};

TEST_F(DrawDispatch, SourceAndOverlayAreUnlockedAfterTheDrawAndTheTargetStaysLocked)
{
    RefPtr<CountingSurface> image(new CountingSurface);
    image->setSize(4, 4);
    RefPtr<CountingSurface> overlay(new CountingSurface);
    overlay->setSize(8, 8);
    RefPtr<CountingSurface> target(new CountingSurface);
    target->setSize(20, 20);
    DXDrawContext dc(target.get());
    dc.setBlitEntry(&recordEntry);
    dc.getState().setColorMode(5);
    dc.setOverlay({2.7f, -1.2f}, overlay.get());
    const int refs = overlay->getRefCount();
    dc.drawSurface(image.get());
    ASSERT_EQ(calls_.size(), 1u);
    const auto& arg = calls_[0].params.arg.colorOverlay;
    EXPECT_EQ(arg.overlay.width, 8);
    EXPECT_EQ(arg.overlay.bits, overlay->getPixels());
    // Overlay offsets are rounded down: 2.7 becomes 2 and -1.2 becomes -2.
    EXPECT_EQ(arg.offsetX, 2);
    EXPECT_EQ(arg.offsetY, -2);
    // The draw leaves the overlay's reference count as it found it.
    EXPECT_EQ(overlay->getRefCount(), refs);
    EXPECT_EQ(overlay->locks, 1);
    EXPECT_EQ(overlay->unlocks, 1);
    EXPECT_EQ(image->locks, 1);
    EXPECT_EQ(image->unlocks, 1);
    EXPECT_EQ(target->locks, 1);
    // The target is locked once and stays locked: the draw never unlocks it.
    EXPECT_EQ(target->unlocks, 0);

    // Drawn into itself: the target is not unlocked under the draw.
    dc.getState().setColorMode(0);
    dc.drawSurface(target.get());
    // Drawing the target into itself adds two more locks, one as target and one as source. It
    // still gets no unlock while the target's lock is held.
    EXPECT_EQ(target->locks, 3);
    EXPECT_EQ(target->unlocks, 0);
}

TEST_F(DrawDispatch, ProcessWideDebugSwitchIsWrittenByDrawSurfaceAndReadByEveryBlit)
{
    RefPtr<EngineSurface> image = solid(4, 4, 0xFFFFFFFFu);
    // setShowBlitModes only stores the flag on the context. drawSurface copies it into the
    // process-wide switch, and every blit reads that switch.
    dc_.setShowBlitModes(true);
    dc_.blit(image.get(), nullptr, 0, 0);      // the switch has not been copied yet
    dc_.drawSurface(image.get());              // copies it
    dc_.blit(image.get(), nullptr, 0, 0);      // and now reads it
    dc_.setShowBlitModes(false);
    dc_.drawSurface(nullptr);                  // copies even without a surface
    dc_.blit(image.get(), nullptr, 0, 0);
    ASSERT_EQ(calls_.size(), 4u);
    EXPECT_FALSE(calls_[0].params.showBlitModes);
    EXPECT_TRUE(calls_[1].params.showBlitModes);
    EXPECT_TRUE(calls_[2].params.showBlitModes);
    EXPECT_FALSE(calls_[3].params.showBlitModes);
}

TEST_F(DrawDispatch, ASourceNobodyHoldsYetIsNotFreedByTheDraw)
{
    auto* fresh = new EngineSurface;  // count 0, as the surface factories return them
    fresh->setSize(2, 2);
    // The surface's count starts at 0. The draw must not take it to 0 again on release and free
    // it.
    dc_.drawSurface(fresh);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(fresh->getRefCount(), 0);
    RefPtr<EngineSurface> held(fresh);  // still alive: the first holder frees it
    EXPECT_EQ(held->getWidth(), 2);
}

TEST(DrawContextTarget, WorksOverAnySurfaceAndNeedsOne)
{
    // Building a draw context without a target surface throws.
    EXPECT_THROW(DXDrawContext(nullptr), engine::Exception);

    // The headless engine's surface: drawn through its lock like any other.
    RefPtr<testsupport::TestSurface> target(new testsupport::TestSurface(6, 4));
    RefPtr<testsupport::TestSurface> image(new testsupport::TestSurface(2, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            image->setPixel(x, y, 0xFF00FF00u);
    {
        DXDrawContext dc(target.get());
        // The context holds its own reference to the target, which is released when it leaves
        // scope.
        EXPECT_EQ(target->getRefCount(), 2);
        // A 2 x 2 image at 3,1 covers x 3 to 4 and y 1 to 2. Pixels outside that, such as 5,2 and
        // 2,1, stay 0.
        dc.drawSurface(image.get(), 3, 1);
    }
    EXPECT_EQ(target->getRefCount(), 1);
    EXPECT_EQ(target->getPixel(3, 1), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel(4, 2), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel(5, 2), 0u);
    EXPECT_EQ(target->getPixel(2, 1), 0u);
}

} // namespace
