/*
 * Plays a theme animation inside the visual's group. start fetches it once, sets it to play once
 * and connects its sequenceStopped signal. Each end of a sequence calls onAnimationStopped, which
 * either marks the visual done or replays from frame 0 while keeping the time left. restart spends
 * one play and resets the done and event flags, and update counts time down, dispatches the named
 * message and raises done on every update once done_ is set. The destructor disconnects the slot
 * so the animation's signal no longer calls back into this object.
 */
#include "source/game/hud/MidasDudeVisualAnim.h"

#include "engine/Container.h"
#include "resources/AnimatedImage.h"
#include "resources/Theme.h"
#include "source/data/MessageMap.h"
#include "source/data/MidasDudeVisualClass.h"
#include "source/game/IVornhelmApp.h"

MidasDudeVisualAnim::MidasDudeVisualAnim(const MidasDudeVisualClass* definition)
    : MidasDudeVisual(definition), playsLeft_(definition ? definition->repeatCount : 1.0f)
{
}

MidasDudeVisualAnim::~MidasDudeVisualAnim()
{
    if (animation_)
        animation_->sequenceStopped.disconnect(this);
}

void MidasDudeVisualAnim::start()
{
    MidasDudeVisual::start();
    engine::Container* group = findGroup();
    if (!group || !definition_ || definition_->resource.empty())
        return;
    if (!animation_) {
        IVornhelmApp* app = getVornhelmApp();
        Theme* theme = app ? app->getTheme() : nullptr;
        if (!theme)
            return;
        animation_ = theme->getAnimation(definition_->resource);
        if (!animation_)
            return;
        // Playing once makes each play end with sequenceStopped, where onAnimationStopped decides
        // whether to replay.
        animation_->mode = AnimatedImage::MODE_ONCE;
        animation_->sequenceStopped.connect(this, &MidasDudeVisualAnim::onAnimationStopped);
    }
    // Adding to the group happens on every start, even when the animation was fetched by an
    // earlier one.
    group->addChild(animation_.get());
    animation_->clearMaskFlags(engine::Component::FLAG_VISIBLE);
}

void MidasDudeVisualAnim::restart()
{
    MidasDudeVisual::restart();
    done_ = false;
    eventSent_ = false;
    // Plays drop at each restart, including those made by replay. With a repeat count of 2, the
    // first restart leaves 1, the replay after the first play leaves 0, and the end of the second
    // play marks the visual done once the time has passed.
    playsLeft_ -= 1.0f;
    if (animation_) {
        animation_->setSequence(animation_->getSequenceIndex(), 0);
        animation_->start();
    }
}

void MidasDudeVisualAnim::replay()
{
    // The time left is saved because restart would reload it from the lifetime, and the minimum
    // time would then never run out.
    const float timeLeft = timeLeft_;
    restart();
    timeLeft_ = timeLeft;
}

void MidasDudeVisualAnim::onAnimationStopped(unsigned int /*sequence*/)
{
    // Both the plays and the minimum time must be used up; otherwise another play starts.
    if (playsLeft_ <= 0.0f && timeLeft_ <= 0.0f)
        done_ = true;
    else
        replay();
}

void MidasDudeVisualAnim::update(float dt)
{
    timeLeft_ -= dt;
    // Without its group or animation the visual shows nothing, and is done
    // once its time has passed, so that the character moves on.
    if (!animation_ && timeLeft_ <= 0.0f)
        done_ = true;
    // The message goes out once per play, since eventSent_ is reset by restart. It is sent at
    // animEventFrame when that is set and reached, or when the visual is done, whichever comes
    // first.
    if (!eventSent_ && definition_ && !definition_->animEvent.empty()) {
        const bool atFrame = animation_ && definition_->animEventFrame >= 0 &&
                             animation_->getSequenceFrame() == static_cast<uint32_t>(definition_->animEventFrame);
        if (atFrame || done_) {
            eventSent_ = true;
            if (IVornhelmApp* app = getVornhelmApp())
                dispatchNamedMessage(definition_->animEvent, app->getMessageMap());
        }
    }
    if (done_)
        done();
}

void MidasDudeVisualAnim::stop()
{
    if (animation_)
        animation_->setMaskFlags(engine::Component::FLAG_VISIBLE);
    MidasDudeVisual::stop();
}
