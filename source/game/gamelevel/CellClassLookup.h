// Looking up a cell class by name where a missing one is no error.
#pragma once

#include <string>

class CellClass;

// The cell class of that name in the current dataset chain, or null, with the
// data-access reports silenced; null at once for an empty name.
CellClass* findCellClassQuietly(const std::string& name);
