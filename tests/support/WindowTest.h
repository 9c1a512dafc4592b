// The fixture of the end-to-end window tests: skipped without an X server
// (DISPLAY), it holds the display lock of the window tests for the test and
// parks the pointer in the screen's corner, off every window, so that
// nothing is hovered at rest.
#pragma once

#include "tests/support/DisplayLock.h"
#include "tests/support/HeldWindowProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace testsupport {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "no X server (DISPLAY is not set)";
        lock.emplace(display);
        ASSERT_TRUE(runXdotool("", "mousemove 0 0"));
    }

    std::optional<DisplayLock> lock;
};

} // namespace testsupport
