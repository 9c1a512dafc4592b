// The data class of an unlock processor (the "unlockprocessor" element): how
// a finished path network turns into rewards: its timings, sounds and splats,
// the path-end scoring event, the statistics it counts, the path-end bonus
// table, tag events, the sparkles along the network, the commenting
// character's combo emotes and the sound event of each network length.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "resources/WeightedList.h"
#include "source/data/IBaseDataClass.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class UnlockProcessorClass : public engine::Object, public IBaseDataClass {
public:
    using Range = std::pair<float, float>;

    // One kind of sparkle that travels along the network.
    class SparkleDesc : public engine::Object {
    public:
        ~SparkleDesc() override = default;

        std::string img;
        std::string fx;
        Range delay{0.0f, 0.3f};
        Range speed{100.0f, 100.0f};
        Range accel{0.0f, 0.0f};
        Range accelDelay{0.0f, 0.0f};
        Range maxSpeed{100.0f, 100.0f};
        std::string fireSound;
    };

    // Path tag -> how many cells of the network must carry it.
    using Requirements = std::map<std::string, int>;

    struct ComboEmote {
        std::set<std::string> gameStats;
        std::string midasEvent;
        // Any one of them met fires the emote.
        std::vector<Requirements> triggers;
    };

    struct TagEvent {
        std::set<std::string> tags;
        std::string splat;
        int points = 0;
    };

    ~UnlockProcessorClass() override = default;

    // A new unlock processor of this class (count 0), or null.
    virtual AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    float loopCompleteGraceTime = 0.5f;
    WeightedList<RefPtr<SparkleDesc>> sparkles;
    // A whole number; 0 until the data gives one.
    float endpointBonus = 0.0f;
    float preRewardDelay = 5.0f;
    std::set<std::string> previewSounds;
    std::set<std::string> pathLockedInSounds;
    std::set<std::string> rewardSounds;
    std::set<std::string> pathGameStats;
    Range rewardDelayRange{0.5f, 0.9f};
    std::string tallySplat;
    std::string pathEndScoreEvent;
    std::vector<ComboEmote> comboEmotes;
    std::vector<TagEvent> tagEvents;
    // Network length -> cell sound event.
    std::map<int, std::string> lengthPopSounds;
    // Entry n: the points of a network of n heads; the last entry serves
    // every larger n.
    std::vector<int> endpointBonuses{0, 0};

    // The most heads an "endpointbonus" may name: a network is never longer
    // than a board, and no board places pots beyond its layout's extent.
    static const int kMaxEndpointHeads;
};
