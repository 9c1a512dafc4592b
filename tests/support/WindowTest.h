// The fixture of tests that drive a program's window: each test runs on an X
// server of its own (a failure under CI when none can start, elsewhere a
// skip) and parks the pointer at (0, 0), off the windows, so that nothing is
// hovered at rest.
#pragma once

#include "tests/support/HeldWindowProgram.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <optional>

namespace testsupport {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_.emplace();
        VH_REQUIRE_X_SERVER(*server_);
        ASSERT_TRUE(runXdotool("", "mousemove 0 0"));
    }

private:
    // Outlives the test's own members, so that its programs end before their
    // display goes.
    std::optional<XServer> server_;
};

} // namespace testsupport
