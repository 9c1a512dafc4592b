/*
 * Shows one still picture in the visual's group. On the first start it builds either a themed
 * image of the resource or, when animFrame is set, an image of one frame of the resource's
 * animation data, chosen by frameOf; later starts reuse it. update counts the lifetime down and
 * sends done on every update once it is below zero. stop sets the image's mask before the base
 * stop.
 */
#include "source/game/hud/MidasDudeVisualImage.h"

#include "engine/Container.h"
#include "engine/Image.h"
#include "resources/AnimationData.h"
#include "resources/Theme.h"
#include "resources/ThemedImage.h"
#include "source/data/MidasDudeVisualClass.h"
#include "source/game/IVornhelmApp.h"

#include <cstdint>

MidasDudeVisualImage::MidasDudeVisualImage(const MidasDudeVisualClass* definition) : MidasDudeVisual(definition) {}

MidasDudeVisualImage::~MidasDudeVisualImage() = default;

namespace {

// The frame "animframe" counted from the start of "animsequence" (from the
// first frame when the data has no such sequence), at most the data's last.
engine::Surface* frameOf(const MidasDudeVisualClass& definition)
{
    IVornhelmApp* app = getVornhelmApp();
    Theme* theme = app ? app->getTheme() : nullptr;
    AnimationData* data = theme ? theme->getAnimationData(definition.resource) : nullptr;
    if (!data || data->getFrameCount() == 0)
        return nullptr;
    uint32_t start = 0;
    // An empty or unknown sequence name (negative index) leaves the count starting at frame 0.
    const int sequence = definition.animSequence.empty() ? -1 : data->findSequence(definition.animSequence);
    if (sequence >= 0) {
        if (const AnimationData::Sequence* s = data->getSequence(static_cast<uint32_t>(sequence)))
            start = s->startFrame;
    }
    // The sum is taken in 64 bits so a large animFrame cannot wrap. For example, a sequence
    // starting at frame 10 with animFrame 5 in 12-frame data asks for 15, which is clamped to the
    // last frame, 11.
    const uint64_t wanted = static_cast<uint64_t>(start) + static_cast<uint64_t>(definition.animFrame);
    const uint32_t last = data->getFrameCount() - 1;
    return data->getFrame(wanted > last ? last : static_cast<uint32_t>(wanted));
}

} // namespace

void MidasDudeVisualImage::start()
{
    MidasDudeVisual::start();
    engine::Container* group = findGroup();
    if (!group || !definition_ || definition_->resource.empty())
        return;
    if (!image_) {
        // A negative animFrame selects the whole themed resource instead of a single frame.
        if (definition_->animFrame < 0) {
            image_ = new ThemedImage(definition_->resource);
        } else {
            engine::Surface* frame = frameOf(*definition_);
            // Without a frame, image_ stays null and the next start tries again.
            if (!frame)
                return;
            image_ = new engine::Image(frame);
        }
    }
    group->addChild(image_.get());
    image_->clearMaskFlags(engine::Component::FLAG_VISIBLE);
}

void MidasDudeVisualImage::update(float dt)
{
    timeLeft_ -= dt;
    // The test is strictly below zero: with a lifetime of 2 and steps of 1, done is first sent at
    // the third update.
    if (timeLeft_ < 0.0f)
        done();
}

void MidasDudeVisualImage::stop()
{
    if (image_)
        image_->setMaskFlags(engine::Component::FLAG_VISIBLE);
    MidasDudeVisual::stop();
}
