// The description of one image layer of a cell or of a cell reward: what it
// shows (image, animation, effects, or a container for the cell's children),
// where and how it sits, how it turns and pulses, and in which image states or
// under which named conditions it shows. A class with layers keeps them by
// name (CellImageLayerMap) and in drawing order (CellImageLayerOrder, bottom
// first); CellImageLayerReader fills both from "layers" groups.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"

#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>

class CellImageLayerDesc : public engine::Object {
public:
    // animMode
    enum AnimMode : int { ANIM_ONCE = 0, ANIM_SHUTTLE = 1, ANIM_LOOP = 2 };
    // onClick: the kind of runtime layer made.
    enum OnClick : int { ONCLICK_NOTHING = 0, ONCLICK_ROTATE = 1, ONCLICK_ROTATESNAP = 2, ONCLICK_ANIMATE = 3 };
    // viewGroupCombine
    enum Combine : int { COMBINE_OR = 0, COMBINE_AND = 1 };

    ~CellImageLayerDesc() override = default;

    // A resource, an animation, an effect or a container: a description
    // without any of these only deletes a layer of its name.
    bool hasContent() const { return !resource.empty() || !anim.empty() || !fx.empty() || container; }

    std::string name;
    std::string resource;
    std::string anim;
    int animMode = ANIM_ONCE;
    float autoHideTime = 0.0f;
    std::set<std::string> viewGroupsOnHide;
    std::set<std::string> fx;
    bool overlayFx = true;
    bool container = false;
    float opacity = 1.0f;
    float scale = 1.0f;
    engine::Vector2<float> offset{0.0f, 0.0f};
    float rotation = 0.0f;
    float delay = -1.0f;
    bool overwriteInPlace = false;
    std::string insertAfter;
    std::set<std::string> revealSounds;
    std::pair<float, float> randOffsetX{0.0f, 0.0f};
    std::pair<float, float> randOffsetY{0.0f, 0.0f};
    std::pair<float, float> randScaleMult{1.0f, 1.0f};
    bool trackPos = false;
    float rotSpeed = 0.0f;  // radians per second
    float screenShakePulseMag = 0.0f;
    float screenShakePulseFalloff = 100000.0f;
    float scalePulseGrowSpeed = 10000.0f;
    float scalePulseMag = 1.0f;
    float scalePulseSpeedMult = 10000.0f;
    float scalePulseMinSpeed = 10000.0f;
    float scalePulseStartScale = 1.0f;
    bool plmSpecial = false;
    std::set<std::string> viewGroups;
    int viewGroupCombine = COMBINE_OR;
    int onClick = ONCLICK_NOTHING;
    std::set<std::string> viewModes;
    std::set<std::string> viewAntiModes;
    int smooth = 0;  // 1: the image is drawn smoothed
};

// Layer names in drawing order: the front is the bottom layer.
using CellImageLayerOrder = std::list<std::string>;
// Layer descriptions by name.
using CellImageLayerMap = std::map<std::string, RefPtr<CellImageLayerDesc>>;
