// A cell image layer that shows its host's turn as a frame animation: the
// host's angle picks the frame of the animation named by the resource.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/cells/CellImageLayerBase.h"

class AnimatedImage;

class AnimatedCellImageLayer : public CellImageLayerBase {
public:
    explicit AnimatedCellImageLayer(CellImageLayerDesc* desc);
    ~AnimatedCellImageLayer() override;

    // An animation without frames shows its sequence's first frame.
    void setHostAngle(float angle) override;

    AnimatedImage* getFrameAnimation() const { return frameAnimation_.get(); }

private:
    RefPtr<AnimatedImage> frameAnimation_;
    float framesPerRadian_ = 0.0f;
    int frameCount_ = 0;
};
