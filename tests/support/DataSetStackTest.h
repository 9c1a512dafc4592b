// The GoogleTest fixture of data tests: each test gets a fresh HeadlessEngine
// and a fresh, empty dataset stack as the process's; the stack is emptied
// while the engine still takes the sets' reports.
#pragma once

#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"

namespace testsupport {

class DataSetStackTest : public HeadlessEngineTest {
protected:
    DataSetStack& stack() { return stack_.get(); }

private:
    ScopedDataSetStack stack_;
};

} // namespace testsupport
