/*
 * Keeps one flag stack per thread; only the top flag counts, so pushing 0 inside a silenced scope
 * turns the reports back on.
 */
#include "source/data/DataErrorSuppression.h"

#include <vector>

namespace {

std::vector<uint32_t>& flags()
{
    thread_local std::vector<uint32_t> stack;
    return stack;
}

} // namespace

void pushDataErrorSuppression(uint32_t flag)
{
    flags().push_back(flag);
}

void popDataErrorSuppression()
{
    std::vector<uint32_t>& stack = flags();
    if (!stack.empty())
        stack.pop_back();
}

bool dataErrorsSuppressed()
{
    const std::vector<uint32_t>& stack = flags();
    return !stack.empty() && stack.back() != 0;
}

DataErrorSuppression::DataErrorSuppression(uint32_t flag) : depth_(flags().size())
{
    pushDataErrorSuppression(flag);
}

DataErrorSuppression::~DataErrorSuppression()
{
    std::vector<uint32_t>& stack = flags();
    // Cuts the stack back to the depth seen at construction, dropping flags pushed above it
    // without a pop; a stack already below that depth is left alone.
    if (stack.size() > depth_)
        stack.resize(depth_);
}
