// Cursors from images and the cursor stack over the fake cursors: the 32 x 32
// bitmap with its key colour, the hot spot, one cursor per image and per id,
// popping, reloading after a display change, and an unknown id.
#include "EngineTestFixture.h"
#include "SignalRecorder.h"

#include "dxdriver/CursorBitmap.h"
#include "dxdriver/CursorStack.h"
#include "dxdriver/EngineSurface.h"
#include "engine/Exception.h"
#include "engine/RefPtr.h"
#include "platform/FakeCursors.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

const engine::Color kMagenta(1.0f, 0.0f, 1.0f, 1.0f);

// A 16 x 16 image of one opaque colour with a few special pixels.
RefPtr<dxdriver::EngineSurface> smallImage()
{
    // The image is reference-counted, so the caller's RefPtr and any later holder share this one
    // surface.
    RefPtr<dxdriver::EngineSurface> image(new dxdriver::EngineSurface);
    image->setSize(16, 16);
    uint32_t* p = image->getPixels();
    // Fills every pixel with one opaque colour; the special pixels below then overwrite four
    // entries.
    for (int i = 0; i < 16 * 16; ++i)
        p[i] = 0xFF102030u;
    // This stored value matches kMagenta, so the first test expects this pixel to come out as 0 in
    // the cursor.
    p[0] = 0xFFFF00FFu;      // the key colour itself, opaque: still transparent
    p[1] = 0x01405060u;      // alpha 1 counts as opaque
    p[2] = 0x00708090u;      // alpha 0 is transparent
    // Index 15 * 16 + 15 = 255 is the bottom-right pixel of the 16-wide image.
    p[15 * 16 + 15] = 0x80402010u; // premultiplied colour is used as stored
    // The fractional pivot becomes the hot spot by truncation: 7.9 gives 7 and 3.2 gives 3, as the
    // test below checks.
    image->setPivot(7.9f, 3.2f);
    return image;
}

TEST(CursorBitmap, ASmallImageFillsTheTopLeftOf32x32AndTheRestIsTransparent)
{
    plat::FakeCursors cursors;
    dxdriver::CursorStack stack(&cursors);
    RefPtr<dxdriver::EngineSurface> image = smallImage();
    stack.pushImage(image.get(), kMagenta);
    // made() returns the fake's record for a handle, and the test treats a null result as an
    // unknown handle.
    const plat::FakeCursors::Made* made = cursors.made(stack.top());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->hotX, 7);
    EXPECT_EQ(made->hotY, 3);
    // The cursor is always 32 x 32 pixels, whatever the size of the image.
    ASSERT_EQ(made->pixels.size(), 32u * 32u);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Outside the 16 x 16 top-left area the cursor is 0, so no colour and alpha 0.
            uint32_t expected = x < 16 && y < 16 ? 0xFF102030u : 0u;
            if (y == 0 && x == 0)
                expected = 0u;
            else if (y == 0 && x == 1)
                expected = 0xFF405060u;
            else if (y == 0 && x == 2)
                expected = 0u;
            else if (y == 15 && x == 15)
                expected = 0xFF402010u;
            // The cursor rows are 32 pixels apart, so pixel (x, y) is at y * 32 + x.
            ASSERT_EQ(made->pixels[y * 32 + x], expected) << x << "," << y;
        }
    }
}

TEST(CursorBitmap, AKeyColourOfOtherBytesLeavesMagentaOpaqueAndLargeImagesAreCut)
{
    RefPtr<dxdriver::EngineSurface> image(new dxdriver::EngineSurface);
    image->setSize(40, 40);
    for (int i = 0; i < 40 * 40; ++i)
        image->getPixels()[i] = 0xFFFF00FFu;
    // Pixel (31, 31) is the last pixel that fits in the 32 x 32 cursor; pixels with x or y of 32
    // or more in this 40 x 40 image are dropped.
    image->getPixels()[31 * 40 + 31] = 0xFF000000u; // black is the key here
    const engine::Color black(0.0f, 0.0f, 0.0f, 1.0f);
    auto bitmap = dxdriver::surfaceToCursorBitmap(image.get(), black);
    ASSERT_NE(bitmap, nullptr);
    // The intermediate bitmap keeps the colour bytes with the top byte cleared. Whether a pixel is
    // transparent is decided only in createCursorFromBitmap, by comparing it with the key.
    EXPECT_EQ(bitmap->at(0, 0), 0x00FF00FFu);
    EXPECT_EQ(bitmap->at(31, 31), 0u);
    plat::FakeCursors cursors;
    const plat::CursorHandle cursor =
        dxdriver::createCursorFromBitmap(cursors, bitmap.get(), dxdriver::keyColorRef(black), 0, 0);
    const plat::FakeCursors::Made* made = cursors.made(cursor);
    ASSERT_NE(made, nullptr);
    // Magenta is not the key here, so it becomes opaque 0xFFFF00FF.
    EXPECT_EQ(made->pixels[0], 0xFFFF00FFu);
    EXPECT_EQ(made->pixels[31 * 32 + 31], 0u);
    // A null bitmap makes no cursor and gives a null handle.
    EXPECT_EQ(dxdriver::createCursorFromBitmap(cursors, nullptr, 0, 0, 0), nullptr);
}

TEST(CursorBitmap, TheKeyIsEachComponentTimes255Truncated)
{
    // Each component is multiplied by 255 and truncated, with red in the lowest byte. Red 1.0
    // gives 0xFF, green 0.5 gives 127.5, which truncates to 0x7F, and blue 0.0 gives 0, so the key
    // is 0x00007FFF.
    EXPECT_EQ(dxdriver::keyColorRef(engine::Color(1.0f, 0.5f, 0.0f)), 0x00007FFFu);
    // Red 0.2 * 255 = 51 = 0x33, and blue 0.999 * 255 = 254.745, which truncates to 254 = 0xFE.
    EXPECT_EQ(dxdriver::keyColorRef(engine::Color(0.2f, 0.0f, 0.999f)), 0x00FE0033u);
}

TEST(CursorStackTest, EachImageAndEachIdMakesOneCursor)
{
    plat::FakeCursors cursors;
    dxdriver::CursorStack stack(&cursors);
    RefPtr<dxdriver::EngineSurface> image = smallImage();
    stack.pushImage(image.get(), kMagenta);
    const plat::CursorHandle imageCursor = stack.top();
    // One reference belongs to the test's RefPtr and the other to the stack's image-to-cursor
    // table.
    EXPECT_EQ(image->getRefCount(), 2); // held by the stack's table
    ASSERT_TRUE(stack.pushResource(209));
    const plat::CursorHandle arrow = stack.top();
    ASSERT_TRUE(stack.pushResource(210));
    // A second push of an id reuses the handle made by its first push.
    ASSERT_TRUE(stack.pushResource(209));
    stack.pushImage(image.get(), kMagenta);
    // A null image pointer adds no entry at all, unlike a surface that is not an EngineSurface,
    // which adds a null entry.
    stack.pushImage(nullptr, kMagenta); // ignored

    // The third entry stands for itself because the test never captured the handle made for 210.
    EXPECT_EQ(stack.entries(), (std::deque<plat::CursorHandle>{imageCursor, arrow, stack.entries()[2], arrow,
                                                                imageCursor}));
    std::vector<std::string> makes;
    for (const std::string& call : cursors.calls()) {
        // rfind(prefix, 0) == 0 tests for a prefix. Only three make calls mean one cursor per
        // distinct image and per distinct id.
        if (call.rfind("load", 0) == 0 || call.rfind("create", 0) == 0)
            makes.push_back(call);
    }
    EXPECT_EQ(makes, (std::vector<std::string>{"create 7,3", "load 209", "load 210"}));

    stack.pop();
    stack.pop();
    // pop removes from the back, so after two pops the entry pushed for 210 is on top.
    EXPECT_EQ(cursors.made(stack.top())->resourceId, 210);
    stack.pop();
    stack.pop();
    stack.pop();
    // This is the sixth pop on five entries.
    stack.pop(); // popping an empty stack does nothing
    EXPECT_TRUE(stack.empty());
    EXPECT_EQ(stack.top(), nullptr);
}

TEST(CursorStackTest, AnImageThatIsNotAnImageSurfacePushesNoCursor)
{
    plat::FakeCursors cursors;
    dxdriver::CursorStack stack(&cursors);
    RefPtr<testsupport::TestSurface> plain(new testsupport::TestSurface(16, 16));
    // Only EngineSurface images can become cursors. This one pushes an entry holding a null handle
    // and makes no call on the fake.
    stack.pushImage(plain.get(), kMagenta);
    EXPECT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.top(), nullptr);
    EXPECT_TRUE(cursors.calls().empty());
}

TEST(CursorStackTest, AnUnknownIdIsNotPushed)
{
    plat::FakeCursors cursors;
    dxdriver::CursorStack stack(&cursors);
    EXPECT_FALSE(stack.pushResource(4711));
    // An id that is known but is not a cursor is refused like an unknown one.
    EXPECT_FALSE(stack.pushResource(203)); // the icon is no cursor
    EXPECT_TRUE(stack.empty());
}

TEST(CursorStackTest, AReloadMakesTheTableCursorsAgainInTheSameOrder)
{
    plat::FakeCursors cursors;
    dxdriver::CursorStack stack(&cursors);
    RefPtr<dxdriver::EngineSurface> image = smallImage();
    ASSERT_TRUE(stack.pushResource(209));
    stack.pushImage(image.get(), kMagenta);
    ASSERT_TRUE(stack.pushResource(210));
    // Keeps a copy of the handles so that old and new handles can be compared after the reload.
    const std::deque<plat::CursorHandle> before = stack.entries();

    // Each entry made from an id gets a newly loaded handle at the same position, while image
    // entries keep their handle.
    stack.reloadResourceCursors();
    const std::deque<plat::CursorHandle> after = stack.entries();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_NE(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]); // image cursors stay
    EXPECT_NE(after[2], before[2]);
    EXPECT_EQ(cursors.made(after[0])->resourceId, 209);
    EXPECT_EQ(cursors.made(after[2])->resourceId, 210);
    // The replaced handles are destroyed by the reload.
    EXPECT_TRUE(cursors.made(before[0])->destroyed);
    EXPECT_TRUE(cursors.made(before[2])->destroyed);
    EXPECT_FALSE(cursors.made(after[1])->destroyed);

    // The next push of an id uses the fresh cursor.
    ASSERT_TRUE(stack.pushResource(209));
    // The table from id to handle is updated too, so this push reuses the reloaded handle instead
    // of loading again.
    EXPECT_EQ(stack.top(), after[0]);
}

TEST(CursorStackTest, ACursorPushedTwiceIsReloadedOnceAndBothEntriesGetTheFreshHandle)
{
    plat::FakeCursors cursors;
    dxdriver::CursorStack stack(&cursors);
    ASSERT_TRUE(stack.pushResource(212));
    ASSERT_TRUE(stack.pushResource(209));
    ASSERT_TRUE(stack.pushResource(212));
    // Entries 0 and 2 share this handle because the second push of 212 reused it.
    const plat::CursorHandle old = stack.top();

    stack.reloadResourceCursors();
    const std::deque<plat::CursorHandle> after = stack.entries();
    ASSERT_EQ(after.size(), 3u);
    // The shared handle is reloaded once, and both entries get the same fresh handle.
    EXPECT_EQ(after[0], after[2]);
    EXPECT_NE(after[0], old);
    // No entry is left holding a destroyed handle.
    for (plat::CursorHandle h : after)
        EXPECT_FALSE(cursors.made(h)->destroyed);
    int loads = 0;
    for (const std::string& call : cursors.calls())
        loads += call == "load 212";
    EXPECT_EQ(loads, 2); // the first push and one reload
}

TEST(CursorStackTest, TheStackDestroysTheCursorsItMade)
{
    plat::FakeCursors cursors;
    // The handles are kept outside the inner scope so they can be checked after the stack is gone;
    // the fake outlives the stack, so its records remain.
    plat::CursorHandle made[2] = {};
    {
        dxdriver::CursorStack stack(&cursors);
        RefPtr<dxdriver::EngineSurface> image = smallImage();
        ASSERT_TRUE(stack.pushResource(210));
        made[0] = stack.top();
        stack.pushImage(image.get(), kMagenta);
        made[1] = stack.top();
    }
    // Destroying the stack destroys both the cursor loaded for an id and the one created from an
    // image.
    EXPECT_TRUE(cursors.made(made[0])->destroyed);
    EXPECT_TRUE(cursors.made(made[1])->destroyed);
}

// --- through the engine -------------------------------------------------------

using EngineCursors = EngineFixture;

TEST_F(EngineCursors, PushingAnUnknownIdIsAFatalError)
{
    try {
        // Through the engine an unknown id is not just refused, but raised as an
        // engine::Exception.
        engine_->pushCursor(4711);
        FAIL() << "no fatal error";
    } catch (const engine::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("COULD NOT LOAD CURSOR 4711"), std::string::npos) << e.what();
    }
    // The failed push leaves nothing on the stack.
    EXPECT_TRUE(engine_->getCursorStack().empty());
}

TEST_F(EngineCursors, ADisplayChangeReloadsTheStackAndShowsTheFreshCursor)
{
    SignalRecorder recorder;
    plat::CursorHandle before = nullptr;
    prepareApp([&](TestApplication& app) {
        app.onInit = [&](engine::Engine* engine) {
            recorder.connect(engine);
            engine->pushCursor(210);
            // Reads the fixture's engine_ from inside init to capture the handle that the stack
            // made for 210.
            before = engine_->getCursorStack().top();
        };
        app.onUpdate = [&](engine::UpdateContext* context) {
            if (context->frameNumber == 0) {
                // The mouse-enter event from frame 0 is handled before frame 1's update, which
                // expects the stack's top to be the cursor shown.
                events_->pushType(plat::EventType::MouseEnter);
            } else if (context->frameNumber == 1) {
                EXPECT_EQ(cursors_->current(), before);
                // The display change is handled before frame 2, where the stack has been reloaded
                // and the fresh handle is shown.
                events_->pushType(plat::EventType::DisplayChange);
            } else if (context->frameNumber == 2) {
                const plat::CursorHandle fresh = engine_->getCursorStack().top();
                EXPECT_NE(fresh, before);
                EXPECT_EQ(cursors_->current(), fresh);
                EXPECT_EQ(cursors_->made(fresh)->resourceId, 210);
                EXPECT_TRUE(cursors_->made(before)->destroyed);
                engine_->quit(0);
            }
        };
    });
    run();
    // The recorder, connected in init, sees exactly one signal, the display change.
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"displaychange"}));
}

} // namespace
} // namespace enginetest
