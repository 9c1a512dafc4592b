// A game object drawn in several scene layers at once, one scene item per
// layer; one layer (the current one) answers the queries.
#pragma once

#include "source/tools/ISceneObject.h"

class ILayeredSceneObject : public virtual ISceneObject {
public:
    // Null for an index that names no layer.
    virtual ISceneObject* getLayer(int index) = 0;
    virtual void setLayerCount(int count) = 0;
    virtual void setCurrentLayer(int index) = 0;

protected:
    ~ILayeredSceneObject() = default;
};
