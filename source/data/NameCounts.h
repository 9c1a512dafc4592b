// Counts of names (path tags, cell classes ...) and the test whether one set
// of counts covers another: how the unlock processor matches the path tags of
// a completed network against the triggers of its combo emotes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

using NameCounts = std::map<std::string, int32_t>;

// Adds 1 to the count of every name (a missing name starts at 0); a name the
// list holds twice counts twice.
template <class Names>
void countNames(const Names& names, NameCounts& counts)
{
    for (const std::string& name : names)
        ++counts[name];
}

// True exactly when every name of needed occurs in available with a count at
// least as large. A needed name that available lacks fails, even with a
// count of 0 or below.
bool fitsCountLimits(const NameCounts& needed, const NameCounts& available);
