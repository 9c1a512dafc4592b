// Draw contexts. Until the renderer's draw context is wired in, there is none:
// the frame's draw signal carries null and createDrawContext answers null.
#include "dxdriver/EngineImpl.h"

namespace dxdriver {

engine::DrawContext* EngineImpl::createFrameDrawContext()
{
    return nullptr;
}

void EngineImpl::destroyFrameDrawContext(engine::DrawContext*)
{
}

engine::DrawContext* EngineImpl::createDrawContext(engine::Surface*)
{
    log("createDrawContext: no draw context is available\n");
    return nullptr;
}

} // namespace dxdriver
