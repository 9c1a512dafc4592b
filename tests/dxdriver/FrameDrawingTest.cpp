// Frames drawn into a back surface as the engine draws its own, under each
// VH_REDRAW: only what changed (the default), that and a check against a
// whole redraw ("check"), or whole, straight into the back surface ("full").
// Every drawn frame shows what its draws make whole, also when frames in
// between were not drawn at all, and an unchanged frame says so.
#include "dxdriver/DXDrawContext.h"
#include "dxdriver/FrameDrawList.h"
#include "dxdriver/FrameDrawing.h"
#include "engine/RefPtr.h"
#include "tests/dxdriver/DrawTestUtil.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <string>

namespace framedrawingtest {
namespace {

using engine::Color;
using engine::Recti;

constexpr int kBackWidth = 320;
constexpr int kBackHeight = 200;

// A sky, a still sign, a sprite that moves until frame 6 and stands still
// from then on, and a marker that is there on even frames before frame 6.
struct Picture {
    RefPtr<dxdriver::EngineSurface> sign = drawtest::solid(40, 12, 0xFFC08020u);
    RefPtr<dxdriver::EngineSurface> sprite = drawtest::solid(10, 10, 0xFF30E040u);

    void draw(engine::DrawContext& dc, int frame) const
    {
        const int t = frame < 6 ? frame : 6;
        dc.getState().color = Color(0.1f, 0.2f, 0.4f, 1.0f);
        dc.clear();
        dc.drawSurface(sign.get(), 150, 20);
        dc.drawSurface(sprite.get(), 5.0f + 37.0f * static_cast<float>(t), 60.0f + 9.0f * static_cast<float>(t));
        if (t < 6 && t % 2 == 0) {
            dc.getState().color = Color(1.0f, 1.0f, 1.0f, 1.0f);
            dc.fillRect(Recti(280, 150, 300, 170));
        }
    }
};

struct Mode {
    const char* name;
    const char* redraw;  // VH_REDRAW, null: unset
    bool recording;
    bool checking;
};

class FrameDrawingModes : public ::testing::TestWithParam<Mode> {};

TEST_P(FrameDrawingModes, EachDrawnFrameShowsItsDrawsMadeWholeAndAStillFrameDrawsNothing)
{
    const Mode mode = GetParam();
    testsupport::ScopedEnv redrawAsked("VH_REDRAW", mode.redraw);
    dxdriver::FrameDrawing drawing;
    ASSERT_EQ(drawing.recording(), mode.recording);
    ASSERT_EQ(drawing.redraw() != nullptr, mode.recording);

    Picture picture;
    RefPtr<dxdriver::EngineSurface> back = drawtest::solid(kBackWidth, kBackHeight, 0xFF000000u);
    RefPtr<dxdriver::EngineSurface> whole = drawtest::solid(kBackWidth, kBackHeight, 0xFF000000u);
    int drawn = 0;
    for (int frame = 0; frame < 10; ++frame) {
        // Frames 1 and 4 are not drawn at all: the next drawn frame is
        // compared with the last one drawn.
        if (frame == 1 || frame == 4)
            continue;
        SCOPED_TRACE("frame " + std::to_string(frame));
        {
            RefPtr<dxdriver::DXDrawContext> direct(new dxdriver::DXDrawContext(whole.get()));
            picture.draw(*direct, frame);
        }
        engine::DrawContext* context = drawing.begin(back.get());
        ASSERT_NE(context, nullptr);
        if (mode.recording) {
            ASSERT_NE(dynamic_cast<dxdriver::FrameDrawList*>(context), nullptr);
        } else {
            auto* direct = dynamic_cast<dxdriver::DXDrawContext*>(context);
            ASSERT_NE(direct, nullptr);
            EXPECT_EQ(direct->getTarget(), back.get());
        }
        picture.draw(*context, frame);
        const bool changed = drawing.finish(back.get());
        context->release();
        ++drawn;
        EXPECT_EQ(drawtest::firstDifference(*back, *whole), "");
        // From frame 7 on nothing moves.
        EXPECT_EQ(changed, frame < 7 || !mode.recording);
    }
    if (mode.recording) {
        EXPECT_EQ(drawing.redraw()->checkedFrames(), mode.checking ? drawn : 0);
        EXPECT_EQ(drawing.redraw()->mismatchedFrames(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Redraw, FrameDrawingModes,
                         ::testing::Values(Mode{"OnlyWhatChanged", nullptr, true, false},
                                           Mode{"Checked", "check", true, true}, Mode{"Whole", "full", false, false}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

} // namespace
} // namespace framedrawingtest
