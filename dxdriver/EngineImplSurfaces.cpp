// Surfaces from images and blank surfaces, over the surface class and the
// image decoders.
#include "dxdriver/EngineImpl.h"

#include "dxdriver/ImageFiles.h"

namespace dxdriver {

engine::Surface* EngineImpl::loadSurface(const std::string& name)
{
    return loadSurfaceFromResource(name);
}

engine::Surface* EngineImpl::loadFileSurface(const std::string& name)
{
    return loadSurfaceFromFile(name);
}

engine::Surface* EngineImpl::createSurface(int width, int height)
{
    return createBlankSurface(width, height);
}

} // namespace dxdriver
