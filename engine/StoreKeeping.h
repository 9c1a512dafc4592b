// What became of a saved-data store that openRootKey refused, once the engine
// was asked to set it aside (Engine::keepUnusableStore).
#pragma once

namespace engine {

enum class StoreKeeping {
    // Its files went aside whole under a kept name: the next openRootKey
    // starts a new store.
    KEPT,
    // It opens now (what refused it, a lock another program held, has
    // passed): nothing was moved, and the next openRootKey opens it.
    OPENS,
    // Nothing was moved (refused for anything but what its file holds, or
    // this start never sets a store aside), or its files could not be moved;
    // the error says why and where each file is.
    NOT_KEPT,
};

} // namespace engine
