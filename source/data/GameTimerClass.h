// The data class of the HUD's level timer (the "gametimer" element): its
// layout, the warning thresholds with their countdown events, and the
// segments the sun wheel turns through as the level time runs out, run in
// ascending end fraction ("timealpha"); two segments cannot share one.
#pragma once

#include "engine/Object.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "source/data/IBaseDataClass.h"

#include <set>
#include <string>

class GameTimerClass : public engine::Object, public IBaseDataClass {
public:
    struct Segment {
        float rotationMark = 0.0f;  // radians
        float timeAlpha = 0.0f;     // the segment's end, a fraction of the level time
        std::string timerFace;
        std::string explodeEvent;
        std::string sunImgAttach;
        std::set<std::string> rotateComponents;
        std::set<std::string> sounds;
        std::string midasEvent;
        std::string midasState;
        std::string tooltip;
    };

    struct ByTimeAlpha {
        bool operator()(const Segment& a, const Segment& b) const { return a.timeAlpha < b.timeAlpha; }
    };

    ~GameTimerClass() override = default;

    // A new timer of this class (count 0), or null.
    virtual AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    // The item name, for the timer's error texts.
    std::string name;
    std::set<Segment, ByTimeAlpha> segments;
    std::string layout;
    float warningTime = 30.0f;
    std::string countdownEvent;
    float superWarningTime = 10.0f;
    std::string superCountdownEvent;
    engine::Vector2<float> countdownOffset{0.0f, 0.0f};
    engine::Rect<int> clipperBounds{-1000, -1000, 1000, 1000};
};
