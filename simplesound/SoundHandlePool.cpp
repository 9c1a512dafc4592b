/*
 * Keeps a set of play handles for one sound and hands them out to be played. created_ owns every
 * handle and fixes its place, idle_ holds the places of free handles, and busy_ queues the
 * handed-out ones oldest first. acquire moves a handle to the back of busy_, taking it from idle_
 * or making one when forceNew is set. When neither applies, it runs reclaim to return finished
 * handles to idle_, and failing that it steals the front of busy_. play acquires a handle,
 * silences it and starts it again.
 */
#include "simplesound/SoundHandlePool.h"

#include "simplesound/SimpleSound.h"

#include <algorithm>

namespace simplesound {

SoundHandlePool::SoundHandlePool(SimpleSound* system, const std::string& name, int32_t count, float volume,
                                 float pitch, int32_t category)
    : volume_(volume), pitch_(pitch), name_(name), category_(category), system_(system)
{
    if (!system_)
        return;
    for (int32_t i = 0; i < count; ++i) {
        SoundHandle* handle = system_->createHandle(name_, true, 0);
        if (!handle)
            continue;
        created_.emplace_back(handle);
        handle->setCategory(category_);
        // The index is stored, not the pointer, so the set hands out handles in the order they
        // were made: with places 0 and 2 idle, place 0 goes first.
        idle_.insert(created_.size() - 1);
    }
}

SoundHandlePool::~SoundHandlePool()
{
    for (auto& handle : created_)
        handle->destroy();
}

std::size_t SoundHandlePool::madeAt(const SoundHandle* handle) const
{
    // busy_ holds raw pointers, so a linear search by address turns one back into its place in
    // created_.
    const auto found = std::find_if(created_.begin(), created_.end(),
                                    [handle](const RefPtr<SoundHandle>& made) { return made.get() == handle; });
    return static_cast<std::size_t>(found - created_.begin());
}

SoundHandle* SoundHandlePool::takeIdle()
{
    // idle_ must not be empty here, and both callers check that first.
    const std::size_t first = *idle_.begin();
    idle_.erase(idle_.begin());
    return created_[first].get();
}

void SoundHandlePool::reclaim()
{
    std::deque<SoundHandle*> stillBusy;
    for (SoundHandle* handle : busy_) {
        if (handle->isPlaying())
            stillBusy.push_back(handle);
        else
            idle_.insert(madeAt(handle));
    }
    // Handles still playing keep their relative order, so the front of busy_ stays the oldest
    // handed out.
    busy_.swap(stillBusy);
}

SoundHandle* SoundHandlePool::acquire(bool forceNew)
{
    SoundHandle* handle = nullptr;
    if (!idle_.empty()) {
        handle = takeIdle();
    } else if (forceNew) {
        // A handle made on demand keeps category 0.
        handle = system_ ? system_->createHandle(name_, true, 0) : nullptr;
        if (!handle)
            return nullptr;
        created_.emplace_back(handle);
    } else {
        // Finished handles are only looked for once no idle handle is left and forceNew is not
        // set.
        reclaim();
        if (!idle_.empty()) {
            handle = takeIdle();
        } else if (busy_.empty()) {
            return nullptr;
        } else {
            // Still playing: the caller starts it over.
            handle = busy_.front();
            busy_.pop_front();
        }
    }
    // Every handle returned, a stolen one too, goes to the back of busy_ and so becomes the
    // newest.
    busy_.push_back(handle);
    return handle;
}

SoundHandle* SoundHandlePool::play(float volume, float pitch)
{
    SoundHandle* handle = acquire(false);
    if (!handle)
        return nullptr;
    // A first stop may only start a fade, and isPlaying then still reports true.
    handle->stop();
    if (handle->isPlaying()) {
        // A stolen voice with a fade-out time would only start fading and the
        // new sound would not be heard: it stops at once instead.
        const float fadeOut = handle->getFadeOutTime();
        handle->setFadeOutTime(0.0f);
        handle->stop();
        handle->setFadeOutTime(fadeOut);
    }
    // Pool and call factors multiply: a pool volume of 0.5 played at 0.8 gives 0.4.
    handle->setVolume(volume_ * volume);
    handle->setPitch(pitch_ * pitch);
    handle->play();
    return handle;
}

int32_t SoundHandlePool::getBusyCount()
{
    // Finished handles are returned first, so only those still playing are counted.
    reclaim();
    return int32_t(busy_.size());
}

} // namespace simplesound
