// The fixture of tests that drive a program's window on the X server of the
// test run: skipped without DISPLAY; otherwise it holds the display lock for
// the whole test and parks the pointer at (0, 0), off the windows, so that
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
        lock_.emplace(display);
        ASSERT_TRUE(runXdotool("", "mousemove 0 0"));
    }

private:
    std::optional<DisplayLock> lock_;
};

} // namespace testsupport
