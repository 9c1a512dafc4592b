// The player's frames while a dataset load works on its thread: by default a
// frame waits for the load, and gives up after its patience, failing with the
// loads it waited for; paced, the frames go on while the load works. The load
// is a real loader whose one job the test holds.
#include "source/data/VornhelmLoader.h"
#include "tests/player/GameSession.h"
#include "tests/source/data/LoaderJobGate.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using datatest::GatedReader;
using datatest::LoaderJobGate;
using testsupport::eventually;

class PlayerFrames : public ::testing::Test {
protected:
    // A session waiting 50 ms at most, or paced.
    player::GameSession& makeSession(bool paced)
    {
        player::GameSession::Options options;
        options.home = home.file("home");
        options.dataDir = home.path();
        options.paced = paced;
        options.loadPatience = std::chrono::milliseconds(50);
        session = std::make_unique<player::GameSession>(options);
        return *session;
    }
    // Starts the loader "levels" on its job "Level data", which runs until
    // the gate lets it go.
    void startLoad()
    {
        loader.setName("levels");
        RefPtr<GatedReader> reader(new GatedReader(gate));
        ASSERT_TRUE(loader.addJob("Level data", "levels.xml", reader.get(), 0));
        loader.startThread();
        ASSERT_TRUE(gate.waitStarted("levels.xml"));
    }
    // Lets the job finish; the worker ends (before the session goes: it logs
    // through the session's engine).
    void endLoad()
    {
        gate.releaseAll();
        ASSERT_TRUE(eventually([&] { return loader.hasEnded(); }));
    }
    void TearDown() override { endLoad(); }

    testsupport::TempDir home;
    LoaderJobGate gate;
    VornhelmLoader loader;
    std::unique_ptr<player::GameSession> session;
};

TEST_F(PlayerFrames, AFrameWaitsForAWorkingLoadAndGivesUpNamingItAfterItsPatience)
{
    player::GameSession& session = makeSession(false);
    session.frame();
    ASSERT_EQ(session.frameCount(), 1u);
    startLoad();
    try {
        session.frame();
        FAIL() << "the frame ran while the load worked";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "frame 1 waited 0.05 s of wall time for the dataset loads to stop working; "
                                         "still working: \"levels\": job \"Level data\"");
    }
    EXPECT_EQ(session.frameCount(), 1u);

    endLoad();
    session.frame();
    EXPECT_EQ(session.frameCount(), 2u);
}

TEST_F(PlayerFrames, PacedFramesGoOnWhileALoadWorks)
{
    player::GameSession& session = makeSession(true);
    startLoad();
    for (int i = 0; i < 5; ++i)
        session.frame();
    EXPECT_EQ(session.frameCount(), 5u);
    EXPECT_EQ(VornhelmLoader::busyWorkerCount(), 1) << "the load still works";
}

} // namespace
