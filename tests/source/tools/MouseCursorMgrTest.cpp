// The mouse-cursor manager on the headless engine's cursor stack: owners and
// states, the last matching entry, the custom-cursor switch and the theme
// image cursors.
#include "resources/Theme.h"
#include "source/data/MouseCursorMgrClass.h"
#include "source/tools/MouseCursorMgr.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a cursor entry with a resource id and a set of view modes; every other field keeps its
// default.
MouseCursorEntry entry(int resourceId, std::set<std::string> modes)
{
    MouseCursorEntry e;
    e.resourceId = resourceId;
    e.viewModes = std::move(modes);
    return e;
}

// Entry 101 matches "overbutton", and entry 102 matches both "overbutton" and "leftmousedown"; the
// custom cursor is switched on first, so the engine starts with it enabled.
class Cursors : public testsupport::HeadlessEngineTest {
protected:
    Cursors()
    {
        // A: over a button; B: pressed on a button.
        cursorClass->cursors = {entry(101, {"overbutton"}), entry(102, {"overbutton", "leftmousedown"})};
        mgr->setCustomCursorEnabled(true);
    }
    // The headless engine's cursor stack, holding the resource ids pushed to it.
    const std::vector<int>& stack() { return engine().getCursorStack(); }

    RefPtr<MouseCursorMgrClass> cursorClass = new MouseCursorMgrClass;
    // The manager keeps the class pointer; tests replace the cursor list after construction and
    // the new list takes effect on the next request.
    RefPtr<MouseCursorMgr> mgr = new MouseCursorMgr(cursorClass.get());
    // Only the addresses of these ints are used, as owner keys.
    int buttonA = 0;
    int buttonB = 0;
};

// Two owners hold "overbutton"; the state stays active while B still holds it after A withdraws,
// and ends only when both are gone.
TEST_F(Cursors, AStateStaysActiveUntilEveryOwnerWithdraws)
{
    mgr->requestCursor(&buttonA, true, "overbutton");
    mgr->requestCursor(&buttonB, true, "overbutton");
    mgr->requestCursor(&buttonA, false, "overbutton");
    EXPECT_EQ(mgr->getActiveStates().count("overbutton"), 1u);
    mgr->requestCursor(&buttonB, false, "overbutton");
    EXPECT_TRUE(mgr->getActiveStates().empty());
}

TEST_F(Cursors, PressingShowsTheLaterEntryAndReleasingTheEarlierOne)
{
    EXPECT_TRUE(engine().isCursorEnabled());
    mgr->requestCursor(&buttonA, true, "overbutton");
    EXPECT_EQ(stack(), std::vector<int>{101});
    // A null owner is accepted. Both entries now match and 102 is the later one, so it replaces
    // 101 instead of being pushed over it.
    mgr->requestCursor(nullptr, true, "leftmousedown");
    EXPECT_EQ(stack(), std::vector<int>{102});  // one entry of the manager's at a time
    mgr->requestCursor(nullptr, false, "leftmousedown");
    EXPECT_EQ(stack(), std::vector<int>{101});
}

// Once no state is active, no entry matches, so the cursor is left at 101 and the current entry
// stays the first one.
TEST_F(Cursors, WithoutAMatchTheCursorStays)
{
    mgr->requestCursor(&buttonA, true, "overbutton");
    mgr->requestCursor(&buttonA, false, "overbutton");
    EXPECT_EQ(stack(), std::vector<int>{101});
    EXPECT_EQ(mgr->getCurrentCursor(), &cursorClass->cursors[0]);
}

// The view mode "buttonname:" matches the state "buttonname:play", which is longer.
TEST_F(Cursors, ViewModesMatchInsideStateNames)
{
    cursorClass->cursors = {entry(201, {"buttonname:"})};
    mgr->requestCursor(&buttonA, true, "buttonname:play");
    EXPECT_EQ(stack(), std::vector<int>{201});
}

// Turning the custom cursor off empties the stack and blocks requests, and turning it back on
// applies the entry that is current then.
TEST_F(Cursors, OffAndOnAgainReappliesTheCurrentEntry)
{
    mgr->requestCursor(&buttonA, true, "overbutton");
    mgr->setCustomCursorEnabled(false);
    EXPECT_FALSE(engine().isCursorEnabled());
    EXPECT_TRUE(stack().empty());
    mgr->requestCursor(&buttonB, true, "overbutton");
    EXPECT_TRUE(stack().empty());  // nothing is shown while off
    mgr->setCustomCursorEnabled(true);
    EXPECT_EQ(stack(), std::vector<int>{101});
}

// A request that resolves to the current entry pushes nothing, even after the engine's stack was
// emptied from outside.
TEST_F(Cursors, TheCurrentEntryIsNotAppliedAgain)
{
    mgr->requestCursor(&buttonA, true, "overbutton");
    engine().popCursor();  // what the engine shows now is not the manager's business
    mgr->requestCursor(&buttonB, true, "overbutton");
    EXPECT_TRUE(stack().empty());
}

// An image entry takes its surface from the host's theme, and the engine records -1 for it. A name
// missing from the theme raises the quoted error. The theme pointer is cleared before the local
// host and theme go out of scope.
TEST_F(Cursors, ImageCursorsComeFromTheTheme)
{
    testsupport::FakeSceneHost app;
    RefPtr<Theme> theme = new Theme;
    RefPtr<testsupport::TestSurface> hand = new testsupport::TestSurface(8, 8, "hand");
    theme->addSurface("hand", hand.get());
    app.theme = theme.get();
    MouseCursorEntry image;
    image.hardwareCursorImg = "hand";
    image.viewModes = {"overcell"};
    MouseCursorEntry missing = image;
    missing.hardwareCursorImg = "gone";
    missing.viewModes = {"clickfrenzy"};
    cursorClass->cursors = {image, missing};
    mgr->requestCursor(&buttonA, true, "overcell");
    EXPECT_EQ(stack(), std::vector<int>{-1});  // the headless engine's mark for an image cursor
    EXPECT_EQ(testsupport::errorOf([&] { mgr->requestCursor(&buttonA, true, "clickfrenzy"); }),
              "COULD NOT GET SURFACE \"gone\" FOR MOUSE CURSOR");
    app.theme = nullptr;
}

} // namespace
