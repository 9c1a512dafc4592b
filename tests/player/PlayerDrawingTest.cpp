// The player's own parts in one process on the real game: its frames are
// drawn as the game draws them (every frame into the 800 x 600 back surface
// through the frame's list, VH_REDRAW honoured), and the log lines that fail
// a run include a frame that a whole redraw would have drawn differently.
#include "dxdriver/FrameRedraw.h"
#include "engine/Surface.h"
#include "source/game/app/VornhelmApp.h"
#include "tests/player/GameSession.h"
#include "tests/player/SceneReader.h"
#include "tests/player/StateLines.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace playerdrawingtest {
namespace {

std::vector<uint32_t> pixelsOf(engine::Surface* surface)
{
    std::vector<uint32_t> pixels;
    engine::SurfaceLock* locked = surface->lockToRead();
    if (locked && locked->bits)
        for (int y = 0; y < locked->height; ++y)
            pixels.insert(pixels.end(), locked->bits + static_cast<std::ptrdiff_t>(y) * locked->pitch,
                          locked->bits + static_cast<std::ptrdiff_t>(y) * locked->pitch + locked->width);
    surface->unlock();
    return pixels;
}

bool nameEntryShown(player::GameSession& session)
{
    VornhelmApp* app = session.app();
    return app && app->getScene() && !player::SceneReader(app->getScene()).typingBoxes().empty();
}

// From the start through the name entry, where a name is typed under the
// blinking caret and taken with Return, to the title: every frame is drawn
// into the back surface and checked against the same frame drawn whole
// (VH_REDRAW=check, as the game reads it). None may differ, and the picture
// shows the screens and the name as it is typed. (The game starts once in a
// process: this is the one test here that starts it.)
TEST(PlayerDrawing, EveryFrameFromTheStartToTheTitleIsDrawnAsAWholeRedrawDrawsIt)
{
    testsupport::TempDir home;
    testsupport::ScopedEnv redraw("VH_REDRAW", "check");
    testsupport::ScopedEnv homeKept("VH_HOME", nullptr);
    player::GameSession::Options options;
    options.home = home.file("home");
    options.dataDir = VH_GAMEDATA_DIR;
    options.gameSeed = 1;
    player::GameSession session(options);
    session.start();
    while (!nameEntryShown(session) && session.frameCount() < 20 * 60)
        session.frame();
    ASSERT_TRUE(nameEntryShown(session)) << "no name entry after " << session.frameCount() << " frames";

    engine::Surface* back = session.engine().backSurface();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getWidth(), 800);
    EXPECT_EQ(back->getHeight(), 600);
    const std::vector<uint32_t> before = pixelsOf(back);
    for (char c : std::string("Ann")) {
        session.typeChar(c);
        for (int i = 0; i < 8; ++i)
            session.frame();
    }
    for (int i = 0; i < 30; ++i)
        session.frame();
    const std::vector<uint32_t> typed = pixelsOf(back);
    EXPECT_NE(before, typed) << "the typed name does not show";
    EXPECT_GE(std::set<uint32_t>(typed.begin(), typed.end()).size(), 100u) << "the picture is no screen";
    // The entry goes: what it drew must go from the picture.
    session.key(13);
    for (int i = 0; i < 60; ++i)
        session.frame();
    EXPECT_FALSE(nameEntryShown(session));
    EXPECT_NE(pixelsOf(back), typed) << "the name entry still shows";

    EXPECT_EQ(session.framesDrawn(), session.frameCount());
    const dxdriver::FrameRedraw* frames = session.engine().frameDrawing().redraw();
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(static_cast<uint64_t>(frames->checkedFrames()), session.framesDrawn());
    EXPECT_EQ(frames->mismatchedFrames(), 0);
    // The log says once, as the frames begin, that they are checked.
    int announced = 0;
    for (const std::string& line : session.engine().takeNewLines())
        announced += line.rfind("REDRAW CHECK ON", 0) == 0 ? 1 : 0;
    EXPECT_EQ(announced, 1);
}

// The player's engine hands out the platform's draw contexts for any
// surface, so that what the game draws during its updates is drawn.
TEST(PlayerEngineDrawing, WhatTheGameDrawsIntoASurfaceOfItsOwnIsDrawn)
{
    testsupport::TempDir home;
    player::PlayerEngine engine(home.file("glimmerock.log"));
    RefPtr<engine::Surface> surface = engine.createSurface(8, 6);
    surface->fill(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    RefPtr<engine::DrawContext> context = engine.createDrawContext(surface.get());
    ASSERT_TRUE(context);
    context->getState().color = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    context->fillRect(engine::Recti(2, 1, 5, 3));
    const std::vector<uint32_t> pixels = pixelsOf(surface.get());
    EXPECT_EQ(pixels[1 * 8 + 2], 0xFF00FF00u);
    EXPECT_EQ(pixels[2 * 8 + 4], 0xFF00FF00u);
    EXPECT_EQ(pixels[0], 0u);
}

// The lines of the game's log that fail a run, and the few that do not.
TEST(PlayerLogProblems, ARedrawMismatchFailsTheRunLikeAWarning)
{
    struct Case {
        const char* line;
        bool problem;
    };
    const Case cases[] = {
        {"REDRAW MISMATCH: 12 pixels differ from a whole redraw, the first at (400, 310)", true},
        {"WARNING: the composite \"plaque\" (9000 x 20) is larger than 4096 pixels on a side and is not drawn", true},
        {"Could not open config/screens/none.xml", true},
        {"STATE bonuslevel bonus1: LevelIntro", false},
        {"no display to save as shot", false},
        {"targetFPS: 60", false},
    };
    for (const Case& c : cases) {
        player::StateLines lines;
        lines.read({c.line}, 7);
        const std::vector<std::string> problems = lines.takeProblems();
        EXPECT_EQ(problems.size(), c.problem ? 1u : 0u) << c.line;
    }
}

} // namespace
} // namespace playerdrawingtest
