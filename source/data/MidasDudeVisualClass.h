// One visual of the commenting character: a still image (possibly one frame
// of an animation), an animation or a slide show, the layout group it shows
// in, how long and how often it plays, the named message its animation sends
// and the effects that start with it.
#pragma once

#include "engine/Object.h"

#include <set>
#include <string>
#include <vector>

class MidasDudeVisualClass : public engine::Object {
public:
    enum Kind : int { STILL = 0, ANIMATION = 1, SLIDESHOW = 2 };

    ~MidasDudeVisualClass() override = default;

    int kind = STILL;
    std::string layoutElement;
    std::string resource;
    std::vector<std::string> slideShow;
    float lifetime = 0.25f;
    bool weak = false;
    bool switchWhenDone = true;
    float repeatCount = 1.0f;
    int animFrame = -1;
    std::string animSequence;
    int animEventFrame = -1;
    std::string animEvent;
    std::string fxAttach;
    std::set<std::string> fx;
    bool instaKillFx = false;
};
