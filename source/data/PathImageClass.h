// The look of a path segment ("pathimageclass"): the images drawn at each
// side where a path ends or connects, the effects played there, how it pops
// and clashes, its energise rank and colour, and the other looks it may join.
// A plain item: code finds it by name and makes nothing from it.
#pragma once

#include "engine/Object.h"
#include "engine/Params.h"
#include "source/data/IBaseDataItem.h"

#include <map>
#include <set>
#include <string>

class ParticleSystem;
class ThemedImage;

class PathImageClass : public engine::Object, public IBaseDataItem {
public:
    ~PathImageClass() override = default;

    // A ready particle system of the side's endpoint effect from the current
    // theme; null when the side has no effect.
    ParticleSystem* getEndpointFx(int side) const;
    // A new image (the caller owns it) of the side's endpoint image; null
    // when the side has none. A name the theme lacks is the theme's error.
    ThemedImage* createEndpointImage(int side) const;
    // The same for the side's connection image.
    ThemedImage* createConnectionImage(int side) const;
    // True for the same look, or when either lists the other in
    // "compatiblewith". The names are resolved through the lookup of the
    // dataset stack each time (main thread only), so two looks that list
    // each other never hold each other; a name that is no look is reported
    // by the lookup.
    bool isCompatibleWith(const PathImageClass* other) const;

    float overlayPriority = 0.0f;
    int energizeRank = 0;
    std::string energizeColour;
    std::string popFx;
    std::set<std::string> compatibleWith;  // lower-cased names of other looks
    std::string clashFx;
    // The element's attributes merged over its base's.
    engine::Params attributes;
    // Side (0..5) -> name.
    std::map<int, std::string> endpointImages;
    std::map<int, std::string> endpointFx;
    std::map<int, std::string> connectionImages;

private:
    // Whether one of this look's "compatiblewith" names resolves to other;
    // every name is looked up, so an unknown one is always reported.
    bool lists(const PathImageClass* other) const;
};
