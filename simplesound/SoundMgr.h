// A theme's catalogue of sounds: each name has a pool of voices of one sound
// file with a pool volume, pitch and volume category. Random-sound groups
// play one of their members, chosen by weight. Sounds are added on the thread
// that reads the theme and played on the main thread; the catalogue is locked.
#pragma once

#include "engine/Object.h"
#include "engine/SoundHandle.h"
#include "simplesound/SoundHandlePool.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class SoundMgr : public engine::Object {
public:
    SoundMgr();
    // Destroys every pool, and with them every voice.
    ~SoundMgr() override;

    // Registers the file under the name with the engine (decoded whole) and
    // makes its pool. A name already added keeps its first entry (true).
    // Logs a warning and returns false when the sound cannot be registered.
    bool addSound(const std::string& name, const std::string& file, int32_t count, float volume, float pitch,
                  int32_t category);
    // Plays the named sound, or one member of the named group (with the
    // member's own volume and pitch). The handle used, or null.
    simplesound::SoundHandle* play(const std::string& name, float volume, float pitch);
    // Logs the sounds and the groups never played.
    void reportUnused();

    // Adds a member to a random-sound group (made on first use). A member
    // names a sound of this catalogue.
    void addRandomSound(const std::string& group, const std::string& sound, float volume, float pitch,
                        float weight);
    // The pool of a sound, or null.
    simplesound::SoundHandlePool* getPool(const std::string& name);

private:
    struct RandomMember {
        std::string sound;
        float volume;
        float pitch;
        float weight;
    };

    simplesound::SoundHandle* playPool(const std::string& name, float volume, float pitch);

    std::mutex mutex_;
    std::set<std::string> used_;
    std::map<std::string, std::unique_ptr<simplesound::SoundHandlePool>> pools_;
    std::map<std::string, std::vector<RandomMember>> randomSounds_;
};
