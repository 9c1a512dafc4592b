/*
 * Brightens the scene's two backdrop layers step by step from the engine's update signal, which
 * the constructor joins and the destructor leaves. Each step works only while the scene's region
 * distance from "land" is above 0. It raises red, green and blue by kRisePerSecond times the
 * step's seconds, caps each at 1 and sets alpha to 1.
 */
#include "source/game/gamestates/BackgroundFader.h"

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/UpdateContext.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/tools/VornhelmScene.h"

#include <algorithm>

namespace {

// Long enough to bring any tint back to full colour in one step.
constexpr float kFinalStepSeconds = 500.0f;

} // namespace

VornhelmGameMgr::BackgroundFader::BackgroundFader()
{
    if (engine::Engine* engine = engine::getEngine())
        engine->updateSignal.connect(this, &VornhelmGameMgr::BackgroundFader::update);
}

VornhelmGameMgr::BackgroundFader::~BackgroundFader()
{
    // A 500-second step raises each channel by 1500, so the min caps every channel at 1 and both
    // layers end at full colour, unless the scene rests on "land".
    step(kFinalStepSeconds);
    if (engine::Engine* engine = engine::getEngine())
        engine->updateSignal.disconnect(this);
}

void VornhelmGameMgr::BackgroundFader::update(engine::UpdateContext* context)
{
    // A null context makes a zero step, which still sets alpha to 1 but brightens nothing.
    step(context ? context->timeStep : 0.0f);
}

void VornhelmGameMgr::BackgroundFader::step(float seconds)
{
    IVornhelmApp* app = getVornhelmApp();
    VornhelmScene* scene = app ? app->getScene() : nullptr;
    // The negated comparison also skips a distance that compares false, such as NaN.
    if (!scene || !(scene->getRegionDistance("land") > 0.0f))
        return;
    // Example: a 0.1-second step gives a rise of 0.3, so a red of 0.5 becomes 0.8, and one of 0.9
    // is capped at 1.
    const float rise = kRisePerSecond * seconds;
    for (const char* name : {"background", "skybg"}) {
        // getLayer stops the program on a name the scene's class lacks.
        VornhelmSceneClass* sceneClass = scene->getDataClass();
        if (!sceneClass || !sceneClass->findLayer(name))
            continue;
        engine::Component* layer = scene->getLayer(name);
        if (!layer)
            continue;
        engine::Color color = layer->getColor();
        color.r = std::min(color.r + rise, 1.0f);
        color.g = std::min(color.g + rise, 1.0f);
        color.b = std::min(color.b + rise, 1.0f);
        color.a = 1.0f;
        layer->setColor(color);
    }
}
