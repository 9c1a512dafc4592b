/*
 * Holds a catalogue of sound pools and weighted random groups, with one mutex guarding pools_,
 * randomSounds_ and used_. addSound loads the file and builds the pool without holding the lock,
 * then inserts it. play tries a pool first and otherwise picks a group member by weight. Both
 * paths go through playPool, which records the name in used_ and plays outside the lock.
 * reportUnused logs every pool and group whose name never reached used_.
 */
#include "simplesound/SoundMgr.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "simplesound/SimpleSound.h"

SoundMgr::SoundMgr() = default;

SoundMgr::~SoundMgr()
{
    pools_.clear();
    randomSounds_.clear();
}

bool SoundMgr::addSound(const std::string& name, const std::string& file, int32_t count, float volume,
                        float pitch, int32_t category)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A duplicate name returns true at once, without loading the file again.
        if (pools_.count(name))
            return true;
    }
    // Loading runs without the lock, so calls to play on other threads are not held up while the
    // file loads.
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        return false;
    auto* system = dynamic_cast<simplesound::SimpleSound*>(engine::getSoundSystem());
    if (!system || !engine->loadSound(name, file)) {
        // Without a sound system there is no engine refusal to ask for, so a fixed reason is
        // logged.
        const std::string reason = system ? engine->getSoundRefusal() : std::string("no sound device");
        engine->log("Warning: sound file %s=%s missing or invalid: %s\n", name.c_str(), file.c_str(),
                    reason.c_str());
        return false;
    }
    auto pool = std::make_unique<simplesound::SoundHandlePool>(system, name, count, volume, pitch, category);
    std::lock_guard<std::mutex> lock(mutex_);
    // Added meanwhile by another thread: the first entry stays.
    pools_.emplace(name, std::move(pool));
    return true;
}

simplesound::SoundHandle* SoundMgr::playPool(const std::string& name, float volume, float pitch)
{
    simplesound::SoundHandlePool* pool = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = pools_.find(name);
        if (it == pools_.end())
            return nullptr;
        pool = it->second.get();
        // The name counts as used even when the pool then yields no handle.
        used_.insert(name);
    }
    // Pools stay until the catalogue goes, so it is used outside the lock.
    return pool->play(volume, pitch);
}

simplesound::SoundHandle* SoundMgr::play(const std::string& name, float volume, float pitch)
{
    // A name that is both a sound and a group plays the sound.
    if (getPool(name))
        return playPool(name, volume, pitch);
    RandomMember chosen;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = randomSounds_.find(name);
        if (it == randomSounds_.end() || it->second.empty())
            return nullptr;
        const std::vector<RandomMember>& members = it->second;
        if (members.size() == 1) {
            chosen = members.front();
        } else {
            float total = 0.0f;
            for (const RandomMember& member : members)
                total += member.weight;
            // Scales the random value to the total weight, assuming rand() lies within [0,
            // kRandMax]. With weights 1 and 3 and r = 2.0, the running sum is 1 after the first
            // member and 4 after the second, so the second member is chosen.
            const float r = float(engine::rand()) / float(engine::kRandMax) * total;
            float running = 0.0f;
            // The last member is the default in case float rounding leaves the running sum just
            // below r.
            chosen = members.back();
            for (const RandomMember& member : members) {
                running += member.weight;
                if (running >= r) {
                    chosen = member;
                    break;
                }
            }
        }
        // The group name is marked here, and playPool also marks the member's sound.
        used_.insert(name);
    }
    // Members name sounds, never other groups.
    return playPool(chosen.sound, chosen.volume, chosen.pitch);
}

void SoundMgr::addRandomSound(const std::string& group, const std::string& sound, float volume, float pitch,
                              float weight)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // operator[] creates the group the first time it is named.
    randomSounds_[group].push_back(RandomMember{sound, volume, pitch, weight});
}

simplesound::SoundHandlePool* SoundMgr::getPool(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = pools_.find(name);
    return it == pools_.end() ? nullptr : it->second.get();
}

void SoundMgr::reportUnused()
{
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : pools_) {
        // Only names that went through playPool are in used_.
        if (!used_.count(entry.first))
            engine->log("%s: %s\n", "Sound", entry.first.c_str());
    }
    for (auto& entry : randomSounds_) {
        if (!used_.count(entry.first))
            engine->log("%s: %s\n", "RandomSound", entry.first.c_str());
    }
}
