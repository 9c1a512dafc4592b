// The data class of one tooltip (the "tooltip" element): the background set
// that frames it, the layout of its content, fade and life times, the sound
// it plays when revealed, and the tooltips that count as seen once it has
// been shown. A tooltip may inherit from an earlier one ("baseclass").
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"

#include <set>
#include <string>

namespace engine {
class Params;
}

class VornhelmTooltipClass : public engine::Object, public IBaseDataClass {
public:
    VornhelmTooltipClass() = default;
    // A derived tooltip starts as a copy of its base.
    VornhelmTooltipClass(const VornhelmTooltipClass&) = default;
    VornhelmTooltipClass& operator=(const VornhelmTooltipClass&) = default;
    ~VornhelmTooltipClass() override = default;

    // The tooltip (count 0) bound to this class, from its factory slot; null
    // when the slot is empty or the object is not valid.
    AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    // The tooltip's own attributes over what it has (its defaults or its
    // base's), once name is set: the four values default to the current
    // ones; "markseen" (default: the tooltip's own name) replaces markSeen,
    // lower-cased, empty items skipped, so a base's list never carries over.
    void readAttributes(const engine::Params& attributes);

    std::string backgroundLayoutSet;  // a VornhelmTooltipBackgroundSetClass
    std::string name;                 // the item's lower-cased name
    float fadeTime = 1.0f;
    std::string contentLayout;
    std::string revealSound;
    // Shown for lifetime + fadeTime seconds; 0: no time limit.
    float lifetime = 0.0f;
    std::set<std::string> markSeen;
};
