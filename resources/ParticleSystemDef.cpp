/*
 * Keeps a system definition's streams and loads their images in order, stopping at the first
 * stream that finds none.
 */
#include "resources/ParticleSystemDef.h"

void ParticleSystemDef::addStream(ParticleStreamDef* stream)
{
    if (stream)
        streams.emplace_back(stream);
}

bool ParticleSystemDef::loadImages()
{
    for (const auto& stream : streams)
        if (!stream->loadImages())
            return false;
    return true;
}
