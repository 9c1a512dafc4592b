// A measurement hook for the game's benchmark: when the environment variable
// VH_FRAME_TIMES names a file, the main loop appends one line per frame to it
// (when the frame started and how long its update, draw and present took, in
// wall time and in the main thread's CPU time). Off by default: without the
// variable no object exists and the loop pays one pointer test per frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace dxdriver {

class FrameTimesFile {
public:
    static constexpr const char* kVariable = "VH_FRAME_TIMES";

    // The points of a frame, in the order the loop passes them.
    enum Mark { kStart, kUpdated, kDrawn, kPresented, kMarkCount };

    // The file the variable names, created empty; nullptr when the variable is
    // unset or empty, or when the file cannot be created.
    static std::unique_ptr<FrameTimesFile> fromEnvironment();
    static std::unique_ptr<FrameTimesFile> create(const std::string& path);

    ~FrameTimesFile();
    FrameTimesFile(const FrameTimesFile&) = delete;
    FrameTimesFile& operator=(const FrameTimesFile&) = delete;

    // Reads both clocks for a point of the current frame.
    void mark(Mark point);
    // Appends the frame's line and flushes it, so that a reader sees whole
    // lines while the program runs:
    //   <frame> <start, CLOCK_MONOTONIC ns> <update us> <draw us> <present us>
    //   <update CPU us> <draw CPU us> <present CPU us>
    void endFrame(uint64_t frameNumber);

private:
    explicit FrameTimesFile(std::FILE* file) : file_(file) {}

    std::FILE* file_;
    int64_t wallNs_[kMarkCount] = {};
    int64_t cpuNs_[kMarkCount] = {};
};

} // namespace dxdriver
