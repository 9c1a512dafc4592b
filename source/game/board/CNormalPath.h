// The plain path kind: a segment that carries energy through unchanged.
#pragma once

#include "source/game/board/CBasePath.h"

class CNormalPath : public CBasePath {
public:
    explicit CNormalPath(PathClass* pathClass) : CBasePath(pathClass) {}
};
