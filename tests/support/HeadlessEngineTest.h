// The GoogleTest fixture of tests that need an engine: each test gets a fresh
// HeadlessEngine installed as the process-wide engine (engine::getEngine()).
#pragma once

#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace testsupport {

class HeadlessEngineTest : public ::testing::Test {
protected:
    HeadlessEngine& engine() { return scoped_.get(); }

private:
    ScopedHeadlessEngine scoped_;
};

} // namespace testsupport
