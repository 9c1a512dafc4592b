/*
 * Turns the parser's element callbacks into a system definition. A particleSystem element creates
 * the definition; each particleStream element creates a stream definition, appends it and makes it
 * current; other elements set fields of the current stream. Closing a particleStream ends it and
 * warns when its wanted pool exceeds the cap. Missing attributes fall back to per-element
 * defaults, which can differ from a new record's own values.
 */
#include "resources/ParticleSystemDocHandler.h"

#include "engine/Engine.h"
#include "engine/Params.h"

namespace {

using Range = ParticleStreamDef::Range;

Range readRange(const engine::Params& attributes, const char* key, Range def)
{
    // The given range is the fallback when the attribute is absent.
    const std::pair<float, float> value = attributes.getRange(key, {def.min, def.max});
    return Range(value.first, value.second);
}

engine::Vector2<float> readPoint(const engine::Params& attributes, const char* key)
{
    return attributes.getVector2f(key, engine::Vector2<float>());
}

void warn(const char* text)
{
    if (engine::Engine* engine = engine::getEngine())
        engine->log("%s", text);
}

// Unknown or missing words give alpha blending.
int32_t alphaTypeOf(const std::string& word)
{
    if (word == "alphaAdd")
        return engine::ALPHA_ADDITIVE;
    if (word == "alphaNone")
        return engine::ALPHA_OPAQUE;
    return engine::ALPHA_BLEND;
}

// colorNone gives 0, which build leaves unapplied; colorNormal and any unknown word give 1.
int32_t colorModeOf(const std::string& word)
{
    if (word == "colorBlend")
        return 4;
    if (word == "colorAdd")
        return 2;
    if (word == "colorMultiply")
        return 3;
    if (word == "colorNone")
        return 0;
    return 1;
}

} // namespace

void ParticleSystemDocHandler::startElement(const std::string& name, const engine::Params& attributes)
{
    // Elements other than the two containers are read only while a stream is open; outside one
    // they are ignored.
    if (name == "particleSystem")
        beginSystem(attributes);
    else if (name == "particleStream")
        beginStream(attributes);
    else if (stream_)
        readStreamElement(name, attributes);
}

void ParticleSystemDocHandler::endElement(const std::string& name)
{
    // Only closing a stream element matters. The current stream is then forgotten, so elements
    // after it are ignored until the next stream.
    if (name != "particleStream" || !stream_)
        return;
    const int64_t wanted = stream_->getWantedPoolSize();
    if (wanted > ParticleStreamDef::kMaxPoolSize) {
        if (engine::Engine* engine = engine::getEngine())
            engine->log("WARNING: particle stream \"%s\" wants %lld particles; its pool holds %d\n",
                        stream_->path.c_str(), static_cast<long long>(wanted), ParticleStreamDef::kMaxPoolSize);
    }
    stream_.reset();
}

void ParticleSystemDocHandler::beginSystem(const engine::Params& attributes)
{
    // A second particleSystem element replaces the definition, and the handler drops the streams
    // read before it.
    system_ = new ParticleSystemDef;
    system_->autoStop = attributes.getFloat("autoStop", -1.0f);
    system_->warmup = attributes.getFloat("warmup", 0.0f);
}

void ParticleSystemDocHandler::beginStream(const engine::Params& attributes)
{
    // The previous stream is forgotten even when this element is ignored, so its children cannot
    // fill the wrong stream.
    stream_.reset();
    if (!system_) {
        warn("WARNING: particleStream before its particleSystem element ignored\n");
        return;
    }
    stream_ = new ParticleStreamDef;
    // The stream is appended at once, so fields read later go into the record the system already
    // holds.
    system_->addStream(stream_.get());
    ParticleStreamDef& s = *stream_;
    s.emitRate = attributes.getFloat("emitRate", 5.0f);
    s.maxParticles = attributes.getInt("maxParticles", 0);
    const std::string sequence = attributes.getString("sequence", "random");
    // "anim" selects animation and "sequential" selects sequential; any other word, or none, gives
    // random.
    s.imageMode = sequence == "anim"         ? ParticleStreamDef::IMAGES_ANIMATION
                  : sequence == "sequential" ? ParticleStreamDef::IMAGES_SEQUENTIAL
                                             : ParticleStreamDef::IMAGES_RANDOM;
    s.animRate = attributes.getFloat("animRate", 15.0f);
    // Any offsetType other than groupRelative means independent.
    s.groupRelative = attributes.getString("offsetType", "independent") == "groupRelative" ? 1 : 0;
    const std::string parent = attributes.getString("parent", std::string());
    if (!parent.empty())
        s.parent = parent;
    s.autoStop = attributes.getFloat("autoStop", -1.0f);
    // A missing startDelay gives -1, which the stream treats as no delay, because it only waits on
    // positive values.
    s.startDelay = attributes.getFloat("startDelay", -1.0f);
    s.offset = readPoint(attributes, "offset");
}

void ParticleSystemDocHandler::addOpacityKey(const engine::Params& attributes)
{
    if (!stream_)
        return;
    // A missing alpha gives 0 and a missing value gives 1.
    stream_->opacityKeys.emplace_back(attributes.getFloat("alpha", 0.0f), attributes.getFloat("value", 1.0f));
}

void ParticleSystemDocHandler::readStreamElement(const std::string& name, const engine::Params& attributes)
{
    ParticleStreamDef& s = *stream_;
    if (name == "velocity") {
        // Velocity defaults to 0 to 10 on each axis, not the record's 0.
        s.velocityX = readRange(attributes, "startX", Range(0.0f, 10.0f));
        s.velocityY = readRange(attributes, "startY", Range(0.0f, 10.0f));
    } else if (name == "acceleration") {
        s.acceleration = readRange(attributes, "rate", Range());
    } else if (name == "extForce") {
        s.force = readPoint(attributes, "force");
    } else if (name == "position") {
        s.positionX = readRange(attributes, "startX", Range());
        s.positionY = readRange(attributes, "startY", Range());
    } else if (name == "rotation") {
        s.emissionAngle = readRange(attributes, "degrees", Range());
        s.rotation = readRange(attributes, "particlerotdegrees", Range());
        s.spin = readRange(attributes, "particlerotdegreespersecond", Range());
        s.alignToVelocity = attributes.getBool("addvelocityrot", false);
    } else if (name == "scale") {
        s.startScale = readRange(attributes, "startScale", Range(1.0f, 1.0f));
        s.endScale = readRange(attributes, "endScale", Range(1.0f, 1.0f));
        // Only the exact word true turns constant on; the same rule holds for opacity.
        s.scaleConstant = attributes.getString("constant", "false") == "true";
    } else if (name == "particleLife") {
        // A missing lifeTime gives 1 to 2 seconds, and missing bounds give an empty rectangle,
        // which means no kill bounds.
        s.lifeTime = readRange(attributes, "lifeTime", Range(1.0f, 2.0f));
        s.bounds = attributes.getRect("bounds", engine::Rect<int>());
    } else if (name == "opacity") {
        s.startOpacity = readRange(attributes, "startOp", Range(1.0f, 1.0f));
        s.endOpacity = readRange(attributes, "endOp", Range(1.0f, 1.0f));
        s.opacityConstant = attributes.getString("constant", "false") == "true";
    } else if (name == "opacityKey") {
        addOpacityKey(attributes);
    } else if (name == "resource") {
        // Without a path attribute the root is a fixed placeholder, so it is never empty and
        // loadImages still searches under it.
        s.path = attributes.getString("path", "INVALID_RES_PATH");
        const std::string filter = attributes.getString("filter", std::string());
        // A filter of X, Y or XY turns smoothing on; any other filter turns it off.
        s.smoothing = filter == "X" || filter == "Y" || filter == "XY" ? 1 : 0;
        s.alphaType = alphaTypeOf(attributes.getString("alphaType", "alphaBlend"));
        s.pivot = attributes.getPivot("pivot", engine::PIVOT_CENTER);
        // When abspivot is present, it wins over the anchor pivot in loadImages.
        s.hasAbsPivot = attributes.has("abspivot");
        s.absPivot = readPoint(attributes, "abspivot");
        s.colorMode = colorModeOf(attributes.getString("colorMode", "colorNormal"));
    } else if (name == "jitter") {
        // The axis must be exactly X or Y, or the element is ignored. A missing period then gives
        // 0, not the record's 1.
        const std::string axis = attributes.getString("axis", std::string());
        if (axis == "X") {
            s.jitterPeriodX = readRange(attributes, "period", Range());
            s.jitterAmplitudeX = readRange(attributes, "amplitude", Range());
        } else if (axis == "Y") {
            s.jitterPeriodY = readRange(attributes, "period", Range());
            s.jitterAmplitudeY = readRange(attributes, "amplitude", Range());
        }
    } else if (name == "blackHole") {
        // Only the flag reaches each particle in emitParticle; the position and acceleration stay
        // in the definition.
        s.blackHole = true;
        s.blackHolePos = readPoint(attributes, "pos");
        s.blackHoleAccel = attributes.getFloat("accel", 0.0f);
    }
}
