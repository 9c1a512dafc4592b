// The common base of SubDocHandler, MasterDocHandler and handlers that need
// neither; it adds nothing to AbstractDocHandler.
#pragma once

#include "engine/AbstractDocHandler.h"

namespace engine {

class BaseDocHandler : public AbstractDocHandler {};

} // namespace engine
