// How a statistics-screen row writes its value: as a percentage, a whole
// number with digit grouping, or a time.
#pragma once

#include <string>

enum class StatDisplayFormat : int {
    Percent = 0,
    Normal = 1,
    Time = 2,
};

// "percent" and "time" exactly; any other text is Normal.
StatDisplayFormat parseStatDisplayFormat(const std::string& text);
