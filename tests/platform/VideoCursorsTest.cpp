/*
 * Checks the built-in cursor and icon pictures, the fake cursor and clipboard recorders, and the
 * SDL clipboard running under SDL's dummy video driver. The picture test runs the same checks on
 * each of four ids: a 32 by 32 size, alpha bytes that are only 0 or 0xFF, and an opaque pixel
 * count above 40 but below the full 1024. For the three cursors it also needs an opaque pixel at
 * the hot spot. The fake cursor test checks both the state left behind and the ordered log of
 * calls. The SDL fixture sets the driver variable before it builds the window.
 */
#include "platform/BuiltinImages.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeCursors.h"
#include "platform/SdlClipboard.h"
#include "platform/SdlWindow.h"
#include "tests/support/ScopedEnv.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using plat::BuiltinImages;

TEST(BuiltinImages, CursorsAndIconAreThereWithTheirHotSpotsOnThePicture)
{
    for (int id : {BuiltinImages::kIcon, BuiltinImages::kArrow, BuiltinImages::kHand, BuiltinImages::kBusy}) {
        const plat::BuiltinImage* image = BuiltinImages::find(id);
        ASSERT_NE(image, nullptr) << id;
        EXPECT_EQ(image->width, 32);
        EXPECT_EQ(image->height, 32);
        ASSERT_EQ(image->pixels.size(), 32u * 32u);
        int opaque = 0;
        for (std::uint32_t p : image->pixels) {
            // Alpha is the top byte, so p >> 24 must be fully transparent or fully opaque, with no
            // partial edges.
            EXPECT_TRUE((p >> 24) == 0 || (p >> 24) == 0xFF) << id;
            opaque += (p >> 24) != 0;
        }
        EXPECT_GT(opaque, 40) << id;
        EXPECT_LT(opaque, 32 * 32) << id;
        if (id != BuiltinImages::kIcon) {
            // Pixels are row-major with 32 per row, so the hot spot sits at hotY * 32 + hotX; a
            // cursor whose hot spot falls on a transparent pixel fails here.
            EXPECT_NE(image->pixels[image->hotY * 32 + image->hotX] >> 24, 0u) << id;
        }
    }
    // Both an id outside the shown set and id 0 must give nullptr rather than a picture.
    EXPECT_EQ(BuiltinImages::find(211), nullptr);
    EXPECT_EQ(BuiltinImages::find(0), nullptr);
}

TEST(BuiltinImages, CursorsDiffer)
{
    // Each of the three numbered cursors compared here must differ from the others in at least one
    // pixel.
    EXPECT_NE(BuiltinImages::find(209)->pixels, BuiltinImages::find(210)->pixels);
    EXPECT_NE(BuiltinImages::find(210)->pixels, BuiltinImages::find(212)->pixels);
}

TEST(FakeCursors, RecordsWhatTheEngineAsks)
{
    plat::FakeCursors cursors;
    const plat::CursorHandle hand = cursors.load(210);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(cursors.made(hand)->resourceId, 210);
    EXPECT_EQ(cursors.made(hand)->hotX, 6);
    EXPECT_EQ(cursors.load(203), nullptr); // the icon is no cursor
    EXPECT_EQ(cursors.load(999), nullptr);

    // 1024 opaque pixels of one colour, passed with hot spot 7,3; made() must return the same
    // pixel vector.
    std::vector<std::uint32_t> pixels(32 * 32, 0xFF00FF00u);
    const plat::CursorHandle image = cursors.createColor(pixels.data(), 7, 3);
    EXPECT_EQ(cursors.made(image)->pixels, pixels);
    cursors.set(image);
    cursors.show(false);
    cursors.capture(true);
    cursors.warpInWindow(plat::Point{400, 300});
    EXPECT_EQ(cursors.current(), image);
    EXPECT_FALSE(cursors.visible());
    EXPECT_TRUE(cursors.captured());
    EXPECT_EQ(cursors.windowPosition(), (plat::Point{400, 300}));
    // Failed loads are logged too, in call order; the set entry names the handle by the number the
    // fake gives it.
    EXPECT_EQ(cursors.calls(), (std::vector<std::string>{"load 210", "load 203", "load 999", "create 7,3", "set 3",
                                                          "show 0", "capture 1", "warp 400,300"}));
}

class SdlHeadless : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Video must start before anything else; errorText gives SDL's reason when it doesn't.
        ASSERT_TRUE(window.videoReady()) << window.errorText();
        // Proves that the environment variable took effect and no real display is in use.
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
        ASSERT_TRUE(window.create("cursors", 320, 240));
    }
    // SDL picks its video driver when the window starts its video: the dummy
    // one, so that these tests need no X server (nor show on the desktop's).
    testsupport::ScopedEnv headless{"SDL_VIDEODRIVER", "dummy"};
    // Members are built in declaration order, so headless has set SDL_VIDEODRIVER before this
    // window's constructor runs.
    plat::SdlWindow window;
};

TEST_F(SdlHeadless, ClipboardTextAndCtrlState)
{
    plat::SdlClipboard clipboard;
    ASSERT_TRUE(clipboard.setText("copied text"));
    EXPECT_EQ(clipboard.text(), "copied text");
    // SDL_SetModState changes SDL's own modifier state, which isCtrlDown reads: right Ctrl alone
    // counts as down, and Shift alone does not.
    SDL_SetModState(KMOD_RCTRL);
    EXPECT_TRUE(clipboard.isCtrlDown());
    SDL_SetModState(KMOD_LSHIFT);
    EXPECT_FALSE(clipboard.isCtrlDown());
    // Clears the modifiers so that later tests in the same process do not see Shift held.
    SDL_SetModState(KMOD_NONE);
}

TEST(FakeClipboard, KeepsTextAndCtrl)
{
    plat::FakeClipboard clipboard;
    // A new fake starts with empty text and Ctrl up.
    EXPECT_EQ(clipboard.text(), "");
    clipboard.setText("x");
    clipboard.setCtrlDown(true);
    EXPECT_EQ(clipboard.text(), "x");
    EXPECT_TRUE(clipboard.isCtrlDown());
}

} // namespace
