// The data class of a scoring event (the "scoringevent" element): one burst
// of feedback at a point of the playfield — points, coins thrown to the coin
// scale, stars thrown to the click-frenzy meter, sounds, effects, splats,
// further scoring events and named messages, each at its own delay.
#pragma once

#include "engine/Object.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "source/data/IBaseDataClass.h"

#include <string>
#include <vector>

class VornhelmScoringEventClass : public engine::Object, public IBaseDataClass {
public:
    // A sound, effect, splat, sub-event or message.
    struct ItemDesc {
        ItemDesc(const engine::Vector2<float>& offset, const std::string& name, float delay)
            : offset(offset), name(name), delay(delay)
        {
        }
        // An item of a list attribute.
        explicit ItemDesc(const std::string& name) : name(name) {}

        float overrideLifetime = 0.0f;  // a splat's lifetime when above 0
        std::string killEvent;          // fired where a splat or effect was cut short
        engine::Vector2<float> offset{0.0f, 0.0f};
        std::string name;
        float delay = 0.0f;
    };

    struct CoinDesc {
        std::string anim;
        int value = 0;
        float startScale = 1.0f;
        float randOffsRadius = 0.0f;
        engine::Vector2<float> offs{0.0f, 0.0f};
        std::string coinFx;
        float delay = 0.0f;
    };

    struct StarDesc {
        float startScale = 1.0f;
        float randOffsRadius = 0.0f;
        engine::Vector2<float> offs{0.0f, 0.0f};
        float delay = 0.0f;
        float velocity = 100.0f;
    };

    ~VornhelmScoringEventClass() override = default;

    // A new running event of this class (count 0), or null.
    virtual AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    engine::Rect<int> randOffsetBounds{0, 0, 0, 0};
    engine::Vector2<float> offset{0.0f, 0.0f};
    int points = 0;
    std::vector<ItemDesc> messages;
    std::vector<ItemDesc> subEvents;
    std::vector<ItemDesc> sounds;
    std::vector<ItemDesc> fx;
    std::vector<ItemDesc> splats;
    std::vector<CoinDesc> coins;
    std::vector<StarDesc> stars;
    bool instantPoints = false;
};
