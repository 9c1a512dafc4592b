// One column of a table: its name, width, alignment and the x at which its
// text is anchored (computed by the table's bounds pass).
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct TableColumn {
    std::string name;
    int32_t width = 0;
    int32_t align = 0;  // 0 left, 1 centre, 2 right
    float x = 0.0f;
};

} // namespace engine
