// Helpers of the game-scene tests: a scene class built in code, a fatal-error
// listener and a box component that counts its mouse presses.
#pragma once

#include "engine/Component.h"
#include "engine/Exception.h"
#include "engine/FatalError.h"
#include "engine/UpdateContext.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmSceneClass.h"

#include <string>

namespace scenetest {

inline RefPtr<VornhelmSceneLayerClass> layerClass(const engine::Vector2<float>& offset = {0.0f, 0.0f})
{
    RefPtr<VornhelmSceneLayerClass> layer = new VornhelmSceneLayerClass;
    layer->baseOffset = offset;
    return layer;
}

// Records the location and line of each fatal error.
class FatalListener : public sigslot::HasSlots {
public:
    FatalListener() { engine::fatalErrorSignal().connect(this, &FatalListener::onError); }
    ~FatalListener() override { engine::fatalErrorSignal().disconnect(this); }

    void onError(const char* where, unsigned int atLine, engine::ERROR_ACTION, const std::string& message)
    {
        location = where;
        line = atLine;
        text = message;
    }

    std::string location;
    unsigned int line = 0;
    std::string text;
};

// A leaf with a fixed box in its parent's coordinates that counts presses.
class Box : public engine::Component {
public:
    Box(float w, float h) : w_(w), h_(h)
    {
        setFlags(FLAG_VISIBLE | FLAG_INTERACTIVE);
        addSubtreeFlags(FLAG_BOUNDS_DIRTY);
    }
    void drawContent(engine::DrawContext*) override {}
    void updateBounds() override
    {
        bounds_ = engine::Rect<float>(position_.x, position_.y, position_.x + w_, position_.y + h_);
        clearDirty(FLAG_BOUNDS_DIRTY);
    }
    void onMouseDown(engine::MouseEvent*) override { ++presses; }

    int presses = 0;

private:
    float w_;
    float h_;
};

inline engine::UpdateContext frame(float dt)
{
    engine::UpdateContext ctx;
    ctx.timeStep = dt;
    return ctx;
}

} // namespace scenetest
