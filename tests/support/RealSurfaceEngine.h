// The headless test engine with the game's real surfaces: images decoded by
// the platform layer's loaders (through the engine's resources, so loose
// files or archives alike), blank surfaces of the platform layer and the
// platform's draw contexts over any surface (unless a test sets a factory of
// its own), so composites, cached containers, snapshots, resampling and
// trimming run the real pixel code.
#pragma once

#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace plat {
class Audio;
}
namespace simplesounddx {
class SimpleSoundDX;
}

namespace testsupport {

class RealSurfaceEngine : public HeadlessEngine {
public:
    RealSurfaceEngine();
    engine::Surface* createSurface(int width, int height) override;
};

// Installs a fresh RealSurfaceEngine as the process-wide engine for each test.
class RealSurfaceTest : public ::testing::Test {
protected:
    RealSurfaceTest();
    ~RealSurfaceTest() override;

    RealSurfaceEngine& engine() { return *engine_; }

private:
    std::unique_ptr<RealSurfaceEngine> engine_;
    engine::Engine* previous_;
};

// The game's surroundings: its data folder as the working directory (the
// music player streams music from disk), the sound system and the music
// player over a manual audio output. Restored after each test.
class GameDataTest : public RealSurfaceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path previousDir;
    std::shared_ptr<plat::Audio> audio;
    simplesounddx::SimpleSoundDX* sounds = nullptr;
};

#ifdef VH_GAMEDATA_ARCHIVE_DIR
// The game's surroundings with its resources read either as loose files
// (parameter false) or out of the archive (true: beside it lie only the
// loading screen's files). Name the cases with sourceName.
class GameDataSourceTest : public GameDataTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        if (GetParam()) {
            engine().setBaseDirectory(VH_GAMEDATA_ARCHIVE_DIR);
            engine().setFilesOnly(false);
            ASSERT_TRUE(engine().addArchive("Glimmerock.saf"));
        }
    }

public:
    static std::string sourceName(const ::testing::TestParamInfo<bool>& info)
    {
        return info.param ? "Archive" : "LooseFiles";
    }
};
#endif

// The lines of a log that report a problem (a warning, an error, a failure,
// something that could not be done), each with its line end; empty when none.
std::string logProblems(const std::string& log);

// A surface of the platform layer filled with one 0xAARRGGBB value
// (reference count 0).
engine::Surface* solidSurface(int width, int height, uint32_t argb);
uint32_t pixelAt(engine::Surface* surface, int x, int y);
void setPixel(engine::Surface* surface, int x, int y, uint32_t argb);

} // namespace testsupport
