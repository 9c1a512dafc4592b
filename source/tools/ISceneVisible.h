// A game object that can be scaled, faded, shown and hidden in the scene.
#pragma once

#include "engine/Interface.h"

class ISceneVisible : public virtual engine::Interface {
public:
    virtual void setScale(float scale) = 0;
    virtual void setAlpha(float alpha) = 0;
    virtual float getScale() = 0;
    virtual float getAlpha() = 0;
    // Shown, with every ancestor up to the scene shown and not transparent.
    virtual bool isVisibleOnScene() = 0;
    // Not hidden itself (ancestors not considered).
    virtual bool isVisible() = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setBlendMode(int mode) = 0;

protected:
    ~ISceneVisible() = default;
};
