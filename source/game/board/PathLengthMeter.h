// The path-length meter of a normal level: a ladder of tiers of rank lights.
// Each counted cell lights the next rank through the level; a full tier hands
// on to the next, a full last tier makes the level grow a star. Time drains
// the current tier (faster while sirens sing), and an emptied tier hands back
// to the one before it after that tier's pause. The current tier names the
// endpoint cell class the level spawns. The named message "levelcoolingdown"
// stops the drain of time; singers still drain it after that.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/game/board/PLMTierInstance.h"
#include "source/tools/SceneObjectMixin.h"

#include <set>
#include <string>
#include <vector>

class PathLengthMeterClass;

class PathLengthMeter : public engine::Object,
                        public VornhelmClassInstance<PathLengthMeterClass>,
                        public SceneObjectMixin,
                        public sigslot::HasSlots {
public:
    explicit PathLengthMeter(PathLengthMeterClass* meterClass);
    ~PathLengthMeter() override;

    // Decay (time while running, the singers always) and the pulses.
    void update(float seconds);
    // The level's advance by one rank: the current tier lights a rank; when
    // it is full, a full last tier is announced and otherwise the next tier
    // becomes current and ranks up.
    void advance();
    // Dings at the top pitch; the first time after a fill, also grows a star
    // and plays the class's event.
    void announceTierFull();
    // The current tier's "spawnclass" (playing its "spawnsound");
    // "copperendpoint" when there is no tier.
    std::string getEndpointCellClass();
    // The last ding again at its pitch, volume 1.
    void replayDing();

    void addSinger(const void* singer) { singers_.insert(singer); }
    void removeSinger(const void* singer) { singers_.erase(singer); }
    int getSingerCount() const { return static_cast<int>(singers_.size()); }

    PLMTierInstance* getCurrentTier() const;
    int getCurrentTierIndex() const { return current_; }
    int getTierCount() const { return static_cast<int>(tiers_.size()); }
    PLMTierInstance* getTier(int index) const;
    bool isLastTier(const PLMTierInstance* tier) const;
    bool isRunning() const { return running_; }
    // Time drains the meter only while it runs (the level runs it while the
    // board is settled with its endpoints in place).
    void setRunning(bool running) { running_ = running; }
    bool isFull() const { return full_; }
    void setFull() { full_ = true; }
    float getPendingDecay() const { return pendingDecay_; }

    // The tiers' sounds go through here, so the meter keeps its last ding.
    void ding(const std::string& sound, float pitch);

private:
    void onLevelCoolingDown() { running_ = false; }

    std::vector<RefPtr<PLMTierInstance>> tiers_;
    int current_ = 0;
    bool running_ = true;
    std::string dingSound_;
    float dingPitch_ = 1.0f;
    bool full_ = false;
    bool fullAnnounced_ = false;
    std::set<const void*> singers_;
    float pendingDecay_ = 0.0f;
};
