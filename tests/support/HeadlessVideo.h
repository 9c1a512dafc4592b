// Keeps SDL's video on its dummy driver for the tests of the SDL back ends,
// so that they open no window on the test run's X server, where it would
// show over the windows of the window tests (which hold the display lock;
// these tests do not). SDL picks its driver when video starts: a fixture
// declares this member before any member that starts SDL's video.
#pragma once

#include <optional>
#include <string>

namespace testsupport {

class HeadlessVideo {
public:
    HeadlessVideo();
    // Gives SDL_VIDEODRIVER back the value it had.
    ~HeadlessVideo();
    HeadlessVideo(const HeadlessVideo&) = delete;
    HeadlessVideo& operator=(const HeadlessVideo&) = delete;

private:
    std::optional<std::string> previous_;
};

} // namespace testsupport
