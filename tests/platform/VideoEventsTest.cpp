/*
 * Checks the two event queues: FakeEvents, and SdlEvents, which reads SDL's queue for a window.
 * The fake tests check queue order, postQuit's exit code, a wait on an empty queue that returns
 * false and is counted, and discardInput removing key, mouse and character events while keeping
 * window events and Quit. The SDL fixture opens an 800 x 600 window on the dummy driver and
 * flushes SDL's queue, so each test starts with only the raw events it pushes. Other tests check
 * clamping to a game size, mapping through a presenter's viewport, and notifications from a
 * process object arriving through wait.
 */
#include "platform/FakeEvents.h"
#include "platform/FakeProcess.h"
#include "platform/FakePresenter.h"
#include "platform/SdlEvents.h"
#include "platform/SdlWindow.h"
#include "tests/support/ScopedEnv.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using plat::Event;
using plat::EventType;

// Polls until the queue reports nothing left and returns the event types in the order they came.
std::vector<EventType> drain(plat::Events& events)
{
    std::vector<EventType> types;
    Event e;
    while (events.poll(e)) {
        types.push_back(e.type);
    }
    return types;
}

TEST(FakeEvents, QuitComesAfterWhatIsQueuedWithItsCode)
{
    plat::FakeEvents events;
    events.pushKey(EventType::KeyDown, 'A');
    events.postQuit(3);
    Event e;
    ASSERT_TRUE(events.poll(e));
    EXPECT_EQ(e.type, EventType::KeyDown);
    ASSERT_TRUE(events.poll(e));
    EXPECT_EQ(e.type, EventType::Quit);
    EXPECT_EQ(e.exitCode, 3);
    EXPECT_FALSE(events.poll(e));
    // On the fake, a wait on an empty queue returns false at once instead of blocking, and
    // emptyWaits counts it.
    EXPECT_FALSE(events.wait(e));
    EXPECT_EQ(events.emptyWaits(), 1);
}

TEST(FakeEvents, DiscardInputKeepsWindowEvents)
{
    plat::FakeEvents events;
    events.pushKey(EventType::KeyDown, 'A');
    events.pushMouse(EventType::ButtonDown, 1, 2);
    events.push(Event{EventType::Activate});
    events.pushChar('a');
    events.postQuit(0);
    // The quit was queued last, and it stays after the Activate it followed.
    events.discardInput();
    EXPECT_EQ(drain(events), (std::vector<EventType>{EventType::Activate, EventType::Quit}));
}

class SdlEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.videoReady()) << window.errorText();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
        ASSERT_TRUE(window.create("events", 800, 600)) << window.errorText();
        // Removes whatever creating the window queued, so only the events the test pushes are
        // seen.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void pushKey(SDL_Keycode sym, Uint8 repeat = 0)
    {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }

    static void pushMotion(int x, int y)
    {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }

    // SDL picks its video driver when the window starts its video: the dummy
    // one, so that these tests need no X server (nor show on the desktop's).
    testsupport::ScopedEnv headless{"SDL_VIDEODRIVER", "dummy"};
    plat::SdlWindow window;
};

TEST_F(SdlEventsTest, PostQuitArrivesWithItsExitCode)
{
    plat::SdlEvents events(window);
    pushKey(SDLK_SPACE);
    // Posted after the key, so the key is polled first.
    events.postQuit(42);
    Event e;
    ASSERT_TRUE(events.poll(e));
    EXPECT_EQ(e.type, EventType::KeyDown);
    // The space key's virtual code is 32.
    EXPECT_EQ(e.key, 32);
    bool sawQuit = false;
    // Other events may come before the quit, so the loop only requires that a Quit appears and
    // carries 42.
    while (events.poll(e)) {
        if (e.type == EventType::Quit) {
            sawQuit = true;
            EXPECT_EQ(e.exitCode, 42);
        }
    }
    EXPECT_TRUE(sawQuit);
}

TEST_F(SdlEventsTest, WaitReturnsTheQueuedQuit)
{
    plat::SdlEvents events(window);
    events.postQuit(5);
    Event e;
    // Each wait must succeed, and events other than Quit are skipped until the posted quit
    // arrives.
    do {
        ASSERT_TRUE(events.wait(e));
    } while (e.type != EventType::Quit);
    EXPECT_EQ(e.exitCode, 5);
}

TEST_F(SdlEventsTest, ControlKeysQueueTheirCharacterBehindTheKey)
{
    plat::SdlEvents events(window);
    pushKey(SDLK_BACKSPACE);
    pushKey(SDLK_BACKSPACE, 1);
    Event e;
    std::vector<EventType> types;
    while (events.poll(e)) {
        types.push_back(e.type);
    }
    // The press and the repeat each queue their control character right behind them.
    EXPECT_EQ(types, (std::vector<EventType>{EventType::KeyDown, EventType::Char, EventType::KeyRepeat,
                                             EventType::Char}));
}

TEST_F(SdlEventsTest, DiscardInputDropsPendingKeysAndMouse)
{
    plat::SdlEvents events(window);
    pushKey(SDLK_a);
    pushMotion(3, 4);
    events.postQuit(1);
    // Called after postQuit: the pending key and motion go, and the quit stays.
    events.discardInput();
    Event e;
    bool sawQuit = false;
    while (events.poll(e)) {
        EXPECT_NE(e.type, EventType::KeyDown);
        EXPECT_NE(e.type, EventType::MouseMove);
        sawQuit = sawQuit || e.type == EventType::Quit;
    }
    EXPECT_TRUE(sawQuit);
}

TEST_F(SdlEventsTest, PositionsAreClampedToTheGameSize)
{
    plat::SdlEvents events(window);
    // A 640 x 480 game shown in the 800 x 600 window: positions are clamped to 0..639 and 0..479,
    // so -3 becomes 0.
    events.setGameSize(plat::Size{640, 480});
    pushMotion(2000, -3);
    Event e;
    ASSERT_TRUE(events.poll(e));
    ASSERT_EQ(e.type, EventType::MouseMove);
    // The 800 x 600 window shows a 640 x 480 game scaled up: 2000 is far right.
    EXPECT_EQ(e.x, 639);
    EXPECT_EQ(e.y, 0);
}

TEST_F(SdlEventsTest, PositionsFollowThePresenterViewport)
{
    plat::SdlEvents events(window);
    plat::FakePresenter presenter;
    presenter.setDesktopSize(plat::Size{1600, 1200});
    // With a 1600 x 1200 desktop, positions are halved: 1599 gives 799 (from 799.5) and 600 gives
    // 300.
    ASSERT_TRUE(presenter.setup(800, 600, true));
    events.setPresenter(&presenter);
    pushMotion(1599, 600);
    Event e;
    ASSERT_TRUE(events.poll(e));
    EXPECT_EQ(e.x, 799);
    EXPECT_EQ(e.y, 300);
}

TEST_F(SdlEventsTest, NotifyFromAnotherCopyIsAnEventAlsoWhileWaiting)
{
    plat::SdlEvents events(window);
    plat::FakeProcess process;
    // Notifications from this process object are turned into Notify events.
    events.setNotifySource(&process);
    Event e;
    // Nothing is queued before notify is called.
    EXPECT_FALSE(events.poll(e));
    process.notify();
    ASSERT_TRUE(events.wait(e));
    EXPECT_EQ(e.type, EventType::Notify);
    // One notify yields exactly one Notify event.
    EXPECT_FALSE(events.poll(e));
}

} // namespace
