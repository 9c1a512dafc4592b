/*
 * Picks the frame of a themed animation from the host's angle: the constructor looks up the
 * resource, derives frames per radian and shows frame 0, then setHostAngle maps every later angle
 * to a frame.
 */
#include "source/game/cells/AnimatedCellImageLayer.h"

#include "engine/Container.h"
#include "resources/AnimatedImage.h"
#include "resources/Theme.h"
#include "source/data/CellImageLayerDesc.h"
#include "source/game/IVornhelmApp.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;

float wrapAngle(float a)
{
    while (a < 0.0f)
        a += kTwoPi;
    while (a > kTwoPi)
        a -= kTwoPi;
    return a;
}

} // namespace

AnimatedCellImageLayer::AnimatedCellImageLayer(CellImageLayerDesc* desc) : CellImageLayerBase(desc)
{
    if (!desc->resource.empty()) {
        IVornhelmApp* app = getVornhelmApp();
        Theme* theme = app ? app->getTheme() : nullptr;
        frameAnimation_ = theme ? theme->getAnimation(desc->resource) : nullptr;
        if (frameAnimation_) {
            frameCount_ = static_cast<int>(frameAnimation_->getSequenceLength());
            // 0.15915494 is 1/(2π): 12 frames give about 1.91 frames per radian.
            framesPerRadian_ = static_cast<float>(frameCount_) * 0.15915494f;
            setHostAngle(0.0f);
            if (auto* item = dynamic_cast<engine::Container*>(getSceneItem()))
                item->addChild(frameAnimation_);
        }
    }
    attachOverlayAnimation();
}

AnimatedCellImageLayer::~AnimatedCellImageLayer()
{
    frameAnimation_ = nullptr;
}

void AnimatedCellImageLayer::setHostAngle(float angle)
{
    if (!frameAnimation_)
        return;
    // Without frames there is nothing to reduce: the sequence's start frame.
    int f = 0;
    if (frameCount_ > 0) {
        const float a = wrapAngle(-angle);
        // The angle is negated, wrapped into [0, 2π] and rounded to the nearest frame: with 12
        // frames, -π/2 gives π/2 * 1.91 + 0.5 = 3.5, so frame 3; exactly 2π gives 12, which the
        // modulo turns back into frame 0.
        f = static_cast<int>(std::floor(a * framesPerRadian_ + 0.5f)) % frameCount_;
    }
    AnimationData* data = frameAnimation_->getAnimationData();
    if (data && data->getSequenceCount() > 0)
        frameAnimation_->setSequence(0, static_cast<uint32_t>(f));
}
