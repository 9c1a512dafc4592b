// The engine under the game player: the headless engine with the platform
// layer's real surfaces and draw contexts (only the window, the presenter
// and the sound device are missing), frames drawn as the engine's main loop
// draws them into a back surface of the game's size, the real store below
// VH_HOME, and a log that goes both to <home>/glimmerock.log and, line by
// line, to the player.
#pragma once

#include "dxdriver/FrameDrawing.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"
#include "tests/support/RealSurfaceEngine.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace player {

class PlayerEngine : public testsupport::RealSurfaceEngine {
public:
    explicit PlayerEngine(const std::string& logFile);
    ~PlayerEngine() override;

    void vlog(const char* format, va_list args) override VH_PRINTF(2, 0);

    // The complete lines logged since the last call, without their line ends.
    std::vector<std::string> takeNewLines();

    // Draws a frame as the engine's main loop does: the draw signal into the
    // frame's draw context over the back surface, then the frame's end
    // (VH_REDRAW as in the game: only what changed, checked or whole).
    void drawFrame();
    // What the frames drawn so far show; null before the first.
    engine::Surface* backSurface() const { return back_.get(); }
    const dxdriver::FrameDrawing& frameDrawing() const { return frameDrawing_; }

private:
    dxdriver::FrameDrawing frameDrawing_;
    RefPtr<engine::Surface> back_;
    std::mutex lock_;
    std::FILE* file_ = nullptr;
    std::string partial_;
    std::vector<std::string> lines_;
};

} // namespace player
