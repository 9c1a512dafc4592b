/*
 * Opens the file the environment variable names for writing. Each mark stores a monotonic wall
 * reading and a thread CPU reading in two arrays indexed by Mark, and endFrame writes the
 * differences between consecutive marks in microseconds. The arrays are overwritten, never
 * cleared, so a mark skipped in a frame leaves the previous frame's value in that frame's line.
 */
#include "dxdriver/FrameTimesFile.h"

#include <cinttypes>
#include <cstdlib>
#include <ctime>

namespace dxdriver {

namespace {

int64_t nowNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t micros(int64_t from, int64_t to)
{
    // Integer division truncates toward zero, so 1999 ns gives 1 us.
    return (to - from) / 1000;
}

} // namespace

std::unique_ptr<FrameTimesFile> FrameTimesFile::fromEnvironment()
{
    const char* path = std::getenv(kVariable);
    if (path == nullptr || *path == '\0')
        return nullptr;
    return create(path);
}

std::unique_ptr<FrameTimesFile> FrameTimesFile::create(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return nullptr;
    return std::unique_ptr<FrameTimesFile>(new FrameTimesFile(file));
}

FrameTimesFile::~FrameTimesFile()
{
    std::fclose(file_);
}

void FrameTimesFile::mark(Mark point)
{
    wallNs_[point] = nowNs(CLOCK_MONOTONIC);
    cpuNs_[point] = nowNs(CLOCK_THREAD_CPUTIME_ID);
}

void FrameTimesFile::endFrame(uint64_t frameNumber)
{
    std::fprintf(file_, "%" PRIu64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 "\n",
                 frameNumber, wallNs_[kStart], micros(wallNs_[kStart], wallNs_[kUpdated]),
                 micros(wallNs_[kUpdated], wallNs_[kDrawn]), micros(wallNs_[kDrawn], wallNs_[kPresented]),
                 micros(cpuNs_[kStart], cpuNs_[kUpdated]), micros(cpuNs_[kUpdated], cpuNs_[kDrawn]),
                 micros(cpuNs_[kDrawn], cpuNs_[kPresented]));
    std::fflush(file_);
}

} // namespace dxdriver
