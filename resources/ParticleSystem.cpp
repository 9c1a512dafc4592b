/*
 * Runs a whole particle effect as a container of streams. load reads a particle file through the
 * document handler, loads the images and builds one stream per stream definition. start resets a
 * stopped system, starts each stream, arms the system's automatic stop and runs any warm-up as one
 * step. update counts the automatic stop down and then updates the streams. The finished and
 * playing queries combine those of the streams and skip children that are not streams.
 */
#include "resources/ParticleSystem.h"

#include "engine/Engine.h"
#include "engine/RefPtr.h"
#include "engine/UpdateContext.h"
#include "engine/XmlParse.h"
#include "resources/ParticleStream.h"
#include "resources/ParticleSystemDocHandler.h"

ParticleSystem::ParticleSystem()
{
    // Nothing asks a system (or what it holds) for its bounds.
    setMaskFlags(FLAG_BOUNDS_DIRTY);
}

bool ParticleSystem::load(const std::string& file)
{
    setName(file);
    RefPtr<ParticleSystemDocHandler> handler = new ParticleSystemDocHandler;
    if (!engine::parseXmlWithReport(file, handler.get()))
        return false;
    ParticleSystemDef* definition = handler->getSystemDef();
    if (!definition)
        return false;
    definition->loadImages();
    return build(*definition);
}

bool ParticleSystem::build(const ParticleSystemDef& definition)
{
    removeAllChildren();
    autoStop_ = definition.autoStop;
    warmup_ = definition.warmup;
    for (const RefPtr<ParticleStreamDef>& streamDef : definition.streams) {
        // Null stream definitions are skipped, so stream indices can differ from definition
        // indices.
        if (!streamDef)
            continue;
        RefPtr<ParticleStream> stream = new ParticleStream;
        addChild(stream.get());
        stream->setParentName(streamDef->parent);
        stream->build(*streamDef);
    }
    return true;
}

ParticleStream* ParticleSystem::getStream(int index) const
{
    return dynamic_cast<ParticleStream*>(getChild(index));
}

void ParticleSystem::setBounds(const engine::Rect<int>& bounds)
{
    for (int i = 0; i < getChildCount(); ++i)
        if (ParticleStream* stream = getStream(i))
            stream->setKillBounds(bounds);
}

void ParticleSystem::start()
{
    // A running system keeps its live particles when started again, while a stopped one is reset
    // first.
    if (!running_)
        reset();
    for (int i = 0; i < getChildCount(); ++i)
        if (ParticleStream* stream = getStream(i))
            stream->start();
    if (autoStop_ > 0.0f)
        autoStopLeft_ = autoStop_;
    // The warm-up is one step of warmup_ seconds, so all of its emission comes at once: 2 s at 10
    // per second yields up to 21 particles in that step, within the pool and the cap.
    if (warmup_ > 0.0f)
        advance(warmup_);
    running_ = true;
}

void ParticleSystem::reset()
{
    clearFlags(FLAG_DELETE_PENDING);
    for (int i = 0; i < getChildCount(); ++i)
        if (ParticleStream* stream = getStream(i))
            stream->reset();
}

void ParticleSystem::stop()
{
    for (int i = 0; i < getChildCount(); ++i)
        if (ParticleStream* stream = getStream(i))
            stream->stop();
    running_ = false;
}

bool ParticleSystem::isStopped()
{
    // Stopped means finished here, so a stopped system whose streams still have live particles is
    // not stopped.
    return isFinished();
}

bool ParticleSystem::isFinished()
{
    for (int i = 0; i < getChildCount(); ++i) {
        ParticleStream* stream = getStream(i);
        if (stream && !stream->isFinished())
            return false;
    }
    return true;
}

bool ParticleSystem::isPlaying()
{
    for (int i = 0; i < getChildCount(); ++i) {
        ParticleStream* stream = getStream(i);
        if (stream && stream->isPlaying())
            return true;
    }
    return false;
}

void ParticleSystem::advance(float t)
{
    // The origin the scene's update would hand this system: the sum of its
    // ancestors' positions, so warmed-up particles start where later ones do.
    engine::UpdateContext context;
    if (engine::Container* parent = getParent())
        context.origin = parent->getWorldPosition();
    context.timeStep = t;
    if (const engine::Engine* engine = engine::getEngine())
        context.detailLevel = engine->getDetailLevel();
    // This calls the container's update, not this class's, so the warm-up does not count down the
    // system's automatic stop.
    Container::update(&context);
}

void ParticleSystem::update(engine::UpdateContext* context)
{
    if (running_ && autoStop_ > 0.0f) {
        autoStopLeft_ -= context->timeStep;
        // Strictly below 0, unlike the streams' own countdown, which also stops at exactly 0.
        if (autoStopLeft_ < 0.0f)
            stop();
    }
    Container::update(context);
}

void ParticleSystem::updateBounds()
{
    // The bounds are always empty, like a stream's.
    bounds_ = engine::Rect<float>();
    clearDirty(FLAG_BOUNDS_DIRTY);
}

std::string ParticleSystem::getClassName() const
{
    return "ParticleSystem";
}
