// The screen layout elements that build no component: "modifier" (a named
// motion later elements name), "bltFx" (a named blit effect) and "keyAction"
// (a key bound to an action name).
#include "ui/ScreenDocHandler.h"

#include "engine/Random.h"
#include "engine/WaveFx.h"
#include "resources/RotateModifier.h"
#include "resources/ScaleModifier.h"
#include "resources/WaveModifier.h"
#include "ui/ScreenLayout.h"

#include <algorithm>

void ScreenDocHandler::buildModifier(const engine::Params& attributes)
{
    const std::string name = attributes.getString("name", "WM");
    const std::string type = attributes.getString("type");
    // A fresh start time for every element, so that motions of one kind do
    // not run in step; it is drawn even when "phase" is given.
    const float randomPhase = static_cast<float>(engine::rand()) / static_cast<float>(engine::kRandMax) * 100.0f;
    const float phase = attributes.getFloat("phase", randomPhase);
    const float xPeriod = attributes.getFloat("xPeriod", 1.0f);
    const float yPeriod = attributes.getFloat("yPeriod", 1.0f);

    RefPtr<engine::Modifier> modifier;
    if (type == "wave") {
        modifier = new WaveModifier(xPeriod, yPeriod, attributes.getFloat("xAmplitude", 0.0f),
                                    attributes.getFloat("yAmplitude", 0.0f), phase);
    } else if (type == "scale") {
        modifier = new ScaleModifier(xPeriod, attributes.getFloat("minX", 1.0f), attributes.getFloat("maxX", 1.0f),
                                     yPeriod, attributes.getFloat("minY", 1.0f), attributes.getFloat("maxY", 1.0f),
                                     phase);
    } else if (type == "rotate") {
        modifier = new RotateModifier(attributes.getFloat("rate", 1.0f), attributes.getFloat("angle", 0.0f), phase);
    }
    // An unknown type still takes the name: a later modifier of that name is
    // not stored.
    layout_->registerModifier(modifier.get(), name);
}

void ScreenDocHandler::buildBltFx(const engine::Params& attributes)
{
    const std::string name = attributes.getString("name", "BFX");
    if (attributes.getString("type") != "wave")
        return;
    RefPtr<engine::WaveFx> wave = new engine::WaveFx;
    wave->period = attributes.getFloat("period", 1.0f);
    wave->height = attributes.getFloat("width", 5.0f);
    wave->rebuildTable();
    // One sample per row of the displaced picture: no picture is taller.
    const int samples = attributes.getInt("height", 10);
    wave->sampleCount = std::min(samples, kMaxWaveSamples);
    if (samples > kMaxWaveSamples)
        warn("the wave \"" + name + "\" is cut to " + std::to_string(kMaxWaveSamples) + " rows");
    wave->rebuildTable();
    layout_->registerBltFx(wave.get(), name);
}

void ScreenDocHandler::buildKeyAction(const engine::Params& attributes)
{
    const std::string action = attributes.getString("action");
    const std::string type = attributes.getString("type", "ascii");
    const std::string key = attributes.getString("key");
    if (key.empty() || action.empty())
        return;
    int code = 0;
    if (type == "ascii") {
        // The key of a letter or digit is its upper-case character; a first
        // character outside 7-bit ASCII binds nothing.
        const unsigned char first = static_cast<unsigned char>(key[0]);
        code = first < 0x80 ? first : 0;
        if (code >= 'a' && code <= 'z')
            code -= 'a' - 'A';
    } else {
        code = parseInteger(key);
    }
    if (code > 0)
        layout_->addKeyAction(code, action);
}
