// The voices of one sound for the sound manager: a fixed set of play handles
// made up front, reused when idle (the first made first, whatever their
// addresses) and stolen oldest-first when all are busy.
// Lives on the thread that made it and plays on the main thread.
#pragma once

#include "engine/RefPtr.h"
#include "engine/SoundHandle.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace simplesound {

class SimpleSound;

class SoundHandlePool {
public:
    // Makes count handles of the sound; one that cannot be made is left out.
    SoundHandlePool(SimpleSound* system, const std::string& name, int32_t count, float volume, float pitch,
                    int32_t category);
    // Destroys every handle it made.
    virtual ~SoundHandlePool();
    SoundHandlePool(const SoundHandlePool&) = delete;
    SoundHandlePool& operator=(const SoundHandlePool&) = delete;

    // An idle handle, or with forceNew a new one, or one that finished, or
    // the oldest busy one; null when the pool has none.
    virtual SoundHandle* acquire(bool forceNew);
    // Plays the sound from the start on an acquired handle with the pool's
    // volume and pitch multiplied in; the handle, or null.
    virtual SoundHandle* play(float volume, float pitch);
    virtual int32_t getBusyCount();
    virtual void setVolume(float volume) { volume_ = volume; }
    virtual void setPitch(float pitch) { pitch_ = pitch; }

    float getVolume() const { return volume_; }
    float getPitch() const { return pitch_; }
    int32_t getCategory() const { return category_; }
    const std::string& getName() const { return name_; }
    // Handles made so far.
    int32_t getHandleCount() const { return int32_t(created_.size()); }

private:
    void reclaim();
    // The handle's place in created_.
    std::size_t madeAt(const SoundHandle* handle) const;
    // The idle handle made first, taken out of the idle ones.
    SoundHandle* takeIdle();

    float volume_;
    float pitch_;
    std::string name_;
    int32_t category_;
    std::set<std::size_t> idle_;  // places in created_
    std::deque<SoundHandle*> busy_;
    SimpleSound* system_;
    std::vector<RefPtr<SoundHandle>> created_;
};

} // namespace simplesound
