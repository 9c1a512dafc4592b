// Surfaces from images and blank surfaces. Until the surface class and the
// image decoders are wired in, none can be made: each call logs and answers null.
#include "dxdriver/EngineImpl.h"

namespace dxdriver {

engine::Surface* EngineImpl::loadSurface(const std::string& name)
{
    log("loadSurface: images cannot be read yet (%s)\n", name.c_str());
    return nullptr;
}

engine::Surface* EngineImpl::loadFileSurface(const std::string& name)
{
    log("loadFileSurface: images cannot be read yet (%s)\n", name.c_str());
    return nullptr;
}

engine::Surface* EngineImpl::createSurface(int width, int height)
{
    log("createSurface: surfaces cannot be made yet (%d x %d)\n", width, height);
    return nullptr;
}

} // namespace dxdriver
