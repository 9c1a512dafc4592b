// One named difficulty of the application data class: the game-manager
// classes of its hero and zen games. The name is the key under which the
// application class holds it.
#pragma once

#include <string>

struct DifficultyMode {
    std::string heroGameMgrClass;
    std::string zenGameMgrClass;

    bool operator==(const DifficultyMode&) const = default;
};
