// A music library made of bookkeeping, for the player's state table: it keeps
// channels with their play state, flags and attributes, logs every call that
// changes something as a line of text, and lets the test say when a channel
// has finished.
#pragma once

#include "music/TavroBassInstance.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace musictest {

class FakeBass {
public:
    struct Channel {
        bool module = false;
        std::string file;
        int active = 0; // 0 stopped, 1 playing, 3 paused
        uint32_t flags = 0;
        uint64_t position = 0;
        int volume = 100;
        bool freed = false;
    };

    // A table whose calls land here.
    TavroBassInstance::Functions table();

    // The channel ran out (or its fade reached silence): the library reports it stopped.
    void finish(uint32_t handle) { channels[handle].active = 0; }
    // Streams created and not freed.
    int openStreams() const;
    // The calls logged since the last take, and clears them.
    std::vector<std::string> take();

    std::vector<std::string> calls;
    std::map<uint32_t, Channel> channels;
    std::map<int, int> config;
    // Files that cannot be opened.
    std::set<std::string> missing;
    uint32_t nextHandle = 1;
};

} // namespace musictest
