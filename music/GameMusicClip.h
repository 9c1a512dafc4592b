// A piece of music as a theme describes it: the file (a stream file, or the
// name of a registered module), its volume, fade-in and fade-out times, loop
// flag and start offset.
#pragma once

#include "engine/Object.h"

#include <cstdint>
#include <string>

class GameMusicClip : public engine::Object {
public:
    GameMusicClip(const std::string& file, float fadeInTime, float fadeOutTime, float volume, bool loop,
                  int32_t offset)
        : file_(file), fadeInTime_(fadeInTime), fadeOutTime_(fadeOutTime), volume_(volume), loop_(loop),
          offset_(offset)
    {
    }

    std::string getFile() const { return file_; }
    float getFadeInTime() const { return fadeInTime_; }
    float getFadeOutTime() const { return fadeOutTime_; }
    float getVolume() const { return volume_; }
    bool getLoop() const { return loop_; }
    int32_t getOffset() const { return offset_; }

private:
    std::string file_;
    float fadeInTime_;  // seconds
    float fadeOutTime_; // seconds
    float volume_;      // 0..1
    bool loop_;
    int32_t offset_;    // start position (the order number of a module)
};
